#pragma once
#include <cstdint>

namespace panellink {

// The link's frame check register (reflected 0x8408, initial 0xFFFF, no final
// complement). The transmitter stores the complement of the result; the
// receiver runs it over a whole frame including its check bytes and expects
// the good-frame residue. The image checksums keep their own copy.
std::uint16_t FrameCrc(const std::uint8_t* data, std::uint16_t length);

constexpr std::uint16_t FrameCrcGoodResidue = 0xF0B8;

} // namespace panellink
