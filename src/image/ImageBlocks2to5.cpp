/*
 * Field maps for blocks 2 to 5: keypad users and access groups in block 2, six bytes per zone
 * record in block 3, voice message numbers and options in block 4, and seven miscellaneous bytes
 * in the 1C block 5. Each walker names its fields and passes record bytes to the FieldWalker, so
 * one walk packs, unpacks or lists. ImageUserType decides whether a user's six code bytes are
 * decimal digits or raw bytes. The entry sizes and counts fill each layout's block size exactly.
 */
#include "image/ImageBlocks.h"
#include "image/ImageEnvironment.h"

#include <algorithm>

namespace {

constexpr int PanelUserCount = 100;
// The installer is user record 100, one past the 100 panel users; the User shape holds 101
// records.
constexpr int InstallerIndex = 100;
constexpr int AccessGroupCount = 20;
constexpr int AreaCount = 4;
constexpr int OutputCount = 8;
constexpr int MessageRowCount = 9;

const char* const MessageNames[MessageRowCount] = {"Msg_Pen_Panic", "Msg_Panic", "Msg_Fire", "Msg_Medi", "Msg_Batt",
                                                   "Msg_Mains", "Msg_Rad_Batt", "Msg_Super", "Msg_Tamper"};
const char* const MessageOptionNames[MessageRowCount] = {"Opt_PenPanic", "Opt_Panic", "Opt_Fire", "Opt_Medi", "Opt_Batt",
                                                         "Opt_Mains", "Opt_Rad_Batt", "Opt_Super", "Opt_Tamper"};

// Each user entry is 8 bytes: the group, the type, then six code bytes.
void panelUser(FieldWalker& w, int offset, int i)
{
    std::uint8_t* u = w.rec(RecordKind::User, i);
    w.heading(offset, "Users", i, "USER_STORE", 2);
    w.subName(offset + 0, "USER_STORE", "Group", 4);
    w.u8(offset + 0, u + 114);
    w.subName(offset + 1, "USER_STORE", "Which", 4);
    w.subName(offset + 2, "USER_STORE", "UCode", 4);
    // Type 0 packs the six decimal digits at field 101; any other type packs the six raw bytes at
    // field 108.
    if (w.packing()) {
        // The record's own type is left as it is; only the image is normalised.
        const std::uint8_t type = ImageUserType(w.version(), i, u[115]);
        *w.image(offset + 1) = type;
        if (type == 0)
            w.decimalDigits(offset + 2, 6, u + 101, 6);
        else
            w.bytes(offset + 2, 6, u + 108);
    } else if (w.unpacking()) {
        // The normalised type is written to the record. For a non-zero type the digit text is
        // emptied, so the record does not keep digits that disagree with its raw code bytes.
        const std::uint8_t type = ImageUserType(w.version(), i, *w.image(offset + 1));
        u[115] = type;
        if (type == 0) {
            w.decimalDigits(offset + 2, 6, u + 101, 6);
        } else {
            WriteRecordText(u + 101, 6, std::string());
            w.bytes(offset + 2, 6, u + 108);
        }
    }
}

// Each group entry is 7 bytes. The POption run has 3 bits on 1A and 8 elsewhere, and TZ comes last
// in the image even though its field (125) precedes PMode.
void accessGroup(FieldWalker& w, int offset, int i)
{
    std::uint8_t* g = w.rec(RecordKind::AccessGroup, i);
    w.heading(offset, "Groups", i, "UGROUP_STORE", 2);
    w.subName(offset + 0, "UGROUP_STORE", "access", 4);
    w.bitRun(offset + 0, g + 101);
    w.subName(offset + 1, "UGROUP_STORE", "UOption", 4);
    w.bitRun(offset + 1, g + 109);
    w.subName(offset + 2, "UGROUP_STORE", "POption", 4);
    w.bitRun(offset + 2, g + 117, w.is1A() ? 3 : 8);
    w.subName(offset + 3, "UGROUP_STORE", "PMode", 4);
    w.u8(offset + 3, g + 126);
    w.subName(offset + 4, "UGROUP_STORE", "Outs_On", 4);
    w.u8(offset + 4, g + 127);
    w.subName(offset + 5, "UGROUP_STORE", "Outs_Off", 4);
    w.u8(offset + 5, g + 128);
    w.subName(offset + 6, "UGROUP_STORE", "TZ", 4);
    w.u8(offset + 6, g + 125);
}

} // namespace

