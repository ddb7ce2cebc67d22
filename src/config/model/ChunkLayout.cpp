/*
 * Converts between a record's byte image and the chunk a stream version stores, driven by a table
 * of pieces. LayoutFor picks the layout for a version and revision. ReadRecordChunk applies each
 * piece from the chunk into the record, and WriteRecordChunk applies the same pieces the other way
 * into a zeroed buffer.
 */
#include "config/model/ChunkLayout.h"

#include "config/model/StreamVersion.h"

#include <cassert>
#include <cstring>
#include <vector>

const ChunkLayout* LayoutFor(const VersionLayouts& layouts, std::uint16_t version, std::uint8_t revision)
{
    // The 1A check comes first, so a 1A version never reaches the compact test.
    if (version == StreamVersion1A)
        return layouts.v1A;
    if (UsesCompactLayout(version, revision))
        return layouts.compact;
    return nullptr;
}

bool ReadRecordChunk(config::StreamReader& in, const ChunkLayout& layout, std::uint8_t* record)
{
    // The whole chunk is taken before any piece is applied, so a short stream leaves the record as
    // it was.
    const auto chunk = in.take(layout.size);
    if (chunk.empty())
        return false;
    for (const ChunkPiece& p : layout.pieces) {
        // The layouts are fixed tables: a piece outside its chunk is a fault of this code.
        assert(p.kind == ChunkPiece::Kind::Clear || p.chunkAt + (p.kind == ChunkPiece::Kind::Bits ? 1 : p.width) <= layout.size);
        switch (p.kind) {
        case ChunkPiece::Kind::Bytes:
            std::memcpy(record + p.recordAt, chunk.data() + p.chunkAt, p.width);
            break;
        case ChunkPiece::Kind::Bits:
            // Example: width 8 and chunk byte 0x05 set the flags at recordAt and recordAt+2 to 1
            // and the other six to 0.
            for (std::size_t bit = 0; bit < p.width; ++bit)
                record[p.recordAt + bit] = (chunk[p.chunkAt] >> bit) & 1;
            break;
        case ChunkPiece::Kind::Clear:
            std::memset(record + p.recordAt, 0, p.width);
            break;
        }
    }
    return true;
}

void WriteRecordChunk(config::StreamWriter& out, const ChunkLayout& layout, const std::uint8_t* record)
{
    // Starting from zeros makes unnamed chunk bytes, and bits whose flag is 0, go out as zero.
    std::vector<std::uint8_t> chunk(layout.size, 0);
    for (const ChunkPiece& p : layout.pieces) {
        switch (p.kind) {
        case ChunkPiece::Kind::Bytes:
            std::memcpy(chunk.data() + p.chunkAt, record + p.recordAt, p.width);
            break;
        case ChunkPiece::Kind::Bits:
            for (std::size_t bit = 0; bit < p.width; ++bit)
                if (record[p.recordAt + bit] != 0)
                    chunk[p.chunkAt] = static_cast<std::uint8_t>(chunk[p.chunkAt] | (1u << bit));
            break;
        case ChunkPiece::Kind::Clear:
            break;
        }
    }
    out.write(chunk.data(), chunk.size());
}
