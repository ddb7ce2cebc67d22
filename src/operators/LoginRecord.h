#pragma once
#include "operators/FixedText.h"
#include "operators/Rights.h"
#include <QByteArray>
#include <array>
#include <cstdint>

namespace operators {

// One operator login as it is kept in the store entry "preferences".
struct LoginRecord {
    static constexpr int Size = 141;
    static constexpr std::int16_t ValidMarker = 100;

    FixedText<100> name;
    std::int16_t marker = ValidMarker;
    std::uint16_t hash = 0;
    std::array<std::uint8_t, RightCount> rights{};
    // The stored link field carries nothing; it is read as zero and written as zero.

    bool has(int right) const
    {
        return right >= 0 && right < RightCount && rights[size_t(right)] != 0;
    }

    // bytes must hold Size bytes.
    static LoginRecord fromBytes(const char* bytes);
    QByteArray toBytes() const;
};

} // namespace operators
