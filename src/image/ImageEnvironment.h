#pragma once
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

// What the image conversions read and write besides the image and the
// section records: the tracing switch and the trace-log writer of the main
// window, the folders of the dump files, and the session data the link holds
// (the panel's access code, its block checksums, the panel clock record).
// The program wires these at start-up; tests set them. An unset hook reads as
// tracing off, no access code (all 0xFF), checksum 0 and a zero clock.
using AccessCodeBytes = std::array<std::uint8_t, 8>;
using ClockRecordBytes = std::array<std::uint8_t, 14>;

struct ImageEnvironment {
    std::function<bool()> tracingOn;
    std::function<void(const QString&)> writeTraceLog;
    std::function<QString()> programDir;  // dump files and most listings
    std::function<QString()> currentDir;  // the 1B listing
    std::function<AccessCodeBytes()> accessCode;             // Sec_Code of PanelIdentity
    std::function<void(const AccessCodeBytes&)> setAccessCode;
    std::function<std::uint16_t(int block)> panelBlockCrc;   // as the link holds it
    std::function<ClockRecordBytes()> panelClock;            // PanelClock
    std::function<void(const ClockRecordBytes&)> setPanelClock;
};

ImageEnvironment& imageEnvironment();

// Safe readers of the hooks.
namespace image_env {
bool tracing();
void trace(const QString& line);
QString programDir();
QString currentDir();
AccessCodeBytes accessCode();
void setAccessCode(const AccessCodeBytes& code);
std::uint16_t panelBlockCrc(int block);
ClockRecordBytes panelClock();
void setPanelClock(const ClockRecordBytes& clock);
} // namespace image_env
