/*
 * Lays out the panel image's first checksum block and walks it with a FieldWalker in one fixed
 * order. The order is: system and per-record times, eight outputs, option bytes, keypad bytes,
 * buttons, four areas, the zone groups, the zones' group numbers, eight time zones and the
 * expander-board byte. Most of it is FieldRow tables run by WalkRows, each starting where the
 * previous call ended. The keypads are walked by hand because each of their image bytes spreads
 * over all eight keypad records. Data version 1A drops rows and has 10 zone groups instead of 20,
 * which shifts every offset after the first difference.
 */
#include "image/FieldRows.h"
#include "image/ImageBlocks.h"

namespace {

constexpr int AreaCount = 4;
constexpr int OutputCount = 8;
constexpr int KeypadCount = 8;
constexpr int TimeZoneCount = 8;
constexpr int ZoneCount = 64;

// One name per keypad byte; null entries are bytes that are walked but not listed.
const char* const KeypadByteNames[32] = {
    "Kbd_In[0]", nullptr, nullptr, nullptr, "Keys_Set", "Keys_Monitor", "Keys_Control", "Keys_Exclude",
    "Keys_Panic", "KDelay_Panic", "Keys_13", "Keys_46", "Keys_79", "Zone_Set_Beeps", "Zone_Mon_Beeps",
    "Hr24_Beeps", "Day_Beeps", "A_Exit_Beeps", "S_Exit_Beeps", "Entry_Beeps", "Super_Beep", "KTamper_Beeps",
    "ZTamper_Beeps", "STamper_Beeps", "Ifere_Beeps", "Pen_Panic_Beeps", "Panic_Beeps", "Fire_Beeps",
    "Medi_Beeps", "Faults_to_Beeps", "LEDs_Off", "LEDs_Off_Pwr"};

using namespace rows;
using K = RecordKind;

// Block 0 up to the outputs: the per-record times of areas and outputs, then
// the system's own times.
constexpr FieldRow TimeRows[] = {
    skip("Dummy", 2),
    of(K::Area, ofRecords(timesTen("Exit_Delay", 102), AreaCount)),
    of(K::Output, ofRecords(timesTen("Reset_Times", 101), OutputCount)),
    of(K::Output, ofRecords(timesTen("Delay_Ons", 103), OutputCount)),
    of(K::Output, ofRecords(timesTen("Pulse_Times", 105), OutputCount)),
    of(K::Area, ofRecords(u16("Stay_Delay", 104), AreaCount)),
    of(K::Area, ofRecords(u16("Day_Delay", 106), AreaCount)),
    of(K::Area, ofRecords(u16("Day_Delay_Out", 108), AreaCount)),
    of(K::Misc, timesTen("Two_Trigger", 114)),
    of(K::Dialler, timesTen("Mains_Delay", 82)),
    of(K::Dialler, timesTen("Dial_HoldOff", 84)),
    of(K::Misc, u8("Super_Val", 116)),
    of(K::Misc, u8("Super_Val2", 118)),
    of(K::Misc, u8("Ombrel_Reset", 117)),
    of(K::Misc, u8("RcvrFail_Reset", 119)),
};

// One output's flags and its two time-zone bytes.
constexpr FieldRow OutputRows[] = {
    bitRun(nullptr, 107),
    bitRun(nullptr, 115),
    bitRun(nullptr, 123),
    bits(nullptr, {134, 135, 136, -1, 139, 140, 141, -1}),
    u8(nullptr, 132),
    u8(nullptr, 131),
};

// The miscellaneous options; 1A lacks the third options byte and the heartbeat.
constexpr FieldRow OptionRows[] = {
    u8("Scan_Sense", 112),
    bitRun("Misc_Options", 34),
    bitRun("Misc_Options2", 42),
    not1A(bitRun("Misc_Options3", 144)),
    u8("Duress_Digit", 113),
    not1A(u8("HeartBeat", 120)),
};

// The button flags are five-bit runs, so bits 5 to 7 of both bytes pack as 0.
constexpr FieldRow ButtonRows[] = {bitRun("Button_A", 50, 5), bitRun("Button_B", 58, 5)};

// Per area: 8 OptA and 8 OptB bytes taken from record offsets 110 and 118 in steps of 16, then
// eight single bytes, 24 image bytes in all.
constexpr FieldRow AreaRows[] = {
    repeated(bitRun("OptA", 110), OutputCount, 16),
    repeated(bitRun("OptB", 118), OutputCount, 16),
    u8("Arm_Disarm", 238),
    u8("Mon_Disarm", 239),
    u8("Can_TZ", 240),
    // The 1A panel keeps "cannot arm if supervised failure" in bit 6.
    only1A(bits("OptionsA", {241, 242, 243, 244, 245, 246, 248, 247})),
    not1A(bitRun("OptionsA", 241)),
    bitRun("OptionsB", 249),
    bitRun("OptionsC", 257),
    bits("OptionsD", {280, 281, 282, -1, 285, 286, 287, -1}),
    bitRun("OptionsE", 290, 3),
};

// 1A lacks OptD, the vibration flag of OptC and the vibration byte at the end.
constexpr FieldRow ZoneGroupRows[] = {
    bitRun("OptA", 103),
    bitRun("OptB", 111),
    only1A(bits("OptC", {119, 120, 121, 122, 125, 126, 127, -1})),
    not1A(bits("OptC", {119, 120, 121, 122, 125, 126, 127, 144})),
    not1A(bits("OptD", {136, 137, 142, 139, 140, 141, 138, 143})),
    u8("Mode", 123),
    u8("Voice", 124),
    u16("Delay", 101),
    u8("Scene", 129),
    u16("AlCid", 130),
    u16("TmCid", 132),
    u8("RptArea", 134),
    not1A(u8(nullptr, 135)),
};

// One group number per zone, from byte 118 of zone records 0 to 63.
constexpr FieldRow ZoneRows[] = {ofRecords(u8("Zones", 118), ZoneCount)};
// Per time zone: one flag byte and two times of day, five image bytes.
constexpr FieldRow TimeZoneRows[] = {bitRun(nullptr, 101), timeOfDay(nullptr, 109), timeOfDay(nullptr, 113)};
constexpr FieldRow BoardRows[] = {not1A(u8("VQ64X_Boards", 121))};

void keypads(FieldWalker& w, int offset)
{
    // Image byte j holds one option for all keypads: bit k is byte 101 + j of keypad record k.
    for (int j = 0; j < 32; ++j) {
        if (KeypadByteNames[j])
            w.subName(offset + j, "EE_KDATA", KeypadByteNames[j], 3);
        std::array<std::uint8_t*, 8> flags{};
        for (int k = 0; k < KeypadCount; ++k)
            flags[k] = w.rec(RecordKind::Keypad, k) + 101 + j;
        w.bits(offset + j, flags);
    }
}

int area(FieldWalker& w, int offset, int i)
{
    // The heading line carries the area index; the area's fields follow, indented under EE_PDATA.
    w.heading(offset, "Area", i);
    return WalkRows(w, offset, AreaRows, {K::Area, i, "EE_PDATA", 3});
}

int zoneGroup(FieldWalker& w, int offset, int i)
{
    w.heading(offset, "ZoneInf", i);
    const int end = WalkRows(w, offset, ZoneGroupRows, {K::ZoneGroup, i, "EE_ZDATA", 3});
    std::uint8_t* g = w.rec(K::ZoneGroup, i);
    // Only unpacking changes the record, after the walk has read the image byte, so packing still
    // writes whatever the record holds.
    if (w.unpacking() && g[134] == 0)
        g[134] = 1; // a group reports from area A at least
    return end;
}

} // namespace

