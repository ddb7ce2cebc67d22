#pragma once
#include "config/model/SmallString.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

// A record held as its exact byte layout (the layout is a file format), with
// helpers to read and write its fields by offset. Multi-byte fields are
// little-endian whatever the host.
template <std::size_t N>
struct RawRecord {
    static constexpr std::size_t Size = N;

    std::uint8_t bytes[N];

    std::uint8_t u8(std::size_t off) const { return bytes[off]; }
    void setU8(std::size_t off, std::uint8_t v) { bytes[off] = v; }

    bool flag(std::size_t off) const { return bytes[off] != 0; }
    void setFlag(std::size_t off, bool on) { bytes[off] = on ? 1 : 0; }

    std::uint16_t u16(std::size_t off) const
    {
        return static_cast<std::uint16_t>(bytes[off] | (bytes[off + 1] << 8));
    }
    void setU16(std::size_t off, std::uint16_t v)
    {
        bytes[off] = static_cast<std::uint8_t>(v);
        bytes[off + 1] = static_cast<std::uint8_t>(v >> 8);
    }

    std::int32_t i32(std::size_t off) const
    {
        const std::uint32_t v = std::uint32_t(bytes[off]) | (std::uint32_t(bytes[off + 1]) << 8)
            | (std::uint32_t(bytes[off + 2]) << 16) | (std::uint32_t(bytes[off + 3]) << 24);
        return static_cast<std::int32_t>(v);
    }
    void setI32(std::size_t off, std::int32_t value)
    {
        const auto v = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            bytes[off + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }

    void fill(std::size_t off, std::size_t count, std::uint8_t v) { std::memset(bytes + off, v, count); }

    // Sets the same value at each of the given offsets.
    void setEach(std::initializer_list<std::size_t> offsets, std::uint8_t v)
    {
        for (std::size_t off : offsets)
            bytes[off] = v;
    }

    // The text field of capacity L whose length byte is at off. The bytes of a
    // record provide the storage for the text object (both are plain bytes).
    template <std::size_t L>
    SmallString<L>& text(std::size_t off)
    {
        return *reinterpret_cast<SmallString<L>*>(bytes + off);
    }
    template <std::size_t L>
    const SmallString<L>& text(std::size_t off) const
    {
        return *reinterpret_cast<const SmallString<L>*>(bytes + off);
    }

    void copyBytesFrom(const RawRecord& other, std::size_t off, std::size_t count)
    {
        std::memcpy(bytes + off, other.bytes + off, count);
    }
};
