/*
 * Defines the program-wide configuration state with its start-up values and maps data versions to
 * and from the version dialog's index.
 */
#include "config/files/ConfigState.h"

bool ConfigModified = false;
bool ConfigPresent = false;
files::SiteCodeBytes SiteCode = files::noSiteCode();
std::uint8_t ConfigDataVersion = 0x1C;
std::uint8_t PanelFormatFlags = 1;
int DataVersionChoice = files::ChoiceFor1C;
files::ClockBytes StoredClock{};
files::ConfigCarry ConfigHeaderCarry;

namespace files {

int dataVersionChoiceFor(std::uint8_t dataVersion)
{
    if (dataVersion >= 0x1A && dataVersion <= 0x1C)
        return dataVersion - 0x1A;
    return ChoiceFor1C;
}

std::uint8_t chosenDataVersion()
{
    // An out-of-range choice falls back to 1C: choice 1 gives 0x1B, and choice 5 gives 0x1C.
    return static_cast<std::uint8_t>(0x1A + (DataVersionChoice >= 0 && DataVersionChoice <= 2 ? DataVersionChoice : ChoiceFor1C));
}

} // namespace files
