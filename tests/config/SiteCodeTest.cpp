/*
 * Checks the site-code conversions between typed text, the panel's in-memory nibbles and the file
 * bytes, the key and text filters used while entering a code, and the panel-compatibility checks
 * that decide whether a configuration may be written. Each table of cases is run through a
 * conversion and its inverse, so both directions are checked against the same data. The bytes
 * helper starts from noSiteCode and overwrites only the leading positions, so the remaining
 * positions hold the same value the converters leave after the last character.
 */
#include "config/files/PanelCompatibility.h"
#include "config/files/SiteCode.h"

#include <gtest/gtest.h>

using namespace files;

namespace {
// Each value is cast to uint8_t, so only its low eight bits are stored.
SiteCodeBytes bytes(std::initializer_list<int> leading)
{
    SiteCodeBytes b = noSiteCode();
    std::size_t i = 0;
    for (int v : leading)
        b[i++] = std::uint8_t(v);
    return b;
}
} // namespace

TEST(SiteCode, FieldMemoryAndFileFormsAgree)
{
    struct Case {
        const char* text;
        SiteCodeBytes memory; // panel nibbles
        SiteCodeBytes file;   // character - 0x30
    };
    // Digits are the same in both forms, but letters differ: in memory B and C are swapped (B is
    // 0x0C, C is 0x0B), while the file form is the character minus 0x30, so 'B' (0x42) becomes
    // 0x12 and 'D' (0x44) becomes 0x14.
    const Case cases[] = {
        {"", noSiteCode(), noSiteCode()},
        {"1234", bytes({1, 2, 3, 4}), bytes({1, 2, 3, 4})},
        {"90BC", bytes({9, 0, 0x0C, 0x0B}), bytes({9, 0, 0x12, 0x13})},
        {"DEF", bytes({0x0A, 0x0D, 0x0E}), bytes({0x14, 0x15, 0x16})},
        {"12345678", bytes({1, 2, 3, 4, 5, 6, 7, 8}), bytes({1, 2, 3, 4, 5, 6, 7, 8})},
    };
    // Every case is checked in all four directions, so each conversion must agree with its
    // inverse.
    for (const Case& c : cases) {
        EXPECT_EQ(siteCodeFromText(c.text), c.memory) << c.text;
        EXPECT_EQ(textFromSiteCode(c.memory), QByteArray(c.text)) << c.text;
        EXPECT_EQ(fileBytesFromText(c.text), c.file) << c.text;
        EXPECT_EQ(textFromFileBytes(c.file), QByteArray(c.text)) << c.text;
    }
}

TEST(SiteCode, EntryAndDisplayTablesInvertEachOther)
{
    // Typed character, panel nibble.
    const std::pair<char, std::uint8_t> table[] = {
        {'0', 0}, {'1', 1}, {'2', 2}, {'3', 3}, {'4', 4}, {'5', 5}, {'6', 6}, {'7', 7}, {'8', 8}, {'9', 9},
        {'B', 0x0C}, {'C', 0x0B}, {'D', 0x0A}, {'E', 0x0D}, {'F', 0x0E},
    };
    // Besides the two lookups, a one-character code must survive conversion to memory bytes and
    // back unchanged.
    for (const auto& [c, nibble] : table) {
        EXPECT_EQ(codeEntryNibble(c), nibble) << c;
        EXPECT_EQ(codeDisplayChar(nibble), c) << c;
        EXPECT_EQ(textFromSiteCode(siteCodeFromText(QByteArray(1, c))), QByteArray(1, c)) << c;
    }
    EXPECT_EQ(codeDisplayChar(0x0F), '0'); // the one nibble no character gives
    EXPECT_EQ(siteCodeFromText("12B4"), bytes({1, 2, 0x0C, 4}));
    EXPECT_EQ(siteCodeFromText(""), noSiteCode());
}

TEST(SiteCode, KeysAndTextsTheEntryAccepts)
{
    // An accepted key comes back upper-cased ('c' gives 'C'). 'A' is refused in either case
    // because it has no nibble in the entry table.
    EXPECT_EQ(acceptedCodeKey('7'), '7');
    EXPECT_EQ(acceptedCodeKey('c'), 'C');
    EXPECT_EQ(acceptedCodeKey('F'), 'F');
    for (char refused : {'a', 'A', 'g', 'G', ' ', '-', '\x16'})
        EXPECT_FALSE(acceptedCodeKey(refused)) << int(refused);
    // Valid text is empty or at most eight characters, each a digit or an upper-case B to F.
    EXPECT_TRUE(isSiteCodeText(""));
    EXPECT_TRUE(isSiteCodeText("90BCDEF1"));
    EXPECT_FALSE(isSiteCodeText("90BCDEF12")); // nine characters
    EXPECT_FALSE(isSiteCodeText("12A4"));
    EXPECT_FALSE(isSiteCodeText("12b4")); // the field holds upper case only
}

// Decoding keeps the characters before the first file byte that does not map back to an accepted
// character. For example, 0x11 + 0x30 = 0x41 is 'A', so {1, 2, 0x11, 4} decodes to "12".
TEST(SiteCode, DamagedFileBytesEndTheCode)
{
    // 0x11 would be 'A' (never accepted), 0x20 'P', 0xF0 not a character at all.
    EXPECT_EQ(textFromFileBytes(bytes({1, 2, 0x11, 4})), QByteArray("12"));
    EXPECT_EQ(textFromFileBytes(bytes({7, 0x20})), QByteArray("7"));
    EXPECT_EQ(textFromFileBytes(bytes({0xF0, 1})), QByteArray());
    // Text conversion stops at a refused character in the same way, leaving the rest as no code.
    EXPECT_EQ(siteCodeFromText("12A4"), bytes({1, 2}));
}

// A refusal is an optional value holding a message and a caption, and an empty result means the
// image may be written. Only pairs where both the configuration and the panel are 1B or 1C pass.
TEST(PanelCompatibility, OnlyTheConfigurationFamilyOfThePanelIsWritten)
{
    struct Case {
        std::uint8_t config, panel;
        int message; // 0: may be written
    };
    const Case cases[] = {
        {0x1C, 0x1C, 0}, {0x1C, 0x1B, 0}, {0x1B, 0x1C, 0}, // a 1B file loads as 1C
        {0x1A, 0x1B, 349}, {0x1A, 0x1C, 349}, {0x1A, 0x1A, 348}, // 1A is never written
        {0x1C, 0x1A, 348}, // a 1C image does not fit a 1A panel
        {0x1C, 0x1D, 349}, {0x1C, 0x00, 348},
    };
    for (const Case& c : cases) {
        const auto refusal = checkConfigWritable(c.config, c.panel);
        EXPECT_EQ(refusal ? refusal->message : 0, c.message) << int(c.config) << "/" << int(c.panel);
        if (refusal) {
            EXPECT_EQ(refusal->caption, 43);
        }
    }
    // The transfer size is the smaller of the two sizes, and a negative size gives 0.
    EXPECT_EQ(boundedTransferSize(2813, 2604), 2604);
    EXPECT_EQ(boundedTransferSize(2604, 2813), 2604);
    EXPECT_EQ(boundedTransferSize(-5, 2604), 0);
}
