// One field at a time: set it in the records, pack, and find exactly the
// bytes the field map gives at their image offsets; unpack restores it.
#include "ImageTestSupport.h"

#include <cstring>
#include <map>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using K = RecordKind;

constexpr int None = -1; // the version has no such field: nothing packs
constexpr int Skip = -2; // the case is about another version

// Block offsets of 1B/1C and of 1A.
constexpr int B1 = 681, B1a = 508;
// Each block starts at B1 to B4 in 1B and 1C and at the offsets ending in 'a' in 1A. Cases give
// positions as a block start plus an offset.
constexpr int B2 = 1437, B2a = 1251;
constexpr int B3 = 2383, B3a = 2197;
constexpr int B4 = 2767, B4a = 2557;

// text() builds a record text as a length byte followed by its characters: "17" gives {2, '1',
// '7'}.
Bytes text(const char* s)
{
    Bytes b{static_cast<std::uint8_t>(std::strlen(s))};
    b.insert(b.end(), s, s + std::strlen(s));
    return b;
}

struct FieldCase {
    // what names the case for the trace; kind and index choose the record that `field` indexes
    // into.
    const char* what;
    K kind;
    int index;
    int field;   // byte offset in the record
    Bytes value; // record bytes written at `field`
    int at1B;    // image offset in 1B
    int at1C;    // image offset in 1C
    int at1A;    // image offset in 1A
    Bytes image; // the bytes that change there
};

// Shorthand for the many fields at one offset in 1B and 1C.
FieldCase f(const char* what, K kind, int index, int field, Bytes value, int atBC, int atA, Bytes image)
{
    return {what, kind, index, field, std::move(value), atBC, atBC, atA, std::move(image)};
}

// On is the byte 1 used for a boolean field, which packs to a single bit.
const Bytes On{1};

