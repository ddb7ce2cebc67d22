#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>

// Compact chunks pack flag bytes into bits; records keep one byte per flag.
// Bit n of `bits` goes to the flag at `offsets[n]` as 0 or 1.
inline void SpreadBits(std::uint8_t bits, std::uint8_t* record, std::initializer_list<std::size_t> offsets)
{
    int bit = 0;
    for (std::size_t off : offsets)
        record[off] = (bits >> bit++) & 1;
}

// Bits 0 to count-1 of `bits` go to the flags at first, first+1, ...
inline void SpreadBitRun(std::uint8_t bits, std::uint8_t* record, std::size_t first, int count = 8)
{
    for (int bit = 0; bit < count; ++bit)
        record[first + bit] = (bits >> bit) & 1;
}
