#include "image/ImageBlocks.h"

namespace {

constexpr int AreaCount = 4;
constexpr int OutputCount = 8;
constexpr int KeypadCount = 8;
constexpr int TimeZoneCount = 8;
constexpr int ZoneCount = 64;

const char* const KeypadByteNames[32] = {
    "Kbd_In[0]", nullptr, nullptr, nullptr, "Keys_Set", "Keys_Monitor", "Keys_Control", "Keys_Exclude",
    "Keys_Panic", "KDelay_Panic", "Keys_13", "Keys_46", "Keys_79", "Zone_Set_Beeps", "Zone_Mon_Beeps",
    "Hr24_Beeps", "Day_Beeps", "A_Exit_Beeps", "S_Exit_Beeps", "Entry_Beeps", "Super_Beep", "KTamper_Beeps",
    "ZTamper_Beeps", "STamper_Beeps", "Ifere_Beeps", "Pen_Panic_Beeps", "Panic_Beeps", "Fire_Beeps",
    "Medi_Beeps", "Faults_to_Beeps", "LEDs_Off", "LEDs_Off_Pwr"};

// Per-record words of areas and outputs at a field's start, one word each.
void areaWords(FieldWalker& w, int offset, int field, bool timesTen)
{
    for (int i = 0; i < AreaCount; ++i) {
        std::uint8_t* f = w.rec(RecordKind::Area, i) + field;
        timesTen ? w.timesTen(offset + 2 * i, f) : w.u16(offset + 2 * i, f);
    }
}

void outputWords(FieldWalker& w, int offset, int field)
{
    for (int i = 0; i < OutputCount; ++i)
        w.timesTen(offset + 2 * i, w.rec(RecordKind::Output, i) + field);
}

void output(FieldWalker& w, int offset, int i)
{
    std::uint8_t* o = w.rec(RecordKind::Output, i);
    w.bitRun(offset + 0, o + 107);
    w.bitRun(offset + 1, o + 115);
    w.bitRun(offset + 2, o + 123);
    w.bits(offset + 3, {o + 134, o + 135, o + 136, nullptr, o + 139, o + 140, o + 141, nullptr});
    w.u8(offset + 4, o + 132);
    w.u8(offset + 5, o + 131);
}

void keypads(FieldWalker& w, int offset)
{
    for (int j = 0; j < 32; ++j) {
        if (KeypadByteNames[j])
            w.subName(offset + j, "EE_KDATA", KeypadByteNames[j], 3);
        std::array<std::uint8_t*, 8> flags{};
        for (int k = 0; k < KeypadCount; ++k)
            flags[k] = w.rec(RecordKind::Keypad, k) + 101 + j;
        w.bits(offset + j, flags);
    }
}

void area(FieldWalker& w, int offset, int i)
{
    std::uint8_t* a = w.rec(RecordKind::Area, i);
    w.heading(offset, "Area", i);
    w.subName(offset + 0, "EE_PDATA", "OptA", 3);
    for (int j = 0; j < OutputCount; ++j)
        w.bitRun(offset + j, a + 110 + 16 * j);
    w.subName(offset + 8, "EE_PDATA", "OptB", 3);
    for (int j = 0; j < OutputCount; ++j)
        w.bitRun(offset + 8 + j, a + 118 + 16 * j);
    w.subName(offset + 16, "EE_PDATA", "Arm_Disarm", 3);
    w.u8(offset + 16, a + 238);
    w.subName(offset + 17, "EE_PDATA", "Mon_Disarm", 3);
    w.u8(offset + 17, a + 239);
    w.subName(offset + 18, "EE_PDATA", "Can_TZ", 3);
    w.u8(offset + 18, a + 240);
    w.subName(offset + 19, "EE_PDATA", "OptionsA", 3);
    if (w.is1A()) // the 1A panel keeps "cannot arm if supervised failure" in bit 6
        w.bits(offset + 19, {a + 241, a + 242, a + 243, a + 244, a + 245, a + 246, a + 248, a + 247});
    else
        w.bitRun(offset + 19, a + 241);
    w.subName(offset + 20, "EE_PDATA", "OptionsB", 3);
    w.bitRun(offset + 20, a + 249);
    w.subName(offset + 21, "EE_PDATA", "OptionsC", 3);
    w.bitRun(offset + 21, a + 257);
    w.subName(offset + 22, "EE_PDATA", "OptionsD", 3);
    w.bits(offset + 22, {a + 280, a + 281, a + 282, nullptr, a + 285, a + 286, a + 287, nullptr});
    w.subName(offset + 23, "EE_PDATA", "OptionsE", 3);
    w.bitRun(offset + 23, a + 290, 3);
}

void zoneGroup(FieldWalker& w, int offset, int i)
{
    const bool v1A = w.is1A();
    std::uint8_t* g = w.rec(RecordKind::ZoneGroup, i);
    // 1A lacks OptD and the vibration byte: later fields move down by one.
    const int shift = v1A ? 1 : 0;
    w.heading(offset, "ZoneInf", i);
    w.subName(offset + 0, "EE_ZDATA", "OptA", 3);
    w.bitRun(offset + 0, g + 103);
    w.subName(offset + 1, "EE_ZDATA", "OptB", 3);
    w.bitRun(offset + 1, g + 111);
    w.subName(offset + 2, "EE_ZDATA", "OptC", 3);
    w.bits(offset + 2, {g + 119, g + 120, g + 121, g + 122, g + 125, g + 126, g + 127, v1A ? nullptr : g + 144});
    if (!v1A) {
        w.subName(offset + 3, "EE_ZDATA", "OptD", 3);
        w.bits(offset + 3, {g + 136, g + 137, g + 142, g + 139, g + 140, g + 141, g + 138, g + 143});
    }
    w.subName(offset + 4 - shift, "EE_ZDATA", "Mode", 3);
    w.u8(offset + 4 - shift, g + 123);
    w.subName(offset + 5 - shift, "EE_ZDATA", "Voice", 3);
    w.u8(offset + 5 - shift, g + 124);
    w.subName(offset + 6 - shift, "EE_ZDATA", "Delay", 3);
    w.u16(offset + 6 - shift, g + 101);
    w.subName(offset + 8 - shift, "EE_ZDATA", "Scene", 3);
    w.u8(offset + 8 - shift, g + 129);
    w.subName(offset + 9 - shift, "EE_ZDATA", "AlCid", 3);
    w.u16(offset + 9 - shift, g + 130);
    w.subName(offset + 11 - shift, "EE_ZDATA", "TmCid", 3);
    w.u16(offset + 11 - shift, g + 132);
    w.subName(offset + 13 - shift, "EE_ZDATA", "RptArea", 3);
    w.u8(offset + 13 - shift, g + 134);
    if (w.unpacking() && g[134] == 0)
        g[134] = 1; // a group reports from area A at least
    if (!v1A)
        w.u8(offset + 14, g + 135);
}

void timeZone(FieldWalker& w, int offset, int i)
{
    std::uint8_t* t = w.rec(RecordKind::TimeZone, i);
    w.bitRun(offset, t + 101);
    w.timeOfDay(offset + 1, t + 109);
    w.timeOfDay(offset + 3, t + 113);
}

} // namespace

