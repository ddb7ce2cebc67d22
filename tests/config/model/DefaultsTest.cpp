// Factory defaults against the record tables, for the records whose defaults
// are not uniform. Offsets and values are written out here, not taken from the
// code under test.
#include "config/model/SectionDefaults.h"
#include "config/model/SectionRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Checks the factory defaults that InitialiseAllSections(true) writes into each section's current
// records, for records whose defaults differ from record to record. Every test first runs the
// fixture's SetUp, which installs a stored-clock source giving a fixed 14-byte pattern and then
// initialises, so clock-derived bytes are predictable. Text fields are read with TextAt as a
// length byte followed by that many characters, and single bytes are compared through ExpectBytes
// against a list of record, offset and value. TearDown resets both the clock source and the
// message source to empty functions, so a source installed by one test does not reach the next.
struct ByteCase {
    std::size_t record;
    std::size_t offset;
    unsigned value;
};

// Compares one byte per case in Current(), and names the record and offset in the failure message,
// because many cases share one assertion line.
template <typename Section>
void ExpectBytes(const Section& section, const std::vector<ByteCase>& cases)
{
    for (const ByteCase& c : cases)
        EXPECT_EQ(section.Current()[c.record].bytes[c.offset], c.value)
            << "record " << c.record << " offset " << c.offset;
}

template <typename Rec>
std::string TextAt(const Rec& r, std::size_t off)
{
    // The byte at off holds the text length and the characters follow it, so "User 1" at offset 0
    // means bytes[0] is 6 and bytes[1..6] hold the text.
    return std::string(reinterpret_cast<const char*>(r.bytes + off + 1), r.bytes[off]);
}

class Defaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The source fills c[i] = 0x30 + i, giving bytes 0x30 to 0x3D, which MiscPanel later
        // expects at offsets 130 to 143.
        config::SetDefaultsStoredClockSource([] {
            std::array<std::uint8_t, 14> c{};
            for (int i = 0; i < 14; ++i)
                c[i] = std::uint8_t(0x30 + i);
            return c;
        });
        // Must run after the clock source is set, because the defaults copy the stored clock at
        // the moment of the call.
        InitialiseAllSections(true);
    }
    void TearDown() override
    {
        config::SetDefaultsStoredClockSource({});
        // The message source is reset here too, although SetUp never sets it, because
        // NamesComeFromTheMessageSource installs one.
        config::SetDefaultsMessageSource({});
    }
};

TEST_F(Defaults, Users)
{
    const auto& u = Users.Current();
    EXPECT_EQ(TextAt(u[0], 0), "User 1");
    EXPECT_EQ(TextAt(u[99], 0), "User 100");
    EXPECT_EQ(TextAt(u[100], 0), "Installer");
    // Only user 1 and the installer get a default code text; user 2 has length 0.
    EXPECT_EQ(TextAt(u[0], 101), "580");
    EXPECT_EQ(TextAt(u[1], 101), "");
    EXPECT_EQ(TextAt(u[100], 101), "736154");
    ExpectBytes(Users, {
        {0, 108, 0xFF}, {0, 112, 0xFF}, {0, 113, 0xFF}, {0, 114, 1}, {0, 115, 0},
        {0, 116, 0x41}, {0, 117, 0x61},    // user 1
        {8, 116, 0x49}, {8, 117, 0x69},    // user 9
        {9, 116, 0x5A}, {9, 117, 0x7A},    // user 10
        {10, 116, 0x51}, {10, 117, 0x71},  // user 11
        {19, 116, 0x6A}, {19, 117, 0x8A},  // user 20
        {20, 116, 0x41}, {20, 117, 0x61},  // user 21: the pattern repeats
        {99, 116, 0x6A}, {99, 117, 0x8A},  // user 100
        {100, 114, 1}, {100, 116, 0}, {100, 117, 0}, // installer codes not written
    });
}