void WalkBlock2(FieldWalker& w, int base)
{
    w.beginBlock(2, base);
    w.name(base + 0, "Installer");
    // The installer's six digits open the block. One hundred 8-byte users follow at 6 to 805, then
    // twenty 7-byte groups at 806 to 945, which fills the 946-byte block.
    w.decimalDigits(base + 0, 6, w.rec(RecordKind::User, InstallerIndex) + 101, 6);
    for (int i = 0; i < PanelUserCount; ++i)
        panelUser(w, base + 6 + 8 * i, i);
    for (int i = 0; i < AccessGroupCount; ++i)
        accessGroup(w, base + 806 + 7 * i, i);
}

void WalkBlock3(FieldWalker& w, int base)
{
    w.beginBlock(3, base);
    // 1A has 60 entries of 6 bytes (360 bytes), and the others have 64 (384 bytes), matching each
    // layout's block 3 size.
    const int devices = w.is1A() ? 60 : 64;
    for (int i = 0; i < devices; ++i) {
        std::uint8_t* z = w.rec(RecordKind::Zone, i);
        const int at = base + 6 * i;
        w.heading(at, "Radios", i);
        w.subName(at, "CRC3_DATA", "Code", 3);
        w.bytes(at, 5, z + 119);
        w.subName(at + 5, "CRC3_DATA", "Flags", 3);
        w.u8(at + 5, z + 124);
    }
}

void WalkBlock4(FieldWalker& w, int base)
{
    const bool v1A = w.is1A();
    // 1A carries the outputs' second message numbers after the first ones.
    const int late = v1A ? 8 : 0;
    std::uint8_t* misc = w.rec(RecordKind::Misc, 0);
    w.beginBlock(4, base);

    w.name(base + 0, "Volume");
    w.u8(base + 0, misc + 66);
    w.name(base + 1, "Out_Msg_on");
    for (int i = 0; i < OutputCount; ++i)
        w.u8(base + 1 + i, w.rec(RecordKind::Output, i) + 133);
    // In 1A the outputs' second message numbers occupy bytes 9 to 16, which is why everything
    // after them moves by 8.
    if (v1A)
        for (int i = 0; i < OutputCount; ++i)
            w.u8(base + 9 + i, w.rec(RecordKind::Output, i) + 138);
    for (int k = 0; k < MessageRowCount; ++k) {
        w.name(base + 9 + late + k, MessageNames[k]);
        // Message rows lie 5 bytes apart in the miscellaneous record, starting at 67; each row's
        // option bits are in the byte after its number.
        w.u8(base + 9 + late + k, misc + 67 + 5 * k);
    }
    // Three area message runs, each one byte per area, at offsets 18, 22 and 26 before the shift.
    const struct {
        int offset;
        const char* name;
        int field;
    } areaMessages[] = {{18, "Arm_Msg", 279}, {22, "Disarm_Msg", 284}, {26, "Stay_Msg", 289}};
    for (const auto& m : areaMessages) {
        w.name(base + m.offset + late, m.name);
        for (int i = 0; i < AreaCount; ++i)
            w.u8(base + m.offset + late + i, w.rec(RecordKind::Area, i) + m.field);
    }
    for (int k = 0; k < MessageRowCount; ++k) {
        w.name(base + 30 + late + k, MessageOptionNames[k]);
        // Options end at byte 38, or 46 in 1A, which gives the 39-byte and 47-byte block 4 sizes.
        w.bitRun(base + 30 + late + k, misc + 68 + 5 * k, 3);
    }
}

// 1C: daylight-saving rule and system option byte, bytes 7 to 13 of the
// miscellaneous record's clock-record copy. Not in the listing.
void WalkBlock5(FieldWalker& w, int base)
{
    w.bytes(base, 7, w.rec(RecordKind::Misc, 0) + 137);
}
