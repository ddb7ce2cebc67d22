/*
 * Maps block 1 of the panel image onto the dialler, area, phone-number, scenario, zone, user and
 * miscellaneous records through a FieldWalker, so one sequence of calls packs, unpacks or lists,
 * depending on the walker's mode. WalkBlock1 names each field at its offset from base and hands
 * the walker the matching record byte. The helpers cover fields that repeat per area, zone or
 * user, or that need bit mapping. In 1A, bytes 163 to 165 and the expander codes are absent, and
 * every field from 166 on moves back three bytes. The access code is taken from image_env rather
 * than from a record.
 */
#include "image/ImageBlocks.h"
#include "image/ImageEnvironment.h"

#include <algorithm>

namespace {

// Record counts the loops below walk; each loop covers exactly this many records.
constexpr int AreaCount = 4;
constexpr int PhoneCount = 6;
constexpr int ScenarioCount = 4;
constexpr int ZoneCount = 64;
constexpr int PanelUserCount = 100;

// Names of block bytes 146 to 157, which map in the same order to dialler bytes 25 to 36.
const char* const EventSceneNames[12] = {
    "Duress_Scene", "Kbd_Pan_Scene", "Kbd_Fire_Scene", "Kbd_Medi_Scene", "BattLow_Scene", "Mains_Scene",
    "Line_OK_Scene", "Radio_Batt_Scene", "Pendant_Batt_Scene", "Kbd_Tamp_Scene", "Sys_Tamp_Scene", "Zone_Tamp_Scene"};
// Names of block bytes 159 to 161, which map to dialler bytes 37 to 39.
const char* const LateSceneNames[3] = {"Pen_Panic_Scene", "Super_Scene", "Ombrel_Scene"};
// Only the last six of the seventeen dialler report codes have listing names.
const char* const DiallerCodeNames[17] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "Fire_42Set", "Fire_42Rest", "Medi_42Set", "Medi_42Rest", "Duress_42", "Test_42"};
// Names of the expander report codes at block bytes 746 to 753, which map to miscellaneous bytes
// 122 to 129 and exist only outside 1A.
const char* const ExpanderCodeNames[8] = {"VQ64XAC_42Set", "VQ64XAC_42Rest", "VQ64XBat_42Set", "VQ64XBat_42Rest",
                                          "VQ64X_42Set", "VQ64X_42Rest", "VQ64XT_42Set", "VQ64XT_42Rest"};

// The access code travels from the link's panel identity, never from a record.
void accessCode(FieldWalker& w, int offset)
{
    // Packing copies the eight bytes from image_env, which gives all 0xFF when no hook is set.
    // Unpacking hands the image bytes back only outside 1A, so a 1A image leaves the held code as
    // it was. In any other mode neither branch runs.
    if (w.packing()) {
        const AccessCodeBytes code = image_env::accessCode();
        std::copy(code.begin(), code.end(), w.image(offset, 8));
    } else if (w.unpacking() && !w.is1A()) {
        AccessCodeBytes code;
        std::copy_n(w.image(offset, 8), 8, code.begin());
        image_env::setAccessCode(code);
    }
}

// Dial mode, modem protocol and three flags in one byte.
void dialOptions(FieldWalker& w, int offset)
{
    // Dialler bytes 17 to 21 hold the dial mode, the protocol and three flags that share the one
    // image byte.
    std::uint8_t* d = w.rec(RecordKind::Dialler, 0);
    if (w.packing()) {
        std::uint8_t b = 0;
        // Example: mode 0 gives 0x00, 1 gives 0x01 and 2 gives 0x09. Mode 3 gives 0x19, or 0x11 on
        // 1A. Any other value packs as mode 1.
        switch (d[17]) {
        case 0: break;
        case 1: b = 0x01; break;
        case 2: b = 0x09; break;
        case 3: b = w.is1A() ? 0x11 : 0x19; break;
        default: b = 0x01; break;
        }
        // Byte 18 set to 1 sets bit 7 and set to 2 sets bit 6; any other value sets neither.
        if (d[18] == 1)
            b |= 0x80;
        else if (d[18] == 2)
            b |= 0x40;
        // Flags 19, 20 and 21 become bits 1, 2 and 5, and any nonzero value sets its bit.
        if (d[19])
            b |= 0x02;
        if (d[20])
            b |= 0x04;
        if (d[21])
            b |= 0x20;
        *w.image(offset) = b;
    } else if (w.unpacking()) {
        const std::uint8_t b = *w.image(offset);
        // A clear bit 0 means mode 0 whatever else is set; otherwise bit 4 is tested before bit 3.
        // So 0x19 and the 1A form 0x11 both read back as 3, and 0x09 reads back as 2.
        d[17] = !(b & 0x01) ? 0 : (b & 0x10) ? 3 : (b & 0x08) ? 2 : 1;
        // Bit 6 is tested first, so a byte with both bits set (0xC0) reads back as 2.
        d[18] = (b & 0x40) ? 2 : (b & 0x80) ? 1 : 0;
        // Each flag is stored back as 0 or 1, so a packed value of 5 returns as 1.
        d[19] = (b >> 1) & 1;
        d[20] = (b >> 2) & 1;
        d[21] = (b >> 5) & 1;
    }
}

