#pragma once
#include <cstdint>
#include <optional>

// Whether the configuration may be written into the panel in session.
namespace files {

struct WriteRefusal {
    int message; // 349 when the configuration is older than the panel, else 348
    int caption; // 43 "Incorrect Data Version"
};

// 1B and 1C share one configuration layout (a 1B file loads as 1C), so they
// count as one family; 1A is its own. A configuration of another family than
// the panel's, or a panel of no known data version, is refused: its image
// would have another size and layout than the panel's memory.
std::optional<WriteRefusal> checkConfigWritable(std::uint8_t configDataVersion, std::uint8_t panelDataVersion);

// The bytes a transfer may move: never more than the image object holds,
// whatever size the panel reported.
int boundedTransferSize(int panelReportedSize, int imageObjectSize);

} // namespace files
