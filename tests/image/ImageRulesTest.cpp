// The rules of the field maps that are more than a byte in a place.
#include "ImageTestSupport.h"

#include "image/Crc16.h"

#include <map>
#include <string>
#include <vector>

namespace {

using K = RecordKind;
// Image offsets: the eight access-code bytes land at B1 in 1B and 1C and at B1a in 1A; B2 starts
// the six-byte installer code, followed by one 8-byte entry per user (1A puts that table at 1251).
constexpr int B1 = 681, B1a = 508;
constexpr int B2 = 1437;

// Writes a length-prefixed text as the records hold it: the count in byte 0 and the characters
// from byte 1, with no terminator, so bytes after the text keep their old values.
void setText(std::uint8_t* field, const std::string& s)
{
    field[0] = static_cast<std::uint8_t>(s.size());
    std::copy(s.begin(), s.end(), field + 1);
}

std::string text(const std::uint8_t* field)
{
    // A cleared field, with 0 in byte 0, reads back as an empty string.
    return std::string(reinterpret_cast<const char*>(field + 1), field[0]);
}

// Every section but the zones (compared apart), as "name" -> bytes.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> sectionBytes()
{
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> all;
    // The size comes from sizeof of the whole Current() array, so every record of the section is
    // copied.
    const auto add = [&all](const char* name, const auto& s) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(s.Current().data());
        all.emplace_back(name, std::vector<std::uint8_t>(p, p + sizeof(s.Current())));
    };
    // The order matters: differences() pairs sections by position, and the defaults test reaches
    // the dialler as entry 9.
    add("user", Users), add("access group", AccessGroups), add("zone group", ZoneGroups), add("area", Areas);
    add("output", Outputs), add("keypad", Keypads), add("time zone", TimeZones), add("phone", PhoneNumbers);
    add("scenario", Scenarios), add("dialler", DiallerOptions), add("misc", MiscOptions);
    return all;
}

// "section record+offset" of every byte that differs.
std::vector<std::string> differences(const decltype(sectionBytes())& a, const decltype(sectionBytes())& b)
{
    // Record sizes split a flat byte index into record and offset; byte 300 of the areas reads as
    // "area 1+6". A name missing here makes at() throw.
    const std::map<std::string, int> sizes = {{"user", 118}, {"access group", 129}, {"zone group", 146},
                                              {"area", 294}, {"output", 143}, {"keypad", 138},
                                              {"time zone", 117}, {"phone", 127}, {"scenario", 119},
                                              {"dialler", 97}, {"misc", 156}};
    std::vector<std::string> out;
    // Walks a's sections and lengths and indexes b the same way, so both lists must come from
    // sectionBytes().
    for (std::size_t s = 0; s < a.size(); ++s)
        for (std::size_t i = 0; i < a[s].second.size(); ++i)
            if (a[s].second[i] != b[s].second[i]) {
                const int size = sizes.at(a[s].first);
                out.push_back(a[s].first + " " + std::to_string(i / size) + "+" + std::to_string(i % size));
            }
    return out;
}

class ImageRules : public ImageFixture {
protected:
    // Points into the current panel's packed image, so ReplaceCurrentPanel must have run first.
    std::uint8_t* image(int offset) { return CurrentPanel->panelImage + offset; }
    std::vector<std::uint8_t> imageBytes(int offset, int n) { return {image(offset), image(offset) + n}; }
};

} // namespace

TEST_F(ImageRules, UserTypesIn1CFirstTwentyOneUsersAreAlwaysKeypadUsers)
{
    ReplaceCurrentPanel(0x1C);
    // Each user gets both a PIN at 101 and radio bytes at 108, so the packed entry shows which of
    // the two its type selects.
    for (int i : {5, 30, 40}) {
        setText(rec(K::User, i) + 101, "1234");
        std::fill_n(rec(K::User, i) + 108, 6, 0xAB);
    }
    rec(K::User, 5)[115] = 1;
    rec(K::User, 30)[115] = 1;
    rec(K::User, 40)[115] = 2;
    CurrentPanel->Pack();
    // Six installer-code bytes, then eight bytes per user with the type at +1 and the code at +2
    // to +7; entry(5) is 1437 + 6 + 40 = 1483.
    const auto entry = [](int i) { return B2 + 6 + 8 * i; };
    EXPECT_EQ(*image(entry(5) + 1), 0);
    // User 5 packs as type 0 with its PIN, one digit per byte padded with 0xFF, although its
    // record says type 1.
    EXPECT_EQ(imageBytes(entry(5) + 2, 6), (std::vector<std::uint8_t>{1, 2, 3, 4, 0xFF, 0xFF}));
    EXPECT_EQ(rec(K::User, 5)[115], 1) << "packing leaves the record's type alone";
    EXPECT_EQ(*image(entry(30) + 1), 1);
    EXPECT_EQ(imageBytes(entry(30) + 2, 6), std::vector<std::uint8_t>(6, 0xAB));
    // Type 2 packs as 0 in 1C.
    EXPECT_EQ(*image(entry(40) + 1), 0);

    CurrentPanel->Unpack();
    EXPECT_EQ(rec(K::User, 5)[115], 0);
    EXPECT_EQ(text(rec(K::User, 5) + 101), "1234");
    EXPECT_EQ(rec(K::User, 30)[115], 1);
    EXPECT_EQ(text(rec(K::User, 30) + 101), "") << "a radio user has no PIN";
    EXPECT_EQ(rec(K::User, 40)[115], 0);
}