std::vector<FieldCase> fieldCases()
{
    // The image bytes show each conversion. Exit delay {45, 0} times ten gives 450 = {0xC2, 0x01}.
    // Test time 0x014370 = 82800 seconds gives 1380 minutes = {0x64, 0x05}. Area C account code
    // 0x1234 gives {1, 2, 3, 4}. Zone 64 bypass code 0x3B gives 0x3C, as in the code table. Bit
    // positions that differ by version appear as separate rows with Skip.
    return {
        // Block 0, top level.
        f("exit delay x10", K::Area, 2, 102, {45, 0}, 6, 6, {0xC2, 0x01}),
        f("reset time x10", K::Output, 7, 101, {10, 0}, 24, 24, {100, 0}),
        f("on delay x10", K::Output, 1, 103, {3, 0}, 28, 28, {30, 0}),
        f("pulse time x10", K::Output, 0, 105, {2, 0}, 42, 42, {20, 0}),
        f("stay delay", K::Area, 3, 104, {0x34, 0x12}, 64, 64, {0x34, 0x12}),
        f("day delay", K::Area, 0, 106, {7, 0}, 66, 66, {7, 0}),
        f("day delay outputs", K::Area, 1, 108, {9, 0}, 76, 76, {9, 0}),
        f("two trigger x10", K::Misc, 0, 114, {60, 0}, 82, 82, {0x58, 0x02}),
        f("mains delay x10", K::Dialler, 0, 82, {0x58, 0x02}, 84, 84, {0x70, 0x17}),
        f("hold-off x10", K::Dialler, 0, 84, {1, 0}, 86, 86, {10, 0}),
        f("supervision", K::Misc, 0, 116, {240}, 88, 88, {240}),
        f("supervision 2", K::Misc, 0, 118, {200}, 89, 89, {200}),
        f("ombrel reset", K::Misc, 0, 117, {120}, 90, 90, {120}),
        f("receiver reset", K::Misc, 0, 119, {5}, 91, 91, {5}),
        f("output options A", K::Output, 3, 112, On, 110, 110, {0x20}),
        f("output options B", K::Output, 3, 122, On, 111, 111, {0x80}),
        f("output options C", K::Output, 3, 123, On, 112, 112, {0x01}),
        f("output message 1 repeat", K::Output, 3, 136, On, 113, 113, {0x04}),
        f("output message 2 PA", K::Output, 3, 139, On, 113, 113, {0x10}),
        f("output auto time zones", K::Output, 3, 132, {0x55}, 114, 114, {0x55}),
        f("output allowed time zones", K::Output, 3, 131, {0xAA}, 115, 115, {0xAA}),
        f("scan sensitivity", K::Misc, 0, 112, {6}, 140, 140, {6}),
        f("system option 3", K::Misc, 0, 37, On, 141, 141, {0x08}),
        f("system option 15", K::Misc, 0, 49, On, 142, 142, {0x80}),
        f("system options 3 bit 1", K::Misc, 0, 145, On, 143, None, {0x02}),
        f("duress digit", K::Misc, 0, 113, {7}, 144, 143, {7}),
        f("heartbeat", K::Misc, 0, 120, {16}, 145, None, {16}),
        f("keypad 5 delayed panic", K::Keypad, 5, 110, On, 155, 153, {0x20}),
        f("keypad 0 LEDs off on mains", K::Keypad, 0, 132, On, 177, 175, {0x01}),
        f("keypad 7 area A", K::Keypad, 7, 101, On, 146, 144, {0x80}),
        f("button A disarm message", K::Misc, 0, 54, On, 178, 176, {0x10}),
        f("button B area A", K::Misc, 0, 58, On, 179, 177, {0x01}),
        // Area B (index 1): 1B/1C at 204, 1A at 202.
        f("area output 3 flag 3", K::Area, 1, 110 + 32 + 3, On, 206, 204, {0x08}),
        f("area output 8 flag 14", K::Area, 1, 110 + 112 + 14, On, 219, 217, {0x40}),
        f("area arm keypads", K::Area, 1, 238, {0x81}, 220, 218, {0x81}),
        f("area stay keypads", K::Area, 1, 239, {0x42}, 221, 219, {0x42}),
        f("area cancel time zones", K::Area, 1, 240, {0x03}, 222, 220, {0x03}),
        f("area options A bit 0", K::Area, 1, 241, On, 223, 221, {0x01}),
        {"area cannot arm if supervised failed", K::Area, 1, 248, On, 223, 223, Skip, {0x80}},
        {"area cannot arm if supervised failed, 1A", K::Area, 1, 248, On, Skip, Skip, 221, {0x40}},
        {"area spare option A", K::Area, 1, 247, On, 223, 223, Skip, {0x40}},
        {"area spare option A, 1A", K::Area, 1, 247, On, Skip, Skip, 221, {0x80}},
        f("area options B bit 7", K::Area, 1, 256, On, 224, 222, {0x80}),
        f("area options C bit 2", K::Area, 1, 259, On, 225, 223, {0x04}),
        f("area arm message preset", K::Area, 1, 281, On, 226, 224, {0x02}),
        f("area disarm message repeat", K::Area, 1, 287, On, 226, 224, {0x40}),
        f("area stay message repeat", K::Area, 1, 292, On, 227, 225, {0x04}),
        // Zone group 5 (index 4): 1B/1C at 336, 1A at 326.
        f("group area C", K::ZoneGroup, 4, 105, On, 336, 326, {0x04}),
        f("group 24-hour fire", K::ZoneGroup, 4, 112, On, 337, 327, {0x02}),
        f("group options C bit 3", K::ZoneGroup, 4, 122, On, 338, 328, {0x08}),
        f("group use for PA", K::ZoneGroup, 4, 125, On, 338, 328, {0x10}),
        f("group second supervise time", K::ZoneGroup, 4, 144, On, 338, None, {0x80}),
        f("group 2K2 resistor", K::ZoneGroup, 4, 137, On, 339, None, {0x02}),
        f("group normally closed", K::ZoneGroup, 4, 138, On, 339, None, {0x40}),
        f("group has tamper", K::ZoneGroup, 4, 142, On, 339, None, {0x04}),
        f("group keyswitch", K::ZoneGroup, 4, 139, On, 339, None, {0x08}),
        f("group radio mode", K::ZoneGroup, 4, 123, {5}, 340, 329, {5}),
        f("group voice message", K::ZoneGroup, 4, 124, {9}, 341, 330, {9}),
        f("group entry delay", K::ZoneGroup, 4, 101, {20, 1}, 342, 331, {20, 1}),
        f("group scene", K::ZoneGroup, 4, 129, {3}, 344, 333, {3}),
        f("group alarm code", K::ZoneGroup, 4, 130, {130, 2}, 345, 334, {130, 2}),
        f("group tamper code", K::ZoneGroup, 4, 132, {137, 0}, 347, 336, {137}),
        f("group report area", K::ZoneGroup, 4, 134, {3}, 349, 338, {3}),
        f("group vibration", K::ZoneGroup, 4, 135, {2}, 350, None, {2}),
        f("group 11 area A", K::ZoneGroup, 10, 103, On, 426, None, {0x01}),
        f("group 20 mode", K::ZoneGroup, 19, 123, {6}, 565, None, {6}),
        f("zone 64 group", K::Zone, 63, 118, {20}, 639, 467, {20}),
        f("time zone 7 Saturday", K::TimeZone, 6, 107, On, 670, 498, {0x40}),
        f("time zone 7 inverted", K::TimeZone, 6, 108, On, 670, 498, {0x80}),
        f("time zone 7 start", K::TimeZone, 6, 109, {0x78, 0x69, 0, 0}, 671, 499, {0xC2, 0x01}),
        f("time zone 7 end", K::TimeZone, 6, 113, {0x10, 0x0E, 0, 0}, 673, 501, {60}),
        f("expander boards", K::Misc, 0, 121, {2}, 680, None, {2}),

        // Block 1.
        f("dial mode DTMF", K::Dialler, 0, 17, {1}, B1 + 8, B1a + 8, {0x01}),
        f("dial mode decadic", K::Dialler, 0, 17, {2}, B1 + 8, B1a + 8, {0x09}),
        {"dial mode reverse decadic", K::Dialler, 0, 17, {3}, B1 + 8, B1 + 8, Skip, {0x19}},
        {"dial mode reverse decadic, 1A", K::Dialler, 0, 17, {3}, Skip, Skip, B1a + 8, {0x11}},
        f("protocol V21", K::Dialler, 0, 18, {1}, B1 + 8, B1a + 8, {0x80}),
        f("protocol auto", K::Dialler, 0, 18, {2}, B1 + 8, B1a + 8, {0x40}),
        f("fax defeat", K::Dialler, 0, 19, On, B1 + 8, B1a + 8, {0x02}),
        f("ignore line fail", K::Dialler, 0, 20, On, B1 + 8, B1a + 8, {0x04}),
        f("check every 24 hours", K::Dialler, 0, 21, On, B1 + 8, B1a + 8, {0x20}),
        f("area C reporting bit 4", K::Area, 2, 269, On, B1 + 11, B1a + 11, {0x10}),
        f("phone 6 mode", K::PhoneNumber, 5, 118, {13}, B1 + 18, B1a + 18, {13}),
        {"prefix, map A", K::Dialler, 0, 0, text("0,W5"), B1 + 19, Skip, B1a + 19, {0, 0x0A, 0x0D, 5}},
        {"prefix, map B", K::Dialler, 0, 0, text("0,W5"), Skip, B1 + 19, Skip, {0, 0xFC, 0x0D, 5}},
        {"phone 3, map B", K::PhoneNumber, 2, 101, text("12-3"), B1 + 67, B1 + 67, Skip, {1, 2, 0x0A, 3}},
        {"phone 3, map A", K::PhoneNumber, 2, 101, text("1,#3"), Skip, Skip, B1a + 67, {1, 0x0A, 0x0C, 3}},
        f("phone 5 test calls", K::PhoneNumber, 4, 125, On, B1 + 135, B1a + 135, {0x40}),
        f("auto answer", K::Dialler, 0, 24, {25}, B1 + 137, B1a + 137, {25}),
        f("area D scene", K::Area, 3, 273, {4}, B1 + 141, B1a + 141, {4}),
        f("area A juvenile scene", K::Area, 0, 274, {2}, B1 + 142, B1a + 142, {2}),
        f("zone tamper scene", K::Dialler, 0, 36, {3}, B1 + 157, B1a + 157, {3}),
        f("interference scene", K::Dialler, 0, 86, {2}, B1 + 158, B1a + 158, {2}),
        f("supervision scene", K::Dialler, 0, 38, {4}, B1 + 160, B1a + 160, {4}),
        f("test scene", K::Dialler, 0, 40, {2}, B1 + 162, B1a + 162, {2}),
        f("expander fail scene", K::Dialler, 0, 41, {3}, B1 + 163, None, {3}),
        f("call-back scene", K::Dialler, 0, 43, {4}, B1 + 165, None, {4}),
        f("area B DTMF", K::Area, 1, 275, {0x34, 0x12}, B1 + 168, B1a + 165, {0x34, 0x12}),
        f("output DTMF", K::Dialler, 0, 44, {0x21, 0x43}, B1 + 174, B1a + 171, {0x21, 0x43}),
        f("monitor DTMF", K::Dialler, 0, 46, {0x99, 0}, B1 + 176, B1a + 173, {0x99}),
        f("area C account code", K::Area, 2, 277, {0x34, 0x12}, B1 + 186, B1a + 183, {1, 2, 3, 4}),
        f("panic contact ID", K::Dialler, 0, 48, {120, 0}, B1 + 194, B1a + 191, {120}),
        f("medical contact ID", K::Dialler, 0, 52, {100, 1}, B1 + 198, B1a + 195, {100, 1}),
        f("test on Saturday", K::Dialler, 0, 60, On, B1 + 200, B1a + 197, {0x40}),
        f("test time", K::Dialler, 0, 61, {0x70, 0x43, 0x01, 0}, B1 + 201, B1a + 198, {0x64, 0x05}),
        f("keypad listen", K::Dialler, 0, 22, {0x7F}, B1 + 203, B1a + 200, {0x7F}),
        f("speaker listen", K::Dialler, 0, 23, {0x81}, B1 + 204, B1a + 201, {0x81}),
        f("scenario 2 digits", K::Scenario, 1, 101, text("17"), B1 + 221, B1a + 218, {1, 7}),
        f("scenario 4 retries", K::Scenario, 3, 118, {20}, B1 + 272, B1a + 269, {20}),
        f("tamper report code", K::Dialler, 0, 65, {0x86}, B1 + 273, B1a + 270, {0x86}),
        f("test report code", K::Dialler, 0, 81, {0x84}, B1 + 289, B1a + 286, {0x84}),
        f("zone 11 activation code", K::Zone, 10, 125, {0x11}, B1 + 300, B1a + 297, {0x11}),
        f("zone 1 restore code", K::Zone, 0, 126, {0x1A}, B1 + 354, B1a + 351, {0x10}),
        f("zone 64 bypass code", K::Zone, 63, 127, {0x3B}, B1 + 481, B1a + 478, {0x3C}),
        f("zone 6 un-bypass code", K::Zone, 5, 128, {0x05}, B1 + 487, B1a + 484, {0x5F}),
        f("user 100 arming code", K::User, 99, 116, {0x5A}, B1 + 645, B1a + 642, {0x50}),
        f("user 1 disarming code", K::User, 0, 117, {0x61}, B1 + 646, B1a + 643, {0x61}),
        f("expander tamper restore code", K::Misc, 0, 129, {0xF2}, B1 + 753, None, {0xE2}),

        // Block 2.
        f("installer code", K::User, 100, 101, text("736154"), B2, B2a, {7, 3, 6, 1, 5, 4}),
        f("user 8 group", K::User, 7, 114, {3}, B2 + 62, B2a + 62, {3}),
        f("user 8 code", K::User, 7, 101, text("580"), B2 + 64, B2a + 64, {5, 8, 0}),
        f("group 20 area D", K::AccessGroup, 19, 104, On, B2 + 939, B2a + 939, {0x08}),
        f("group 20 disarm stay", K::AccessGroup, 19, 108, On, B2 + 939, B2a + 939, {0x80}),
        f("group 20 child warning", K::AccessGroup, 19, 116, On, B2 + 940, B2a + 940, {0x80}),
        f("group 20 delayed panic", K::AccessGroup, 19, 119, On, B2 + 941, B2a + 941, {0x04}),
        f("group 20 pendant option 5", K::AccessGroup, 19, 122, On, B2 + 941, None, {0x20}),
        f("group 20 pendant type", K::AccessGroup, 19, 126, {21}, B2 + 942, B2a + 942, {21}),
        f("group 20 outputs on", K::AccessGroup, 19, 127, {0x0F}, B2 + 943, B2a + 943, {0x0F}),
        f("group 20 outputs off", K::AccessGroup, 19, 128, {0xF0}, B2 + 944, B2a + 944, {0xF0}),
        f("group 20 time zones", K::AccessGroup, 19, 125, {0x11}, B2 + 945, B2a + 945, {0x11}),

        // Block 3.
        f("zone 13 radio code", K::Zone, 12, 119, {1, 2, 3, 4, 5}, B3 + 72, B3a + 72, {1, 2, 3, 4, 5}),
        f("zone 13 radio bits", K::Zone, 12, 124, {9}, B3 + 77, B3a + 77, {9}),
        f("zone 63 radio code", K::Zone, 62, 119, {7}, B3 + 372, None, {7}),

        // Block 4.
        f("volume", K::Misc, 0, 66, {3}, B4, B4a, {3}),
        f("output 6 message", K::Output, 5, 133, {12}, B4 + 6, B4a + 6, {12}),
        f("output 6 second message", K::Output, 5, 138, {13}, None, B4a + 14, {13}),
        f("tamper message", K::Misc, 0, 67 + 40, {4}, B4 + 17, B4a + 25, {4}),
        f("area C arm message", K::Area, 2, 279, {5}, B4 + 20, B4a + 28, {5}),
        f("area A disarm message", K::Area, 0, 284, {6}, B4 + 22, B4a + 30, {6}),
        f("area D stay message", K::Area, 3, 289, {7}, B4 + 29, B4a + 37, {7}),
        f("fire message preset", K::Misc, 0, 68 + 10 + 1, On, B4 + 32, B4a + 40, {0x02}),

        // Block 5, 1C only.
        {"daylight saving end Sunday", K::Misc, 0, 140, {5}, None, 2809, None, {5}},
        {"system option bits", K::Misc, 0, 143, {0x81}, None, 2812, None, {0x81}},
    };
}

