// The chunk every section writes and reads, per stream version and revision.
// Hand-built chunks follow the record tables byte by byte.
#include "config/model/SectionRegistry.h"
#include "config/model/StreamIo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <vector>

using config::StreamReader;
using config::StreamWriter;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Fills every byte of each current record with values from an mt19937 seeded with the given seed,
// so one seed always produces the same bytes. It then redraws each text slot's length byte in the
// range 0 to capacity, so that a read does not shorten the text and break the round-trip
// comparison.
template <typename S>
void FillPattern(S& section, unsigned seed)
{
    std::mt19937 rng(seed);
    for (auto& r : section.Current()) {
        for (auto& b : r.bytes)
            b = static_cast<std::uint8_t>(rng());
        for (const TextSlot& t : std::remove_reference_t<decltype(r)>::TextSlots)
            r.bytes[t.offset] = static_cast<std::uint8_t>(rng() % (t.capacity + 1));
    }
}

// Writes the section's chunk into a fresh stream and returns only that chunk's bytes.
Bytes Write(PanelSection& s, std::uint16_t version)
{
    StreamWriter out;
    s.SaveToStream(out, false, version);
    return out.bytes();
}

// A read counts as good only if the load succeeds and consumes the whole chunk, so a chunk of the
// wrong length fails even when the load itself reports success.
bool Read(PanelSection& s, const Bytes& chunk, std::uint16_t version, std::uint8_t revision)
{
    StreamReader in(chunk);
    return s.LoadFromStream(in, version, revision) && in.atEnd();
}

struct Version {
    std::uint16_t word;
    const char* name;
};
constexpr Version Versions[] = {{StreamVersion1A, "1A"}, {StreamVersion1B, "1B"}, {StreamVersion1C, "1C"}};

// Holds one section's expected chunk sizes: size1A for stream version 1A and size for 1B and 1C.
// record1A is the length of a 1A record and is 0 when the 1A read clears nothing. clearedBy1ARead
// lists positions within a record, so a cleared byte i of the chunk is one where i % record1A is
// in the set.
struct SectionCase {
    const char* name;
    PanelSection* section;
    void (*fill)(unsigned seed);
    std::size_t size1A;
    std::size_t size;
    // Bytes of a 1A chunk record that the 1A read clears: a second write has them 0.
    std::size_t record1A;
    std::set<std::size_t> clearedBy1ARead;
};

// The section object is a reference template parameter, so each case can hold a plain function
// pointer that takes only a seed.
template <typename S, S& Obj>
void FillOf(unsigned seed)
{
    FillPattern(Obj, seed);
}

// The cases are listed in registry order. ZoneGroups shows a 1A chunk holding ten records (10 ×
// 146 = 1460) against twenty otherwise (2920). AccessGroups is 20 × 129 = 2580 in every version.
const std::vector<SectionCase>& Cases()
{
    static const std::vector<SectionCase> cases = {
        {"Users", &Users, FillOf<UserSection, Users>, 11918, 11918, 0, {}},
        {"AccessGroups", &AccessGroups, FillOf<AccessGroupSection, AccessGroups>, 2580, 2580, 129,
         {120, 121, 122, 123, 124}},
        {"ZoneGroups", &ZoneGroups, FillOf<ZoneGroupSection, ZoneGroups>, 1460, 2920, 146,
         {136, 137, 138, 139, 140, 141, 142, 143}},
        {"Zones", &Zones, FillOf<ZoneSection, Zones>, 8256, 8256, 0, {}},
        {"Areas", &Areas, FillOf<AreaSection, Areas>, 1176, 1176, 0, {}},
        {"Outputs", &Outputs, FillOf<OutputSection, Outputs>, 1144, 1144, 0, {}},
        {"Keypads", &Keypads, FillOf<KeypadSection, Keypads>, 1104, 1104, 0, {}},
        {"TimeZones", &TimeZones, FillOf<TimeZoneSection, TimeZones>, 936, 936, 0, {}},
        {"PhoneNumbers", &PhoneNumbers, FillOf<PhoneNumberSection, PhoneNumbers>, 762, 762, 0, {}},
        {"Scenarios", &Scenarios, FillOf<ScenarioSection, Scenarios>, 476, 476, 0, {}},
        {"DiallerOptions", &DiallerOptions, FillOf<DiallerSection, DiallerOptions>, 94, 97, 0, {}},
        {"MiscOptions", &MiscOptions, FillOf<MiscSection, MiscOptions>, 130, 156, 0, {}},
    };
    return cases;
}