TEST_F(ImageRules, UserTypesIn1AAnd1BTravelAsTheyAre)
{
    for (std::uint8_t version : {0x1A, 0x1B}) {
        clearSections();
        ReplaceCurrentPanel(version);
        std::uint8_t* u = rec(K::User, 3);
        setText(u + 101, "99");
        u[115] = 2;
        const std::uint8_t radio[6] = {1, 2, 3, 4, 5, 6};
        std::copy(radio, radio + 6, u + 108);
        CurrentPanel->Pack();
        // User 3's type byte: 1251 + 6 + 24 + 1 = 1282 in 1A, 1437 + 6 + 24 + 1 = 1468 in 1B.
        EXPECT_EQ(*image((version == 0x1A ? 1251 : B2) + 6 + 8 * 3 + 1), 2);
        EXPECT_EQ(imageBytes((version == 0x1A ? 1251 : B2) + 6 + 8 * 3 + 2, 6), std::vector<std::uint8_t>(radio, radio + 6));
        // Clearing the radio bytes in the record first shows that Unpack restores them from the
        // image.
        std::fill_n(u + 108, 6, 0);
        CurrentPanel->Unpack();
        EXPECT_EQ(u[115], 2);
        EXPECT_EQ(text(u + 101), "");
        EXPECT_EQ(std::vector<std::uint8_t>(u + 108, u + 114), std::vector<std::uint8_t>(radio, radio + 6));
    }
}

TEST_F(ImageRules, PinWithANonDigitKeepsLaterDigitsButUnpacksShort)
{
    ReplaceCurrentPanel(0x1B);
    setText(rec(K::User, 0) + 101, "12A456");
    CurrentPanel->Pack();
    // User 0's code bytes: the non-digit packs as 0xFF and the digits after it are still packed.
    EXPECT_EQ(imageBytes(B2 + 8, 6), (std::vector<std::uint8_t>{1, 2, 0xFF, 4, 5, 6}));
    CurrentPanel->Unpack();
    // Unpacking stops at the first 0xFF, so the PIN comes back as "12".
    EXPECT_EQ(text(rec(K::User, 0) + 101), "12");
    EXPECT_EQ(imageBytes(B2, 6), std::vector<std::uint8_t>(6, 0xFF)) << "empty installer code";
}

TEST_F(ImageRules, ReportAreaZeroUnpacksAsAreaA)
{
    ReplaceCurrentPanel(0x1C);
    CurrentPanel->Pack();
    CurrentPanel->Unpack();
    // Cleared records hold report area 0 at offset 134; after a round trip all twenty zone groups
    // hold 1.
    for (int g = 0; g < 20; ++g)
        EXPECT_EQ(rec(K::ZoneGroup, g)[134], 1) << g;
    CurrentPanel->Pack();
    EXPECT_EQ(*image(276 + 13), 1);
}