// One byte per area at consecutive image offsets, each taken from the same field offset of its
// area record.
void areaBytes(FieldWalker& w, int offset, int field)
{
    for (int i = 0; i < AreaCount; ++i)
        w.u8(offset + i, w.rec(RecordKind::Area, i) + field);
}

// A named run of one report code per zone, 64 bytes long, each taken from the zone record's byte
// at field.
void zoneCodes(FieldWalker& w, int offset, const char* name, int field)
{
    w.name(offset, name);
    for (int i = 0; i < ZoneCount; ++i)
        w.code42(offset + i, w.rec(RecordKind::Zone, i) + field);
}

// A named run of one report code per panel user, 100 bytes long; the installer record is not
// included.
void userCodes(FieldWalker& w, int offset, const char* name, int field)
{
    w.name(offset, name);
    for (int i = 0; i < PanelUserCount; ++i)
        w.code42(offset + i, w.rec(RecordKind::User, i) + field);
}

} // namespace

void WalkBlock1(FieldWalker& w, int base)
{
    const bool v1A = w.is1A();
    // From byte 163 on, 1A lacks the three newer scenes.
    const int late = v1A ? -3 : 0;
    std::uint8_t* d = w.rec(RecordKind::Dialler, 0);
    w.beginBlock(1, base);

    w.name(base + 0, "Sec_Code");
    accessCode(w, base + 0);
    w.name(base + 8, "Dial_Optn");
    dialOptions(w, base + 8);
    w.name(base + 9, "Area_Optn");
    // One bit-run byte per area, taken from area field 265.
    for (int i = 0; i < AreaCount; ++i)
        w.bitRun(base + 9 + i, w.rec(RecordKind::Area, i) + 265);
    w.name(base + 13, "Phone_Mode");
    for (int i = 0; i < PhoneCount; ++i)
        w.u8(base + 13 + i, w.rec(RecordKind::PhoneNumber, i) + 118);
    w.name(base + 19, "Prefix");
    // The prefix uses digit map B only for 1C, while the phone numbers below use B for both 1B and
    // 1C.
    w.dialString(base + 19, 16, d + 0, 16, w.version() == 0x1C ? DigitMap::B : DigitMap::A);
    w.name(base + 35, "Phone_Numb");
    // Six 16-byte numbers fill block bytes 35 to 130.
    for (int i = 0; i < PhoneCount; ++i)
        w.dialString(base + 35 + 16 * i, 16, w.rec(RecordKind::PhoneNumber, i) + 101, 16,
                     v1A ? DigitMap::A : DigitMap::B);
    w.name(base + 131, "Options");
    for (int i = 0; i < PhoneCount; ++i)
        w.bitRun(base + 131 + i, w.rec(RecordKind::PhoneNumber, i) + 119);
    w.name(base + 137, "Auto_Answer");
    w.u8(base + 137, d + 24);
    w.name(base + 138, "Area_Scene");
    areaBytes(w, base + 138, 273);
    w.name(base + 142, "Juv_Scene");
    areaBytes(w, base + 142, 274);
    // Block byte 146 + k maps to dialler byte 25 + k.
    for (int k = 0; k < 12; ++k) {
        w.name(base + 146 + k, EventSceneNames[k]);
        w.u8(base + 146 + k, d + 25 + k);
    }
    w.name(base + 158, "Ifere_Scene");
    w.u8(base + 158, d + 86);
    for (int k = 0; k < 3; ++k) {
        w.name(base + 159 + k, LateSceneNames[k]);
        w.u8(base + 159 + k, d + 37 + k);
    }
    w.name(base + 162, "Test_Scene");
    w.u8(base + 162, d + 40);
    // Byte 165 is walked but is given no listing name.
    if (!v1A) {
        w.name(base + 163, "VQ64X_FailScen");
        w.u8(base + 163, d + 41);
        w.name(base + 164, "VQ64X_TampScen");
        w.u8(base + 164, d + 42);
        w.u8(base + 165, d + 43);
    }
    // Example: Area_DTMF sits at base + 166 in 1B and 1C, and at base + 163 in 1A.
    w.name(base + 166 + late, "Area_DTMF");
    for (int i = 0; i < AreaCount; ++i)
        w.u16(base + 166 + late + 2 * i, w.rec(RecordKind::Area, i) + 275);
    w.name(base + 174 + late, "Output_DTMF");
    w.u16(base + 174 + late, d + 44);
    w.name(base + 176 + late, "Moni_DTMF");
    w.u16(base + 176 + late, d + 46);
    w.name(base + 178 + late, "Accnt_Code");
    // Four bytes per area, at block bytes 178 to 193 before the shift.
    for (int i = 0; i < AreaCount; ++i)
        w.accountCode(base + 178 + late + 4 * i, w.rec(RecordKind::Area, i) + 277);
    w.name(base + 194 + late, "Code1_3");
    w.u16(base + 194 + late, d + 48);
    w.name(base + 196 + late, "Code4_6");
    w.u16(base + 196 + late, d + 50);
    w.name(base + 198 + late, "Code7_9");
    w.u16(base + 198 + late, d + 52);
    // A seven-bit run from dialler bytes 54 to 60 sits at byte 200; the time of day taken from
    // byte 61 onward fills bytes 201 and 202.
    w.bitRun(base + 200 + late, d + 54, 7);
    w.timeOfDay(base + 201 + late, d + 61);
    // These two bytes carry no listing name.
    w.u8(base + 203 + late, d + 22);
    w.u8(base + 204 + late, d + 23);
    // Four 16-digit scenario numbers fill block bytes 205 to 268 before the shift.
    for (int i = 0; i < ScenarioCount; ++i)
        w.decimalDigits(base + 205 + late + 16 * i, 16, w.rec(RecordKind::Scenario, i) + 101, 16);
    w.name(base + 269 + late, "Mtries");
    for (int i = 0; i < ScenarioCount; ++i)
        w.u8(base + 269 + late + i, w.rec(RecordKind::Scenario, i) + 118);
    // Seventeen dialler codes fill bytes 273 to 289; only the entries with names are labelled.
    for (int k = 0; k < 17; ++k) {
        if (DiallerCodeNames[k])
            w.name(base + 273 + late + k, DiallerCodeNames[k]);
        w.code42(base + 273 + late + k, d + 65 + k);
    }
    // Four 64-byte zone runs fill bytes 290 to 545 and two 100-byte user runs fill 546 to 745. In
    // 1A the last user code lands at base + 742, the final byte of its 743-byte block.
    zoneCodes(w, base + 290 + late, "Zone_42Set", 125);
    zoneCodes(w, base + 354 + late, "Zone_42Rest", 126);
    zoneCodes(w, base + 418 + late, "Excl_42Set", 127);
    zoneCodes(w, base + 482 + late, "Excl_42Rest", 128);
    userCodes(w, base + 546 + late, "User_42Arm", 116);
    userCodes(w, base + 646 + late, "User_42Disarm", 117);
    if (!v1A) {
        // Together with the reserved pair, the expander codes bring block 1 to 756 bytes, which is
        // its size in 1B and 1C.
        std::uint8_t* misc = w.rec(RecordKind::Misc, 0);
        for (int k = 0; k < 8; ++k) {
            w.name(base + 746 + k, ExpanderCodeNames[k]);
            w.code42(base + 746 + k, misc + 122 + k);
        }
        // 754 and 755 are reserved and stay 0.
    }
}
