#pragma once
#include "operators/FixedText.h"
#include <QByteArray>
#include <cstdint>

namespace operators {

// The header of the store entry "preferences": the two headings shown on the
// main window, the product version and the number of login records that follow.
struct PreferencesHeader {
    static constexpr int Size = 307;

    FixedText<100> companyName;
    FixedText<100> productName;
    FixedText<100> productVersion;
    std::int32_t count = 0;

    // bytes must hold Size bytes.
    static PreferencesHeader fromBytes(const char* bytes);
    QByteArray toBytes() const;
};

} // namespace operators