// The sections are shared objects, so each test starts from freshly initialised sections.
class ChunkFormats : public ::testing::Test {
protected:
    void SetUp() override { InitialiseAllSections(true); }
};

TEST_F(ChunkFormats, SizesAndWriteReadWritePerSectionAndVersion)
{
    // The first check confirms the case list covers every registered section, and the loop checks
    // that they are in the same order.
    ASSERT_EQ(Cases().size(), std::size_t(SectionCount));
    int order = 0;
    for (const SectionCase& c : Cases()) {
        EXPECT_EQ(SectionRegistry[order++], c.section) << c.name << " out of registry order";
        for (const Version& v : Versions) {
            SCOPED_TRACE(std::string(c.name) + " " + v.name);
            // The seed mixes the section's position with the version word, so each section and
            // version pair is filled with different bytes.
            c.fill(unsigned(order * 7 + v.word));
            const Bytes first = Write(*c.section, v.word);
            EXPECT_EQ(first.size(), v.word == StreamVersion1A ? c.size1A : c.size);
            // (A 1A save leaves zone groups 11 to 20 unsaved.)
            EXPECT_EQ(c.section->IsUnchanged(), !(c.section == &ZoneGroups && v.word == StreamVersion1A));

            // Reading the chunk just written must leave the section marked unchanged, including
            // for ZoneGroups in 1A.
            ASSERT_TRUE(Read(*c.section, first, v.word, RevisionCurrent));
            EXPECT_TRUE(c.section->IsUnchanged());
            const Bytes second = Write(*c.section, v.word);
            ASSERT_EQ(second.size(), first.size());

            // After a 1A read, the second write has zeros at the cleared positions. For
            // AccessGroups, chunk byte 249 is 249 % 129 = 120 into its record, which is in the
            // cleared set, so it is expected to be 0.
            Bytes expected = first;
            if (v.word == StreamVersion1A && c.record1A != 0)
                for (std::size_t i = 0; i < expected.size(); ++i)
                    if (c.clearedBy1ARead.count(i % c.record1A))
                        expected[i] = 0;
            EXPECT_TRUE(second == expected);
            // Each differing byte is reported separately, so a failure names the offset and both
            // values.
            for (std::size_t i = 0; i < second.size(); ++i)
                if (second[i] != expected[i])
                    ADD_FAILURE() << "byte " << i << ": " << int(second[i]) << " expected " << int(expected[i]);

            // The 1A clearing happens once only: reading the second chunk and writing it again
            // must give identical bytes.
            ASSERT_TRUE(Read(*c.section, second, v.word, RevisionCurrent));
            EXPECT_TRUE(Write(*c.section, v.word) == second);
        }
    }
}

TEST_F(ChunkFormats, WholeStreamRoundTripsEverySectionAndTheNotes)
{
    for (const Version& v : Versions) {
        SCOPED_TRACE(v.name);
        unsigned seed = 1;
        for (const SectionCase& c : Cases())
            c.fill(seed++);
        // The notes are written after the sections, one line at a time, each followed by CR LF.
        MiscOptions.Notes().SetLines({"Key safe at the back door", "", "Call before 9"});

        StreamWriter out;
        SaveAllSections(out, false, v.word);
        std::size_t expectedSize = 0;
        for (const SectionCase& c : Cases())
            expectedSize += v.word == StreamVersion1A ? c.size1A : c.size;
        // The notes add 25 + 2 bytes for the first line, 0 + 2 for the empty line and 13 + 2 for
        // "Call before 9", which is 44 bytes in all.
        EXPECT_EQ(out.size(), expectedSize + 27 + 2 + 15); // the lines with CR LF

        // Resetting first means the load alone must restore every section and the notes.
        InitialiseAllSections(true);
        StreamReader in(out.bytes());
        ASSERT_TRUE(LoadAllSections(in, v.word, RevisionCurrent));
        EXPECT_TRUE(AllSectionsUnchanged());
        EXPECT_EQ(MiscOptions.Notes().Lines(),
                  (std::vector<std::string>{"Key safe at the back door", "", "Call before 9"}));

        StreamWriter again;
        SaveAllSections(again, false, v.word);
        StreamReader in2(again.bytes());
        ASSERT_TRUE(LoadAllSections(in2, v.word, RevisionCurrent));
        StreamWriter third;
        SaveAllSections(third, false, v.word);
        EXPECT_TRUE(third.bytes() == again.bytes());
        // In 1A, the first save still holds the random bytes that the 1A read clears, so only the
        // later saves must match. For 1B and 1C, the first save must already match.
        if (v.word != StreamVersion1A) {
            EXPECT_TRUE(again.bytes() == out.bytes());
        }
    }
}

