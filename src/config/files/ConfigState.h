#pragma once
#include "config/files/ConfigHeader.h"
#include "config/files/SiteCode.h"

#include <array>
#include <cstdint>

// Program-wide state of the configuration kept beside the sections: what the
// header of the next file or store entry carries, and whether anything changed
// outside the sections since the last load, save or new.
namespace files {

struct ConfigCarry {
    Signature writtenSignature = CurrentSignature;
    Signature readSignature = CurrentSignature; // its fourth byte is the revision last read
    BlockChecksums fileChecksums{};
    // Nothing reads these; they travel from the configuration last loaded into the next file.
    std::array<std::uint8_t, 4> reserved4{};
    std::array<std::uint8_t, ReservedBlockSize> reserved716{};
    float sessionPanelVersion = 0; // set by a save during a session
    float filePanelVersion = 0;    // the value last read, shown on the main window
};

} // namespace files

extern bool ConfigModified;
extern bool ConfigPresent;                 // configuration data is loaded or was read from the panel
extern files::SiteCodeBytes SiteCode;      // panel nibbles, 0xFF after the last
extern std::uint8_t ConfigDataVersion;     // 0x1A, 0x1B or 0x1C
extern std::uint8_t PanelFormatFlags;      // bit 0: 1B/1C layout
// The data version chosen for the configuration being edited, as the version
// dialog's rgDataVersion shows it: 0 1A, 1 1B, 2 1C. Set at start-up, by the
// panel's identify reply, by loading a file and by the version dialog; Save
// and the Zone Groups page take the data version from it.
extern int DataVersionChoice;
extern files::ClockBytes StoredClock;      // clock and daylight-saving bytes kept with the configuration
extern files::ConfigCarry ConfigHeaderCarry;

namespace files {

inline constexpr int ChoiceFor1C = 2;
// The choice for a data version (0x1A, 0x1B, 0x1C); any other keeps 1C's.
int dataVersionChoiceFor(std::uint8_t dataVersion);
// 0x1A, 0x1B or 0x1C for DataVersionChoice.
std::uint8_t chosenDataVersion();
// Whether the chosen data version has the 1B/1C layout.
inline bool chosenLayoutIsCurrent() { return DataVersionChoice != 0; }

} // namespace files