TEST_F(Defaults, AccessGroupsZoneGroupsAndZones)
{
    EXPECT_EQ(TextAt(AccessGroups.Current()[19], 0), "Access Group 20");
    ExpectBytes(AccessGroups, {
        {0, 101, 1}, {0, 102, 1}, {0, 104, 1}, {1, 101, 1}, {1, 102, 0}, {1, 104, 0},
        {0, 105, 1}, {1, 106, 1}, {0, 107, 1}, {1, 107, 0}, {0, 112, 1}, {1, 112, 0},
        {1, 113, 1}, {0, 115, 1}, {1, 115, 0}, {0, 116, 0}, {0, 117, 0}, {0, 128, 0},
    });

    EXPECT_EQ(TextAt(ZoneGroups.Current()[0], 0), "Zone Group 1");
    ExpectBytes(ZoneGroups, {
        {0, 101, 20}, {0, 102, 0}, {1, 101, 0}, {0, 103, 1}, {0, 104, 0}, {0, 108, 1}, {0, 109, 1},
        {0, 110, 0}, {0, 119, 1}, {0, 120, 0}, {0, 123, 5}, {0, 124, 1}, {0, 129, 1},
        {0, 130, 130}, {0, 131, 0}, {0, 132, 137}, {0, 134, 1}, {0, 135, 1},
        {0, 136, 1}, {0, 137, 1}, {0, 138, 1}, {0, 139, 0}, {0, 143, 0}, {0, 144, 0},
    });

    EXPECT_EQ(TextAt(Zones.Current()[63], 0), "Zone 64");
    // A zero length byte at offset 101 means the LCD name is empty.
    EXPECT_EQ(Zones.Current()[0].bytes[101], 0); // empty LCD name
    ExpectBytes(Zones, {
        {0, 118, 1}, {1, 118, 2}, {15, 118, 2}, {16, 118, 0}, {63, 118, 0},
        {0, 119, 0xFF}, {0, 123, 0xFF}, {0, 124, 0},
        {0, 125, 1}, {0, 126, 0x11}, {0, 127, 0x21}, {0, 128, 0x31},      // zone 1
        {9, 125, 0x10}, {9, 126, 0x20}, {9, 127, 0x30}, {9, 128, 0x40},   // zone 10
        {12, 125, 3}, {12, 128, 0x33},                                    // zone 13
    });
}

TEST_F(Defaults, AreasOutputsKeypads)
{
    EXPECT_EQ(TextAt(Areas.Current()[2], 0), "Area C");
    std::vector<ByteCase> area = {
        {0, 101, 'A'}, {3, 101, 'D'}, {0, 102, 60}, {0, 104, 20}, {0, 106, 20}, {0, 108, 20},
        {0, 110, 1},            // output 1, alarm when armed
        {0, 111, 0},            // output 1, alarm in stay mode
        {0, 126, 1}, {0, 127, 1}, // output 2, flags 0 and 1
        {0, 128, 0}, {0, 142, 0}, {0, 231, 0},
        {0, 238, 0xFF}, {0, 239, 0xFF}, {0, 240, 0}, {0, 245, 0}, {0, 246, 1}, {0, 248, 0},
        {0, 264, 0}, {0, 265, 1}, {0, 266, 0}, {0, 273, 1}, {0, 274, 1}, {0, 275, 0}, {0, 289, 0},
    };
    ExpectBytes(Areas, area);

    // The 16-bit reset time 600 is 0x0258 and is stored low byte first, so offset 101 holds 0x58
    // and offset 102 holds 2; output 5 holds 0 in both.
    ExpectBytes(Outputs, {
        {0, 101, 600 & 0xFF}, {0, 102, 600 >> 8}, {3, 101, 600 & 0xFF}, {4, 101, 0}, {4, 102, 0},
        {0, 105, 2}, {0, 107, 0},
        {0, 115, 1}, {1, 116, 1}, {1, 117, 1}, {0, 120, 1}, {1, 123, 1}, {0, 124, 1},
        {2, 115, 0}, {2, 120, 0}, {7, 124, 0}, {0, 118, 0}, {0, 121, 0}, {0, 125, 0}, {0, 133, 0}, {0, 138, 0},
    });

    ExpectBytes(Keypads, {
        {0, 101, 1}, {0, 102, 0}, {0, 104, 0}, {0, 105, 1}, {0, 109, 1}, {0, 110, 0}, {0, 111, 1},
        {0, 120, 1}, {0, 121, 0}, {0, 122, 1}, {0, 124, 1}, {0, 125, 0}, {0, 126, 1}, {0, 129, 1},
        {0, 130, 0}, {0, 131, 0}, {7, 132, 0},
    });
}