void DecideExpanderBoards(FieldWalker& w)
{
    const int groupCount = ShapeOf(RecordKind::ZoneGroup).count;
    int highest = 0;
    // Group numbers are 1-based, so group 1 is record 0. Example: if only zones 5 and 40 fall in
    // groups whose byte 136 is set, highest ends at 41 and Misc byte 121 becomes 3; with zone 5
    // alone it becomes 1.
    for (int i = 0; i < ZoneCount; ++i) {
        const int group = w.rec(RecordKind::Zone, i)[118];
        // A group number the sections cannot hold names no group.
        if (group < 1 || group > groupCount)
            continue;
        if (w.rec(RecordKind::ZoneGroup, group - 1)[136] != 0)
            highest = i + 1;
    }
    // With no such zone, the byte keeps its value.
    if (highest > 0)
        w.rec(RecordKind::Misc, 0)[121] = highest > 32 ? 3 : 1;
}

void WalkBlock0(FieldWalker& w, int base)
{
    w.beginBlock(0, base);
    // TimeRows take 92 bytes, so the outputs start at base + 92 and, at six bytes each, end at
    // base + 140.
    int at = WalkRows(w, base, TimeRows);
    w.name(at, "Outs");
    for (int i = 0; i < OutputCount; ++i)
        at = WalkRows(w, at, OutputRows, {K::Output, i});
    at = WalkRows(w, at, OptionRows, {K::Misc});
    w.name(at, "Kbds");
    keypads(w, at);
    // keypads() returns no offset, so the 32 keypad bytes are added here.
    at += 32;
    at = WalkRows(w, at, ButtonRows, {K::Misc});
    for (int i = 0; i < AreaCount; ++i)
        at = area(w, at, i);
    // This count must stay within the ZoneGroup section's size, since rec() throws otherwise.
    const int groups = w.is1A() ? 10 : 20;
    for (int i = 0; i < groups; ++i)
        at = zoneGroup(w, at, i);
    at = WalkRows(w, at, ZoneRows, {K::Zone});
    w.name(at, "Time_Zones");
    for (int i = 0; i < TimeZoneCount; ++i)
        at = WalkRows(w, at, TimeZoneRows, {K::TimeZone, i});
    // BoardRows are passed over for 1A, and the returned end offset is dropped.
    WalkRows(w, at, BoardRows, {K::Misc});
}