// Length bytes larger than their field are cut on reading: 250 becomes 100 for the name, and 40
// becomes 16 for the phone number.
TEST_F(ChunkFormats, DamagedTextLengthsAreCutToTheField)
{
    Bytes chunk = Write(PhoneNumbers, StreamVersion1C);
    chunk[0] = 250;        // name of entry 1
    chunk[101] = 40;       // its phone number
    ASSERT_TRUE(Read(PhoneNumbers, chunk, StreamVersion1C, RevisionCurrent));
    EXPECT_EQ(PhoneNumberRecordAt(PhoneNumbers, 0)->bytes[0], 100);
    EXPECT_EQ(PhoneNumberRecordAt(PhoneNumbers, 0)->bytes[101], 16);
}

// ---- data-version 1A forms -------------------------------------------------

TEST_F(ChunkFormats, AccessGroups1AClearPendantOptions3To7)
{
    // This builds twenty 129-byte 1A records. Bytes 117 to 119 keep their 1, bytes 120 to 124 are
    // cleared, and byte 125 is kept as read.
    Bytes chunk(20 * 129, 0);
    for (std::size_t off = 117; off < 125; ++off)
        chunk[off] = 1;
    chunk[125] = 0x0F;
    ASSERT_TRUE(Read(AccessGroups, chunk, StreamVersion1A, RevisionUnsigned));
    const AccessGroupRecord* g = AccessGroupRecordAt(AccessGroups, 0);
    for (std::size_t off = 117; off < 125; ++off)
        EXPECT_EQ(g->bytes[off], off < 120 ? 1 : 0) << off;
    EXPECT_EQ(g->bytes[125], 0x0F);
}

TEST_F(ChunkFormats, ZoneGroups1AKeepTheirOwnByte135AndLeaveGroups11To20)
{
    // These values are set before the read to show that it neither overwrites record byte 145 nor
    // touches group 13, which lies beyond the ten 1A groups.
    ZoneGroupRecordAt(ZoneGroups, 0)->setU8(145, 0x99);
    ZoneGroupRecordAt(ZoneGroups, 12)->name() = "Kept";
    // In 1A, byte 135 of the chunk lands at record byte 144. Record bytes 135 to 143 come out as 0
    // even though the chunk holds 1 at 136 to 145.
    Bytes chunk(10 * 146, 0);
    chunk[0] = 3;
    std::memcpy(&chunk[1], "Gar", 3);
    chunk[101] = 45;  // entry delay
    chunk[134] = 2;   // report from area B
    chunk[135] = 1;   // options C bit 7 in the 1A layout
    for (std::size_t off = 136; off < 146; ++off)
        chunk[off] = 1;
    ASSERT_TRUE(Read(ZoneGroups, chunk, StreamVersion1A, RevisionUnsigned));

    const ZoneGroupRecord* z = ZoneGroupRecordAt(ZoneGroups, 0);
    EXPECT_EQ(z->name().str(), "Gar");
    EXPECT_EQ(z->u16(101), 45);
    EXPECT_EQ(z->u8(134), 2);
    EXPECT_EQ(z->u8(144), 1);
    for (std::size_t off = 135; off < 144; ++off)
        EXPECT_EQ(z->u8(off), 0) << off;
    EXPECT_EQ(z->u8(145), 0x99);
    EXPECT_EQ(ZoneGroupRecordAt(ZoneGroups, 12)->name().str(), "Kept");

    // Written back, options C bit 7 goes to byte 135 again.
    const Bytes back = Write(ZoneGroups, StreamVersion1A);
    EXPECT_EQ(back[135], 1);
    EXPECT_EQ(back[144], 1);
}

