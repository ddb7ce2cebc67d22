#pragma once
#include <cstddef>
#include <cstdint>

// Block checksum of the panel image: CRC-16/MCRF4XX (reflected 0x8408,
// initial 0xFFFF, no final complement), a nibble at a time. The link's frame
// check and the password hash keep their own registers.
std::uint16_t CalcCrc16(const std::uint8_t* data, std::size_t length);