TEST_F(Defaults, PhoneScenarioDiallerMisc)
{
    ExpectBytes(PhoneNumbers, {
        {0, 101, 0}, {0, 118, 1}, {0, 119, 1}, {0, 120, 0}, {0, 121, 0}, {0, 122, 1}, {0, 123, 1},
        {0, 124, 0}, {5, 126, 0},
    });
    EXPECT_EQ(TextAt(Scenarios.Current()[0], 101), "17");
    EXPECT_EQ(TextAt(Scenarios.Current()[1], 101), "");
    ExpectBytes(Scenarios, {{0, 118, 20}, {3, 118, 20}});

    const std::uint8_t miscCodes[17] = {0x86, 0x87, 0x81, 0x83, 0x82, 0x94, 0x95, 0x96, 0x97,
                                        0x88, 0x89, 0x90, 0x91, 0x92, 0x93, 0x85, 0x84};
    const DiallerRecord& d = DiallerOptions.Current()[0];
    // The 17 codes must lie in order from offset 65, so the last one, 0x84, lands at offset 81.
    EXPECT_EQ(0, std::memcmp(d.bytes + 65, miscCodes, 17));
    ExpectBytes(DiallerOptions, {
        {0, 0, 0}, {0, 17, 0}, {0, 18, 2}, {0, 19, 1}, {0, 20, 0}, {0, 22, 0x7F}, {0, 23, 0}, {0, 24, 25},
        {0, 25, 1}, {0, 43, 1}, {0, 44, 0}, {0, 48, 120}, {0, 50, 110}, {0, 52, 100},
        {0, 54, 1}, {0, 60, 1},
        {0, 61, 0x70}, {0, 62, 0x43}, {0, 63, 0x01}, {0, 64, 0}, // 82800 = 0x00014370
        {0, 82, 600 & 0xFF}, {0, 83, 600 >> 8}, {0, 84, 0}, {0, 86, 1},
    });

    const MiscRecord& m = MiscOptions.Current()[0];
    // Across offsets 34 to 49, only bytes 36 and 38 default to 1.
    for (std::size_t i = 34; i < 50; ++i)
        EXPECT_EQ(m.bytes[i], (i == 36 || i == 38) ? 1 : 0) << i;
    const std::uint8_t expanderCodes[8] = {0xC1, 0xC2, 0xD1, 0xD2, 0xE1, 0xE2, 0xF1, 0xF2};
    EXPECT_EQ(0, std::memcmp(m.bytes + 122, expanderCodes, 8));
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(m.bytes[130 + i], 0x30 + i); // the stored clock at the time of the call
    ExpectBytes(MiscOptions, {
        {0, 0, 0}, {0, 17, 0}, {0, 50, 1}, {0, 51, 0}, {0, 54, 0}, {0, 58, 0}, {0, 59, 1}, {0, 62, 0},
        {0, 66, 3},
        {0, 67, 1}, {0, 72, 1}, {0, 77, 1}, {0, 82, 1}, {0, 87, 0}, {0, 107, 0}, // message rows
        {0, 68, 0}, {0, 70, 0},
        {0, 112, 6}, {0, 113, 0}, {0, 114, 60}, {0, 115, 0}, {0, 116, 240}, {0, 117, 120}, {0, 118, 240},
        {0, 119, 0}, {0, 120, 16}, {0, 121, 0}, {0, 144, 0}, {0, 151, 0},
    });
}

TEST_F(Defaults, FieldsTheDefaultsDoNotWriteKeepTheirContent)
{
    ZoneGroups.Current()[0].bytes[142] = 0x5A; // zone has tamper: not written
    Outputs.Current()[0].bytes[134] = 0x5B;    // ON message PA flags: not written
    Users.Current()[100].bytes[116] = 0x5C;    // installer's codes: not written
    // A second initialisation must leave bytes that the defaults never write exactly as they were,
    // so each marker byte survives.
    InitialiseAllSections(true);
    EXPECT_EQ(ZoneGroups.Current()[0].bytes[142], 0x5A);
    EXPECT_EQ(Outputs.Current()[0].bytes[134], 0x5B);
    EXPECT_EQ(Users.Current()[100].bytes[116], 0x5C);
}

TEST_F(Defaults, NamesComeFromTheMessageSource)
{
    // The source returns "Benutzer" only for message 128, so user 5 becomes "Benutzer 5", while
    // the installer's name, taken from another message, becomes "X".
    config::SetDefaultsMessageSource([](int n) { return n == 128 ? std::string("Benutzer") : std::string("X"); });
    InitialiseAllSections(true);
    EXPECT_EQ(TextAt(Users.Current()[4], 0), "Benutzer 5");
    EXPECT_EQ(TextAt(Users.Current()[100], 0), "X");
}

} // namespace
