#pragma once
// What the live views show from the panel's live records and what their
// override commands send: plain decoding, no windows.
#include "link/LinkState.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace panellink::live {

constexpr int AreaCount = 4;
constexpr int OutputCount = 8;
constexpr int TimeZoneCount = 8;
constexpr int ZoneCount = 64;
constexpr int KeyRingLines = 16;
constexpr int NoSection = -1;

// ---- the status record (reply M)

enum class AreaState { Disarmed, Armed, Stay, ExitTiming };
// Exit timing wins over stay mode, stay mode over armed.
AreaState areaState(std::uint8_t stateByte);
AreaState areaState(const MiscStatusRecord& m, int area); // area 0-3 (A-D)

inline bool bitOf(std::uint8_t byte, int bit) { return (byte >> bit) & 1; }
bool outputOn(const MiscStatusRecord& m, int output);     // 1-8
bool timeZoneActive(const MiscStatusRecord& m, int tz);   // 1-8
bool zoneBypassed(const MiscStatusRecord& m, int zone);   // 1-64

// Twelfths of a volt in the picture "##.00": no digit before the point for
// less than one volt (0 gives ".00").
QString formatVoltage(std::uint8_t twelfths);

// ---- the inputs and tampers records (replies Y and X)

enum class ZoneInput { Off, On, Alarm, Bypassed, EntryTiming };
ZoneInput zoneInput(std::uint8_t stateByte); // entry timing, alarm, bypassed, on
enum class ZoneTamper { Off, On, Alarm, Fault };
ZoneTamper zoneTamper(std::uint8_t stateByte); // alarm, on, fault

// ---- overrides (request p)

// One override command: the block to send and the system-log lines that
// record it once the panel has confirmed it. Built whole before it is queued.
struct OverrideRequest {
    OverrideBlockRecord block{};
    QStringList logLines;
};

enum AreaSection { AreaDisarm = 0, AreaArm = 1, AreaStay = 2 };
enum OnOffSection { SectionOn = 0, SectionOff = 1 };

struct AreaOverrideRights {
    bool allowArm = false;
    bool allowDisarm = false;
    bool overrideOutputs = false;
};

// The templates of the monitor's log lines ("%c" the area letter, "%d" the
// output number); substituted, never used as format strings.
struct AreaOverrideTexts {
    QString disarmed, armed, stay; // area rows
    QString outputOn, outputOff;   // output rows
};

// Selected sections per area A-D and output 1-8 (NoSection when none); a
// selection without its right is left out.
OverrideRequest buildAreaOverride(const std::array<int, AreaCount>& areas, const std::array<int, OutputCount>& outputs,
                                  const AreaOverrideRights& rights, const AreaOverrideTexts& texts);

// Selected sections per zone 1-64 ("On" bypasses, "Off" restores); nothing
// without the right to override bypass.
OverrideRequest buildZoneOverride(const std::array<int, ZoneCount>& zones, bool overrideBypass,
                                  const QString& bypassedText, const QString& restoredText);

// ---- the keypad monitor (replies L and K)

// Row of the key-name list; a code it has no row for shows as its number.
QString keyName(const QStringList& kbdList, int code);
// The 16 lines of the key ring, from the ring index on (taken modulo 16):
// keypad number, 13 blanks and the key's name; empty for an empty entry.
QStringList keyRingLines(const KeyRingRecord& ring, const QStringList& kbdList);

struct KeypadStatusTexts {
    QString keypad, flags, buffer, pointer, value, bits;
};
KeypadStatusTexts keypadStatusTexts(const KeypadStatusRecord& k, const QStringList& kbdList);

// Rows of the key-name list that the status display uses as words.
enum KbdWord {
    WordKeypad = 56, WordFlags, WordAlive, WordWalking, WordInputDone, WordBuffer, WordPointer, WordValue, WordBits
};
QStringList builtInKbdList(); // 65 rows

} // namespace panellink::live