TEST_F(ChunkFormats, Areas1AExchangeBytes247And248)
{
    // This builds four 294-byte records. Bytes 247 and 248 swap places between the 1A layout and
    // the record, so a 1A write swaps them back and reproduces the chunk, while the 1C write keeps
    // the record's byte 248.
    Bytes chunk(4 * 294, 0);
    chunk[247] = 1;          // area A: cannot arm if a supervised device failed, 1A place
    chunk[294 + 248] = 1;    // area B: the spare flag, 1A place
    ASSERT_TRUE(Read(Areas, chunk, StreamVersion1A, RevisionUnsigned));
    EXPECT_EQ(AreaRecordAt(Areas, 0)->u8(248), 1);
    EXPECT_EQ(AreaRecordAt(Areas, 0)->u8(247), 0);
    EXPECT_EQ(AreaRecordAt(Areas, 1)->u8(247), 1);
    EXPECT_EQ(AreaRecordAt(Areas, 1)->u8(248), 0);
    EXPECT_TRUE(Write(Areas, StreamVersion1A) == chunk);
    EXPECT_EQ(Write(Areas, StreamVersion1C)[248], 1);
}

TEST_F(ChunkFormats, Keypads1AAreWrittenFieldByField)
{
    // Assigning a shorter name leaves the old text's bytes after it in the record. The 1A write
    // emits only the length and "Hall" and zeros the rest up to byte 101, copies bytes 101 to 132,
    // and writes zeros at 133 to 137.
    KeypadRecord* k = KeypadRecordAt(Keypads, 0);
    k->name() = "Front door keypad";
    k->name() = "Hall";    // leaves "door keypad" bytes after the text
    k->fill(133, 5, 0xAB); // not used
    const Bytes chunk = Write(Keypads, StreamVersion1A);
    ASSERT_EQ(chunk.size(), 1104u);
    EXPECT_EQ(chunk[0], 4);
    EXPECT_EQ(0, std::memcmp(&chunk[1], "Hall", 4));
    for (std::size_t off = 5; off < 101; ++off)
        EXPECT_EQ(chunk[off], 0) << off;
    EXPECT_EQ(0, std::memcmp(&chunk[101], k->bytes + 101, 32));
    for (std::size_t off = 133; off < 138; ++off)
        EXPECT_EQ(chunk[off], 0) << off;
    // The 1C chunk is the record as it stands.
    EXPECT_EQ(Write(Keypads, StreamVersion1C)[133], 0xAB);
}

TEST_F(ChunkFormats, Dialler1ALacksTheThreeNewestScenes)
{
    // The tail bytes 87 to 96 are preset so the test can show that the 1A read leaves them alone.
    DiallerRecordOf(DiallerOptions)->fill(87, 10, 0x5E);
    // This is a 94-byte 1A chunk. Record bytes 41 to 43 are cleared, and 1A bytes 41 to 83 move up
    // three places to 44 to 86. Writing 1A again must give the chunk back exactly.
    Bytes chunk(94, 0);
    for (std::size_t i = 0; i < 84; ++i)
        chunk[i] = static_cast<std::uint8_t>(i + 1);
    ASSERT_TRUE(Read(DiallerOptions, chunk, StreamVersion1A, RevisionUnsigned));
    const DiallerRecord* d = DiallerRecordOf(DiallerOptions);
    EXPECT_EQ(d->u8(0), 1);
    EXPECT_EQ(d->u8(40), 41);
    EXPECT_EQ(d->u8(41), 0);
    EXPECT_EQ(d->u8(42), 0);
    EXPECT_EQ(d->u8(43), 0);
    EXPECT_EQ(d->u8(44), 42); // 1A byte 41
    EXPECT_EQ(d->u8(86), 84); // 1A byte 83
    EXPECT_EQ(d->u8(87), 0x5E);
    EXPECT_EQ(d->u8(96), 0x5E);
    EXPECT_TRUE(Write(DiallerOptions, StreamVersion1A) == chunk);
}

