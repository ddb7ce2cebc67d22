/*
 * Bounds-checked reading over borrowed bytes and appending writes, both little-endian for
 * multi-byte values. A failure is sticky: once set, every later read, skip, step back or take
 * fails without moving the position.
 */
#include "config/model/StreamIo.h"

#include <cstring>

namespace config {

bool StreamReader::read(void* dst, std::size_t n)
{
    // Comparing n with remaining() rather than computing pos_ + n cannot overflow for a huge n.
    if (failed_ || n > remaining())
        return fail();
    // An empty span may have a null data pointer, and memcpy needs valid pointers even for zero
    // bytes.
    if (n != 0)
        std::memcpy(dst, data_.data() + pos_, n);
    pos_ += n;
    return true;
}

bool StreamReader::skip(std::size_t n)
{
    if (failed_ || n > remaining())
        return fail();
    pos_ += n;
    return true;
}

bool StreamReader::stepBack(std::size_t n)
{
    if (failed_ || n > pos_)
        return fail();
    pos_ -= n;
    return true;
}

bool StreamReader::readU16(std::uint16_t& v)
{
    std::uint8_t b[2];
    if (!read(b, 2))
        return false;
    // For example bytes 0x01 then 0x1A give 0x1A01, the 1A version word.
    v = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    return true;
}

bool StreamReader::readI32(std::int32_t& v)
{
    std::uint8_t b[4];
    if (!read(b, 4))
        return false;
    v = static_cast<std::int32_t>(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16)
                                  | (std::uint32_t(b[3]) << 24));
    return true;
}

std::span<const std::uint8_t> StreamReader::take(std::size_t n)
{
    if (failed_ || n > remaining()) {
        fail();
        return {};
    }
    // The span points into the reader's bytes, so it is only valid while they live.
    auto out = data_.subspan(pos_, n);
    pos_ += n;
    return out;
}

std::span<const std::uint8_t> StreamReader::takeRest()
{
    if (failed_)
        return {};
    auto out = data_.subspan(pos_);
    pos_ = data_.size();
    return out;
}

void StreamWriter::write(const void* src, std::size_t n)
{
    const auto* p = static_cast<const std::uint8_t*>(src);
    bytes_.insert(bytes_.end(), p, p + n);
}

void StreamWriter::writeU16(std::uint16_t v)
{
    writeU8(static_cast<std::uint8_t>(v));
    writeU8(static_cast<std::uint8_t>(v >> 8));
}

void StreamWriter::writeI32(std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        writeU8(static_cast<std::uint8_t>(v >> (8 * i)));
}

} // namespace config
