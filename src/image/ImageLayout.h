#pragma once
#include <array>
#include <cstdint>

// Where the blocks of each data version lie in the image.
struct BlockSpan {
    int offset;
    int size;
};

struct ImageLayout {
    std::uint8_t dataVersion; // 0x1A, 0x1B, 0x1C
    int imageSize;
    int blockCount;
    std::array<BlockSpan, 6> blocks; // entries past blockCount are {0, 0}
};

constexpr std::uint8_t DataVersion1A = 0x1A;
constexpr std::uint8_t DataVersion1B = 0x1B;
constexpr std::uint8_t DataVersion1C = 0x1C;

constexpr ImageLayout Layout1A{DataVersion1A, 2604, 5, {{{0, 508}, {508, 743}, {1251, 946}, {2197, 360}, {2557, 47}, {0, 0}}}};
constexpr ImageLayout Layout1B{DataVersion1B, 2806, 5, {{{0, 681}, {681, 756}, {1437, 946}, {2383, 384}, {2767, 39}, {0, 0}}}};
constexpr ImageLayout Layout1C{DataVersion1C, 2813, 6, {{{0, 681}, {681, 756}, {1437, 946}, {2383, 384}, {2767, 39}, {2806, 7}}}};

// The layout of a data version, or null when it has no image class.
const ImageLayout* LayoutForDataVersion(std::uint8_t dataVersion);