TEST_F(ChunkFormats, Misc1AKeepsTheClockCopyAndClearsTheNewerFields)
{
    // Record bytes 120 to 155 are preset to 0x6C. After the 1A read, byte 119 comes from the
    // chunk, bytes 120 to 129 and 144 to 155 are cleared, and only 130 to 143 keep the preset.
    MiscRecord* m = MiscRecordOf(MiscOptions);
    m->fill(120, 36, 0x6C);
    Bytes chunk(130, 0);
    for (std::size_t i = 0; i < 130; ++i)
        chunk[i] = static_cast<std::uint8_t>(i + 1);
    chunk[17] = 5; // a text length the field can hold
    ASSERT_TRUE(Read(MiscOptions, chunk, StreamVersion1A, RevisionUnsigned));
    EXPECT_EQ(m->u8(119), 120);
    for (std::size_t off = 120; off < 130; ++off)
        EXPECT_EQ(m->u8(off), 0) << off;
    for (std::size_t off = 130; off < 144; ++off)
        EXPECT_EQ(m->u8(off), 0x6C) << off;
    for (std::size_t off = 144; off < 156; ++off)
        EXPECT_EQ(m->u8(off), 0) << off;
    const Bytes back = Write(MiscOptions, StreamVersion1A);
    EXPECT_EQ(0, std::memcmp(back.data(), chunk.data(), 120));
    for (std::size_t i = 120; i < 130; ++i)
        EXPECT_EQ(back[i], 0) << i;
}

// ---- compact revision-1 forms ---------------------------------------------

