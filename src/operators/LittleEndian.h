/*
 * Reads and writes 16- and 32-bit unsigned integers stored low byte first in a char buffer,
 * whatever the host's byte order; the caller supplies at least 2 or 4 bytes.
 */
#pragma once
#include <cstdint>

namespace operators {

inline std::uint16_t readLe16(const char* p)
{
    // The bytes are taken as unsigned so values above 0x7F are not sign-extended before shifting:
    // bytes 0x34, 0x12 give 0x1234.
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

inline std::uint32_t readLe32(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16)
        | (std::uint32_t(b[3]) << 24);
}

inline void writeLe16(char* p, std::uint16_t v)
{
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}

inline void writeLe32(char* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

} // namespace operators