// diff() maps each offset where b differs from a to b's byte. Both images come from the same
// panel, so they have the same size.
std::map<int, std::uint8_t> diff(const Bytes& a, const Bytes& b)
{
    std::map<int, std::uint8_t> d;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            d[static_cast<int>(i)] = b[i];
    return d;
}

// The parameter is the version byte: 0x1A, 0x1B or 0x1C.
class FieldMapTest : public ImageFixture, public ::testing::WithParamInterface<std::uint8_t> {
protected:
    // packed() runs Pack, then copies imageSize bytes of the panel image, giving a fresh snapshot
    // each call.
    Bytes packed()
    {
        CurrentPanel->Pack();
        return Bytes(CurrentPanel->panelImage, CurrentPanel->panelImage + CurrentPanel->imageSize);
    }
};

} // namespace

TEST_P(FieldMapTest, EachFieldPacksToItsOffsetAndUnpacksBack)
{
    const std::uint8_t version = GetParam();
    ReplaceCurrentPanel(version);
    for (const FieldCase& c : fieldCases()) {
        // The case's offset for this version is picked; Skip rows belong to another version.
        const int at = version == 0x1A ? c.at1A : version == 0x1B ? c.at1B : c.at1C;
        if (at == Skip)
            continue;
        SCOPED_TRACE(c.what);
        // The records are cleared, so the baseline image holds no other field and only this case's
        // bytes can change.
        clearSections();
        const Bytes before = packed();
        // The value bytes are written straight into the record at the field offset, as the records
        // store them.
        std::copy(c.value.begin(), c.value.end(), rec(c.kind, c.index) + c.field);
        const Bytes after = packed();

        // The field's bytes hold the expected values and no other byte moved.
        std::map<int, std::uint8_t> expected;
        if (at != None)
            for (std::size_t i = 0; i < c.image.size(); ++i) {
                const int o = at + static_cast<int>(i);
                EXPECT_EQ(after[o], c.image[i]) << "offset " << o;
                if (before[o] != c.image[i])
                    expected[o] = c.image[i];
            }
        // No byte outside the field may change. For None, no byte may change at all.
        EXPECT_EQ(diff(before, after), expected);
        if (at == None)
            continue;

        // The records are cleared again and unpacked from the image still holding the packed
        // field. They must give back the exact value bytes: {45, 0} packs to 450, which unpacks to
        // 45.
        clearSections();
        CurrentPanel->Unpack();
        const Bytes restored(rec(c.kind, c.index) + c.field, rec(c.kind, c.index) + c.field + c.value.size());
        EXPECT_EQ(restored, c.value);
    }
}

// Test names become V1, V2 and V3 for versions 0x1A, 0x1B and 0x1C.
INSTANTIATE_TEST_SUITE_P(Versions, FieldMapTest, ::testing::Values(0x1A, 0x1B, 0x1C),
                         [](const auto& info) { return "V" + std::to_string(info.param - 0x1A + 1); });
