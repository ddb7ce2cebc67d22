/*
 * Decides whether a configuration image may be sent to the panel by putting data versions into
 * families. It also limits a transfer's byte count to the size of the image object.
 */
#include "config/files/PanelCompatibility.h"

#include <algorithm>

namespace files {

namespace {
enum class Family { None, Compact1A, Current1BC };

Family familyOf(std::uint8_t dataVersion)
{
    switch (dataVersion) {
    case 0x1A:
        return Family::Compact1A;
    case 0x1B:
    case 0x1C:
        return Family::Current1BC;
    default:
        return Family::None;
    }
}
} // namespace

// Example: a 0x1C configuration for a 0x1A panel gives families Current1BC and Compact1A, so it is
// refused. Since 0x1C is not below 0x1A, the message is 348.
std::optional<WriteRefusal> checkConfigWritable(std::uint8_t configDataVersion, std::uint8_t panelDataVersion)
{
    const Family config = familyOf(configDataVersion);
    // Only 1B/1C configurations are ever written, and only into a panel of that family.
    if (config == Family::Current1BC && familyOf(panelDataVersion) == config)
        return std::nullopt;
    return WriteRefusal{configDataVersion < panelDataVersion ? 349 : 348, 43};
}

int boundedTransferSize(int panelReportedSize, int imageObjectSize)
{
    // A report of 5000 with a 4096-byte image gives 4096, and a negative report gives 0. A
    // negative image size counts as 0, so the range stays valid.
    return std::clamp(panelReportedSize, 0, std::max(imageObjectSize, 0));
}

} // namespace files
