#include "config/files/ConfigState.h"

bool ConfigModified = false;
bool ConfigPresent = false;
files::SiteCodeBytes SiteCode = files::noSiteCode();
std::uint8_t ConfigDataVersion = 0x1C;
std::uint8_t PanelFormatFlags = 1;
files::ClockBytes StoredClock{};
files::ConfigCarry ConfigHeaderCarry;