TEST_F(ChunkFormats, CompactUsers)
{
    // The compact user record is 50 bytes: a name length at 0, 32 name bytes, a code length at 33,
    // the code from 34, and ten bytes from 40 that go to record bytes 108 to 117. Record byte 33
    // is beyond what the compact name can reach, so it keeps 0x2E.
    UserRecordAt(Users, 0)->fill(33, 68, 0x2E); // name bytes the compact record does not carry
    Bytes chunk(101 * 50, 0);
    std::uint8_t* c = chunk.data();
    c[0] = 32;
    std::memcpy(c + 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 32);
    c[33] = 4;
    std::memcpy(c + 34, "1234", 4);
    const std::uint8_t tail[10] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x0A, 7, 1, 0x44, 0x64};
    std::memcpy(c + 40, tail, 10);
    chunk[50] = 60; // user 2: a damaged name length
    chunk[100] = 3; // user 3: a short name followed by bytes that are not its text
    std::memcpy(c + 101, "BOBxxxxx", 8);
    // User 3's name bytes are reset on each pass, so the check that bytes after "BOB" are kept
    // does not depend on the earlier pass.
    for (std::uint16_t v : {StreamVersion1B, StreamVersion1C}) {
        UserRecordAt(Users, 2)->fill(1, 32, 0x2E);
        ASSERT_TRUE(Read(Users, chunk, v, RevisionCompact));
        const UserRecord* u = UserRecordAt(Users, 0);
        EXPECT_EQ(u->name().str(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
        EXPECT_EQ(u->bytes[33], 0x2E);
        EXPECT_EQ(u->accessCode().str(), "1234");
        EXPECT_EQ(0, std::memcmp(u->bytes + 108, tail, 10));
        EXPECT_EQ(UserRecordAt(Users, 1)->name().size(), 32u);
        const UserRecord* bob = UserRecordAt(Users, 2);
        EXPECT_EQ(bob->name().str(), "BOB");
        EXPECT_EQ(bob->bytes[4], 0x2E) << "the bytes after the name keep what they held";
    }
    // The same bytes as a 1A chunk are too short for 101 full records.
    EXPECT_FALSE(Read(Users, chunk, StreamVersion1A, RevisionCompact));
}

TEST_F(ChunkFormats, CompactAccessGroups)
{
    // In this 122-byte compact record, byte 117 is a bit mask spread into flag bytes 117 to 124,
    // with bit 0 first. So 0xA5 (bits 0, 2, 5 and 7) gives 1,0,1,0,0,1,0,1. Compact bytes 118 to
    // 121 go to record bytes 125 to 128.
    Bytes chunk(20 * 122, 0);
    chunk[0] = 2;
    chunk[1] = 'G';
    chunk[2] = '1';
    chunk[101] = 1;
    chunk[116] = 1;
    chunk[117] = 0xA5; // pendant options 0, 2, 5, 7
    const std::uint8_t tail[4] = {0x03, 21, 0x81, 0x42};
    std::memcpy(&chunk[118], tail, 4);
    ASSERT_TRUE(Read(AccessGroups, chunk, StreamVersion1C, RevisionCompact));
    const AccessGroupRecord* g = AccessGroupRecordAt(AccessGroups, 0);
    EXPECT_EQ(g->name().str(), "G1");
    EXPECT_EQ(g->u8(101), 1);
    EXPECT_EQ(g->u8(105), 0);
    EXPECT_EQ(g->u8(116), 1);
    const std::uint8_t flags[8] = {1, 0, 1, 0, 0, 1, 0, 1};
    EXPECT_EQ(0, std::memcmp(g->bytes + 117, flags, 8));
    EXPECT_EQ(0, std::memcmp(g->bytes + 125, tail, 4));
}

TEST_F(ChunkFormats, CompactZoneGroups)
{
    // Compact bytes 103 to 106 are bit masks expanded into flag bytes. For example, 0x81 at 103
    // sets 103 and 110, 0x81 at 104 sets 111 and 118, and 0x8F at 105 sets 119 to 122 and 144.
    // Byte 106 spreads over flags 136 to 143.
    struct Case {
        std::size_t compact;
        std::uint8_t value;
        std::set<std::size_t> flagsOn; // every flag at 103 to 122 and 136 to 144 other than these is 0
    };
    const Case cases[] = {
        {106, 0x04, {142}},                       // zone has tamper only
        {106, 0x40, {138}},                       // normally closed
        {106, 0x81, {136, 143}},
        {105, 0x8F, {119, 120, 121, 122, 144}},   // bits 4 to 6 ignored
        {105, 0x70, {}},
        {103, 0x81, {103, 110}},
        {104, 0x81, {111, 118}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "byte " << k.compact << " = " << int(k.value));
        Bytes chunk(20 * 129, 0);
        chunk[k.compact] = k.value;
        ASSERT_TRUE(Read(ZoneGroups, chunk, StreamVersion1B, RevisionCompact));
        const ZoneGroupRecord* z = ZoneGroupRecordAt(ZoneGroups, 0);
        for (std::size_t off = 103; off <= 144; ++off) {
            // Record bytes 123 to 135 are not flags, so they are left out of this check.
            if ((off > 122 && off < 136))
                continue;
            EXPECT_EQ(z->u8(off), k.flagsOn.count(off) ? 1 : 0) << off;
        }
    }

    // Compact bytes 107 to 119 land at record bytes 123 to 135, each 16 further on. Compact byte
    // 120 is unused, and record byte 145 keeps its preset value.
    Bytes chunk(20 * 129, 0);
    chunk[101] = 30;
    for (std::size_t i = 107; i <= 119; ++i)
        chunk[i] = static_cast<std::uint8_t>(i);
    chunk[120] = 0xEE; // not used
    ZoneGroupRecordAt(ZoneGroups, 0)->setU8(145, 0x31);
    ASSERT_TRUE(Read(ZoneGroups, chunk, StreamVersion1C, RevisionCompact));
    const ZoneGroupRecord* z = ZoneGroupRecordAt(ZoneGroups, 0);
    EXPECT_EQ(z->u16(101), 30);
    for (std::size_t off = 123; off <= 135; ++off)
        EXPECT_EQ(z->u8(off), off - 16) << off;
    EXPECT_EQ(z->u8(145), 0x31);
}

TEST_F(ChunkFormats, CompactAreas)
{
    // Compact byte 241 is a bit mask over flags 241 to 248: 0x01 sets 241, 0x20 sets 246, 0x40
    // sets 248 and 0x80 sets 247, and every other flag comes out 0.
    for (const auto& [bits, on] : {std::pair<std::uint8_t, std::size_t>{0x40, 248}, {0x80, 247}, {0x01, 241},
                                   {0x20, 246}}) {
        Bytes chunk(4 * 266, 0);
        chunk[241] = bits;
        ASSERT_TRUE(Read(Areas, chunk, StreamVersion1C, RevisionCompact));
        for (std::size_t off = 241; off <= 248; ++off)
            EXPECT_EQ(AreaRecordAt(Areas, 0)->u8(off), off == on ? 1 : 0) << int(bits) << " " << off;
    }

    // This uses a 266-byte compact record. 0x81 at 242 sets 249 and 256, 0x02 at 243 sets 258, and
    // 0x40 at 244 sets 271. Bytes 245 to 265 move to 273 to 293, which is 28 further on.
    Bytes chunk(4 * 266, 0);
    chunk[101] = 'Q';
    chunk[102] = 90;
    chunk[237] = 1;   // output 8, flag 15
    chunk[240] = 0x0C;
    chunk[242] = 0x81;
    chunk[243] = 0x02;
    chunk[244] = 0x40;
    for (std::size_t i = 245; i < 266; ++i)
        chunk[i] = static_cast<std::uint8_t>(i);
    ASSERT_TRUE(Read(Areas, chunk, StreamVersion1B, RevisionCompact));
    const AreaRecord* a = AreaRecordAt(Areas, 0);
    EXPECT_EQ(a->u8(101), 'Q');
    EXPECT_EQ(a->u16(102), 90);
    EXPECT_EQ(a->u8(237), 1);
    EXPECT_EQ(a->u8(240), 0x0C);
    EXPECT_EQ(a->u8(249), 1);
    EXPECT_EQ(a->u8(256), 1);
    EXPECT_EQ(a->u8(258), 1);
    EXPECT_EQ(a->u8(271), 1);
    EXPECT_EQ(a->u8(265), 0);
    for (std::size_t off = 273; off < 294; ++off)
        EXPECT_EQ(a->u8(off), static_cast<std::uint8_t>(off - 28)) << off;
}

TEST_F(ChunkFormats, CompactOutputsLeaveNothingOfTheFormerRecord)
{
    // Every byte is preset to 0xEE, yet the expected record is all zeros apart from the decoded
    // bytes, so the compact read fills all 143 bytes of each of the eight records.
    for (auto& r : Outputs.Current())
        r.fill(0, 143, 0xEE);
    Bytes chunk(8 * 122, 0);
    chunk[101] = 0x58;
    chunk[102] = 0x02;  // reset time 600
    chunk[107] = 0x02;  // flash
    chunk[108] = 0x01;  // keypad panic
    chunk[109] = 0x80;  // smoke reset
    chunk[110] = 0x05;  // time-zone mask
    chunk[121] = 0x09;  // last byte, offset 142
    ASSERT_TRUE(Read(Outputs, chunk, StreamVersion1C, RevisionCompact));
    const OutputRecord* o = OutputRecordAt(Outputs, 0);
    // The bits traced here: bit 1 of byte 107 gives 108, bit 0 of byte 108 gives 115, and bit 7 of
    // byte 109 gives 130. Bytes 110 to 121 move up 21 places, to 131 to 142.
    Bytes expected(143, 0);
    expected[101] = 0x58;
    expected[102] = 0x02;
    expected[108] = 1;
    expected[115] = 1;
    expected[130] = 1;
    expected[131] = 0x05;
    expected[142] = 0x09;
    EXPECT_EQ(0, std::memcmp(o->bytes, expected.data(), 143));
    EXPECT_EQ(OutputRecordAt(Outputs, 7)->u8(50), 0);
}

TEST_F(ChunkFormats, CompactDiallerKeepsItsUnusedTail)
{
    // Under the compact revision the record keeps its tail from byte 87 onward, while the current
    // revision takes those bytes from the 97-byte chunk.
    DiallerRecordOf(DiallerOptions)->fill(87, 10, 0x5E);
    Bytes chunk(97, 0x11);
    chunk[0] = 3;
    ASSERT_TRUE(Read(DiallerOptions, chunk, StreamVersion1B, RevisionCompact));
    EXPECT_EQ(DiallerRecordOf(DiallerOptions)->u8(86), 0x11);
    EXPECT_EQ(DiallerRecordOf(DiallerOptions)->u8(87), 0x5E);
    ASSERT_TRUE(Read(DiallerOptions, chunk, StreamVersion1B, RevisionCurrent));
    EXPECT_EQ(DiallerRecordOf(DiallerOptions)->u8(87), 0x11);
}

TEST_F(ChunkFormats, CompactMisc)
{
    // This uses a 135-byte compact record followed by notes as CR LF lines. Byte 34 (0x05) sets
    // flags 34 and 36, bit 7 of byte 35 sets 49, and bit 0 of byte 36 sets 144. Compact bytes 117
    // to 130 go to 130 to 143, and bytes 131 and 134 go to 152 and 155.
    Bytes chunk(135, 0);
    chunk[0] = 2;
    chunk[1] = 'H';
    chunk[2] = 'i';
    chunk[34] = 0x05;   // system options at 34 and 36
    chunk[35] = 0x80;   // offset 49
    chunk[36] = 0x01;   // call-back only, offset 144
    chunk[37] = 1;      // button A, area A (offset 50)
    chunk[98] = 0x4D;   // offset 111
    chunk[99] = 7;      // zone scan sensitivity
    chunk[100] = 33;    // heartbeat
    chunk[101] = 5;     // duress digit
    chunk[102] = 90;    // two-trigger time
    chunk[107] = 44;    // offset 119
    chunk[108] = 2;     // expander board
    chunk[116] = 0xF2;  // offset 129
    for (std::size_t i = 117; i < 131; ++i)
        chunk[i] = static_cast<std::uint8_t>(0xA0 + i - 117);
    chunk[131] = 0x71;
    chunk[134] = 0x74;
    const std::string notes = "Line one\r\nLine two\r\n";
    chunk.insert(chunk.end(), notes.begin(), notes.end());

    ASSERT_TRUE(Read(MiscOptions, chunk, StreamVersion1C, RevisionCompact));
    const MiscRecord* m = MiscRecordOf(MiscOptions);
    EXPECT_EQ(m->text1().str(), "Hi");
    for (std::size_t off = 34; off < 50; ++off)
        EXPECT_EQ(m->u8(off), (off == 34 || off == 36 || off == 49) ? 1 : 0) << off;
    EXPECT_EQ(m->u8(144), 1);
    EXPECT_EQ(m->u8(145), 0);
    EXPECT_EQ(m->u8(50), 1);
    EXPECT_EQ(m->u8(111), 0x4D);
    EXPECT_EQ(m->u8(112), 7);
    EXPECT_EQ(m->u8(120), 33);
    EXPECT_EQ(m->u8(113), 5);
    EXPECT_EQ(m->u16(114), 90);
    EXPECT_EQ(m->u8(119), 44);
    EXPECT_EQ(m->u8(121), 2);
    EXPECT_EQ(m->u8(129), 0xF2);
    EXPECT_EQ(m->u8(130), 0xA0);
    EXPECT_EQ(m->u8(143), 0xAD);
    EXPECT_EQ(m->u8(152), 0x71);
    EXPECT_EQ(m->u8(155), 0x74);
    EXPECT_EQ(MiscOptions.Notes().Lines(), (std::vector<std::string>{"Line one", "Line two"}));
}

// Revision 1 changes the layout only for 1B and 1C streams. A full 1C Areas chunk read as compact
// fails, because its 1176 bytes are not four 266-byte records.
TEST_F(ChunkFormats, CompactFormsOnlyFor1BAnd1CRevision1)
{
    // A 1A stream ignores the revision; a revision-0 1C stream uses the current layouts.
    const Bytes current = Write(Areas, StreamVersion1C);
    EXPECT_TRUE(Read(Areas, current, StreamVersion1C, RevisionUnsigned));
    const Bytes oneA = Write(Areas, StreamVersion1A);
    EXPECT_TRUE(Read(Areas, oneA, StreamVersion1A, RevisionCompact));
    EXPECT_FALSE(Read(Areas, current, StreamVersion1C, RevisionCompact)); // 1176 bytes, not 4 x 266
}

} // namespace
