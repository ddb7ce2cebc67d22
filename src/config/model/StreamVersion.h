#pragma once
#include <cstdint>

// Version words of configuration streams (container and store entry) and the
// revisions of the configuration header's signature.
inline constexpr std::uint16_t StreamVersion1A = 0x1A01;
inline constexpr std::uint16_t StreamVersion1B = 0x1B01;
inline constexpr std::uint16_t StreamVersion1C = 0x1C01;

inline constexpr std::uint8_t RevisionUnsigned = 0; // streams written before the signature existed
inline constexpr std::uint8_t RevisionCompact = 1;  // older compact layouts of 1B and 1C streams
inline constexpr std::uint8_t RevisionCurrent = 2;  // the revision this program writes

inline constexpr bool IsKnownStreamVersion(std::uint16_t version)
{
    return version == StreamVersion1A || version == StreamVersion1B || version == StreamVersion1C;
}

// 1B and 1C streams of revision 1 carry the compact record layouts.
inline constexpr bool UsesCompactLayout(std::uint16_t version, std::uint8_t revision)
{
    return (version == StreamVersion1B || version == StreamVersion1C) && revision == RevisionCompact;
}