TEST_F(ImageRules, ExpanderBoardsIn1CFollowTheHighestHardWiredZone)
{
    const struct {
        const char* what;
        int zone;  // 1-based zone given a group number, 0 = none
        int group; // that number
        std::uint8_t expected;
    } cases[] = {
        {"hard-wired zone 32", 32, 2, 1},
        {"hard-wired zone 33", 33, 2, 3},
        {"no zone in a hard-wired group keeps the record", 0, 0, 7},
        {"zone in a group without the flag", 40, 3, 7},
        {"group number outside the groups", 50, 200, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearSections();
        ReplaceCurrentPanel(0x1C);
        // Offset 136 of a zone group is its hard-wired flag and offset 118 of a zone its 1-based
        // group number; the 7 shows where Pack leaves the value as it was.
        rec(K::ZoneGroup, 1)[136] = 1; // group 2 hard-wired
        rec(K::Misc, 0)[121] = 7;
        if (c.zone)
            rec(K::Zone, c.zone - 1)[118] = static_cast<std::uint8_t>(c.group);
        CurrentPanel->Pack();
        // Pack rewrites the misc record's byte 121 as well as image byte 680, so both must agree.
        EXPECT_EQ(rec(K::Misc, 0)[121], c.expected);
        EXPECT_EQ(*image(680), c.expected);
    }
}

TEST_F(ImageRules, ZoneGroupsBeyondTenKeepTheirValuesIn1A)
{
    ReplaceCurrentPanel(0x1A);
    // 1A has room for ten zone groups; groups 10 to 19 get 0x5A over bytes 101 to 145 to show a
    // round trip leaves them untouched.
    for (int g = 10; g < 20; ++g)
        std::fill_n(rec(K::ZoneGroup, g) + 101, 45, 0x5A);
    CurrentPanel->Pack();
    CurrentPanel->Unpack();
    for (int g = 10; g < 20; ++g)
        EXPECT_EQ(std::vector<std::uint8_t>(rec(K::ZoneGroup, g) + 101, rec(K::ZoneGroup, g) + 146),
                  std::vector<std::uint8_t>(45, 0x5A));
}

TEST_F(ImageRules, AccessCodeComesFromThePanelIdentityAndGoesBackFrom1BAnd1C)
{
    const AccessCodeBytes code{1, 2, 3, 4, 5, 6, 7, 8};
    for (std::uint8_t version : {0x1A, 0x1B, 0x1C}) {
        accessCode = code;
        ReplaceCurrentPanel(version);
        const int at = version == 0x1A ? B1a : B1;
        CurrentPanel->Pack();
        EXPECT_EQ(imageBytes(at, 8), std::vector<std::uint8_t>(code.begin(), code.end()));
        // With the image byte changed and the held code wiped, only 1B and 1C copy the image's
        // code back on Unpack; 1A leaves 0xFF.
        image(at)[0] = 9;
        accessCode.fill(0xFF);
        CurrentPanel->Unpack();
        EXPECT_EQ(accessCode[0], version == 0x1A ? 0xFF : 9) << std::hex << int(version);
    }
}

TEST_F(ImageRules, ClockRecordMirrorOf1BAnd1C)
{
    // Fourteen clock bytes live at offset 130 of the misc record.
    std::uint8_t* clock = rec(K::Misc, 0) + 130;
    for (int i = 0; i < 14; ++i)
        clock[i] = static_cast<std::uint8_t>(0x40 + i);

    ReplaceCurrentPanel(0x1B);
    CurrentPanel->Pack();
    EXPECT_EQ(panelClock[0], 0x40);
    EXPECT_EQ(panelClock[13], 0x4D);
    panelClock.fill(0x22);
    // In 1B Unpack copies all fourteen bytes back from the panel clock.
    CurrentPanel->Unpack();
    EXPECT_EQ(std::vector<std::uint8_t>(clock, clock + 14), std::vector<std::uint8_t>(14, 0x22));

    ReplaceCurrentPanel(0x1C);
    for (int i = 0; i < 14; ++i)
        clock[i] = static_cast<std::uint8_t>(0x40 + i);
    CurrentPanel->Pack();
    panelClock.fill(0x33);
    std::fill_n(clock, 14, 0);
    // In 1C Unpack restores only bytes 7 to 13, from the packed image rather than the panel clock.
    CurrentPanel->Unpack();
    EXPECT_EQ(std::vector<std::uint8_t>(clock, clock + 7), std::vector<std::uint8_t>(7, 0)) << "bytes 0-6 stay";
    EXPECT_EQ(clock[7], 0x47);
    EXPECT_EQ(clock[13], 0x4D);
    EXPECT_EQ(panelClock[0], 0x33) << "1C leaves PanelClock alone";
}

TEST_F(ImageRules, FactoryDefaultsPackIntoEveryVersionAndRoundTrip)
{
    for (std::uint8_t version : {0x1A, 0x1B, 0x1C}) {
        SCOPED_TRACE(int(version));
        InitialiseAllSections(true);
        ReplaceCurrentPanel(version);
        CurrentPanel->Pack();
        const ImageLayout& layout = CurrentPanel->layout();
        // Each block's stored checksum must be the CRC-16 of that block's bytes as laid out for
        // this version.
        for (int i = 0; i < BlockCount; ++i)
            EXPECT_EQ(PcBlockCrc[i], CalcCrc16(CurrentPanel->panelImage + layout.blocks[i].offset,
                                               static_cast<std::size_t>(layout.blocks[i].size)));
        if (version != 0x1A) {
            // Bytes 1435 and 1436, just before the installer code at B2, pack as zero in 1B and
            // 1C.
            EXPECT_EQ(*image(B1 + 754), 0);
            EXPECT_EQ(*image(B1 + 755), 0);
        }

        // Unpacking what was packed gives the same records, but for the codes
        // whose low digit is a program digit 0: the panel has no digit for it
        // and it comes back as 0xA (by design). Among the defaults these are
        // the codes of every tenth zone and the dialler's fire code 0x90.
        std::vector<std::uint8_t> zoneBefore(Zones.Current()[0].bytes, Zones.Current()[0].bytes + sizeof(Zones.Current()));
        // Zone records hold four codes at 125 to 128; a code such as 0x30 would be expected back
        // as 0x3A.
        for (std::size_t i = 0; i < zoneBefore.size(); i += ZoneRecord::Size)
            for (int c = 125; c <= 128; ++c) {
                std::uint8_t& code = zoneBefore[i + c];
                if ((code & 0xF) == 0)
                    code |= 0xA;
            }
        auto before = sectionBytes();
        before[9].second[76] = 0x9A; // dialler fire code
        CurrentPanel->Unpack();
        // An empty list means no other byte differs; a stray byte would be named like "misc
        // 0+121".
        EXPECT_EQ(differences(before, sectionBytes()), std::vector<std::string>{});
        EXPECT_EQ(std::vector<std::uint8_t>(Zones.Current()[0].bytes, Zones.Current()[0].bytes + sizeof(Zones.Current())),
                  zoneBefore);
    }
}
