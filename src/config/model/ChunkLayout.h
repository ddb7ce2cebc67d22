#pragma once
#include "config/model/StreamIo.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Where a record's fields lie in a chunk of another data version than the
// record's own byte image: each row is written once and runs both ways.
struct ChunkPiece {
    enum class Kind {
        Bytes, // `width` bytes, chunk at `chunkAt`, record at `recordAt`
        Bits,  // the chunk byte at `chunkAt`: bit n is the record flag at recordAt + n, n below `width`
        Clear, // the record's `width` bytes at `recordAt` read as zero: the chunk does not carry them
    };
    Kind kind;
    std::size_t chunkAt;
    std::size_t recordAt;
    std::size_t width;
};

constexpr ChunkPiece BytesPiece(std::size_t chunkAt, std::size_t recordAt, std::size_t width)
{
    return {ChunkPiece::Kind::Bytes, chunkAt, recordAt, width};
}
constexpr ChunkPiece BitsPiece(std::size_t chunkAt, std::size_t recordAt, std::size_t flags = 8)
{
    return {ChunkPiece::Kind::Bits, chunkAt, recordAt, flags};
}
constexpr ChunkPiece ClearPiece(std::size_t recordAt, std::size_t width)
{
    return {ChunkPiece::Kind::Clear, 0, recordAt, width};
}

// One record's chunk: `size` bytes, of which the pieces say what they carry.
// Chunk bytes no piece names carry nothing (written as zero); record bytes no
// piece names keep their content when read.
struct ChunkLayout {
    std::size_t size;
    std::span<const ChunkPiece> pieces;
};

// The layouts a section's chunk takes by stream version; a null one is the
// records' byte image.
struct VersionLayouts {
    const ChunkLayout* v1A = nullptr;
    const ChunkLayout* compact = nullptr; // 1B and 1C streams of the compact revision
};

// The layout that carries the chunk of this version and revision, or null for
// the byte image.
const ChunkLayout* LayoutFor(const VersionLayouts& layouts, std::uint16_t version, std::uint8_t revision);

// One record from the stream: false, with the record untouched, when the
// stream ends inside the chunk.
bool ReadRecordChunk(config::StreamReader& in, const ChunkLayout& layout, std::uint8_t* record);
void WriteRecordChunk(config::StreamWriter& out, const ChunkLayout& layout, const std::uint8_t* record);
