#include "image/Crc16.h"

#include <array>

namespace {

// Entry n = n x 0x1081: the register change of one nibble under 0x8408.
constexpr std::array<std::uint16_t, 16> makeNibbleTable()
{
    std::array<std::uint16_t, 16> t{};
    for (unsigned n = 0; n < 16; ++n)
        t[n] = static_cast<std::uint16_t>(n * 0x1081u);
    return t;
}

constexpr auto NibbleTable = makeNibbleTable();

} // namespace

std::uint16_t CalcCrc16(const std::uint8_t* data, std::size_t length)
{
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned b = data[i];
        crc = static_cast<std::uint16_t>((crc >> 4) ^ NibbleTable[(crc ^ b) & 0xF]);
        crc = static_cast<std::uint16_t>((crc >> 4) ^ NibbleTable[(crc ^ (b >> 4)) & 0xF]);
    }
    return crc;
}
