#include "link/FrameCrc.h"

namespace panellink {

namespace {
// Entry k is k * 0x1081: the register stepped four bits at a time.
constexpr std::uint16_t NibbleTable[16] = {
    0x0000, 0x1081, 0x2102, 0x3183, 0x4204, 0x5285, 0x6306, 0x7387,
    0x8408, 0x9489, 0xA50A, 0xB58B, 0xC60C, 0xD68D, 0xE70E, 0xF78F,
};
} // namespace

std::uint16_t FrameCrc(const std::uint8_t* data, std::uint16_t length)
{
    std::uint16_t r = 0xFFFF;
    for (std::uint16_t i = 0; i < length; ++i) {
        const std::uint8_t b = data[i];
        r = static_cast<std::uint16_t>(((r >> 4) & 0x0FFF) ^ NibbleTable[(r ^ b) & 0x0F]);
        r = static_cast<std::uint16_t>(((r >> 4) & 0x0FFF) ^ NibbleTable[(r ^ (b >> 4)) & 0x0F]);
    }
    return r;
}

} // namespace panellink