void DecideExpanderBoards(FieldWalker& w)
{
    const int groupCount = ShapeOf(RecordKind::ZoneGroup).count;
    int highest = 0;
    for (int i = 0; i < ZoneCount; ++i) {
        const int group = w.rec(RecordKind::Zone, i)[118];
        // A group number the sections cannot hold names no group.
        if (group < 1 || group > groupCount)
            continue;
        if (w.rec(RecordKind::ZoneGroup, group - 1)[136] != 0)
            highest = i + 1;
    }
    if (highest > 0)
        w.rec(RecordKind::Misc, 0)[121] = highest > 32 ? 3 : 1;
}

void WalkBlock0(FieldWalker& w, int base)
{
    const bool v1A = w.is1A();
    std::uint8_t* misc = w.rec(RecordKind::Misc, 0);
    std::uint8_t* dialler = w.rec(RecordKind::Dialler, 0);
    w.beginBlock(0, base);

    w.name(base + 0, "Dummy");
    w.name(base + 2, "Exit_Delay");
    areaWords(w, base + 2, 102, true);
    w.name(base + 10, "Reset_Times");
    outputWords(w, base + 10, 101);
    w.name(base + 26, "Delay_Ons");
    outputWords(w, base + 26, 103);
    w.name(base + 42, "Pulse_Times");
    outputWords(w, base + 42, 105);
    w.name(base + 58, "Stay_Delay");
    areaWords(w, base + 58, 104, false);
    w.name(base + 66, "Day_Delay");
    areaWords(w, base + 66, 106, false);
    w.name(base + 74, "Day_Delay_Out");
    areaWords(w, base + 74, 108, false);
    w.name(base + 82, "Two_Trigger");
    w.timesTen(base + 82, misc + 114);
    w.name(base + 84, "Mains_Delay");
    w.timesTen(base + 84, dialler + 82);
    w.name(base + 86, "Dial_HoldOff");
    w.timesTen(base + 86, dialler + 84);
    w.name(base + 88, "Super_Val");
    w.u8(base + 88, misc + 116);
    w.name(base + 89, "Super_Val2");
    w.u8(base + 89, misc + 118);
    w.name(base + 90, "Ombrel_Reset");
    w.u8(base + 90, misc + 117);
    w.name(base + 91, "RcvrFail_Reset");
    w.u8(base + 91, misc + 119);
    w.name(base + 92, "Outs");
    for (int i = 0; i < OutputCount; ++i)
        output(w, base + 92 + 6 * i, i);
    w.name(base + 140, "Scan_Sense");
    w.u8(base + 140, misc + 112);
    w.name(base + 141, "Misc_Options");
    w.bitRun(base + 141, misc + 34);
    w.name(base + 142, "Misc_Options2");
    w.bitRun(base + 142, misc + 42);

    int at = base + 143;
    if (!v1A) {
        w.name(at, "Misc_Options3");
        w.bitRun(at, misc + 144);
        ++at;
    }
    w.name(at, "Duress_Digit");
    w.u8(at, misc + 113);
    ++at;
    if (!v1A) {
        w.name(at, "HeartBeat");
        w.u8(at, misc + 120);
        ++at;
    }
    w.name(at, "Kbds");
    keypads(w, at);
    at += 32;
    w.name(at, "Button_A");
    w.bitRun(at, misc + 50, 5);
    w.name(at + 1, "Button_B");
    w.bitRun(at + 1, misc + 58, 5);
    at += 2;

    for (int i = 0; i < AreaCount; ++i)
        area(w, at + 24 * i, i);
    at += 4 * 24;

    const int groups = v1A ? 10 : 20;
    const int groupSize = v1A ? 13 : 15;
    for (int i = 0; i < groups; ++i)
        zoneGroup(w, at + groupSize * i, i);
    at += groups * groupSize;

    w.name(at, "Zones");
    for (int i = 0; i < ZoneCount; ++i)
        w.u8(at + i, w.rec(RecordKind::Zone, i) + 118);
    at += ZoneCount;

    w.name(at, "Time_Zones");
    for (int i = 0; i < TimeZoneCount; ++i)
        timeZone(w, at + 5 * i, i);
    at += 5 * TimeZoneCount;

    if (!v1A) {
        w.name(at, "VQ64X_Boards");
        w.u8(at, misc + 121);
    }
}
