/*
 * Gives each record kind one zero-filled vector of count × size bytes from ShapeOf and returns
 * record index at byte index × size of that vector. The index must be below the kind's count,
 * because nothing is checked. It serves as the fallback RecordBytes when none is installed.
 */
#pragma once
#include "image/RecordBytes.h"

#include <array>
#include <vector>

// Records held as plain byte arrays of the sections' shapes.
class PlainRecordBytes : public RecordBytes {
public:
    PlainRecordBytes()
    {
        for (int k = 0; k < KindCount; ++k) {
            const RecordShape shape = ShapeOf(static_cast<RecordKind>(k));
            bytes_[k].assign(static_cast<std::size_t>(shape.count * shape.size), 0);
        }
    }
    std::uint8_t* record(RecordKind kind, int index) override
    {
        return bytes_[static_cast<int>(kind)].data() + index * ShapeOf(kind).size;
    }

private:
    // This count holds only while Misc is the last RecordKind.
    static constexpr int KindCount = static_cast<int>(RecordKind::Misc) + 1;
    std::array<std::vector<std::uint8_t>, KindCount> bytes_;
};
