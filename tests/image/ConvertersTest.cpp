/*
 * Checks the 16-bit checksum and the converters between panel values and image bytes: codes,
 * account codes, dial strings, decimal digits and times. Each test pairs inputs with expected
 * bytes and adds round trips where a value is meant to survive pack then unpack. The free helpers
 * are called directly, with no panel state involved.
 */
#include "image/CodeConverters.h"
#include "image/Crc16.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

TEST(Crc16, CheckValueAndEmptyInput)
{
    const std::string digits = "123456789";
    // The check value over the ASCII digits 1 to 9 is 0x6F91. An empty input returns the start
    // value 0xFFFF, even with a null pointer.
    EXPECT_EQ(CalcCrc16(reinterpret_cast<const std::uint8_t*>(digits.data()), digits.size()), 0x6F91);
    EXPECT_EQ(CalcCrc16(nullptr, 0), 0xFFFF);
}

TEST(Crc16, MatchesBitwiseRegister)
{
    // The nibble table must agree with the plain bit-at-a-time register.
    std::vector<std::uint8_t> data(300);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 37 + 11);
    // This reference register starts at 0xFFFF and XORs each byte into the low end. It shifts
    // right eight times and applies 0x8408 whenever a 1 falls out. There is no final XOR.
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t b : data) {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0x8408) : static_cast<std::uint16_t>(crc >> 1);
    }
    EXPECT_EQ(CalcCrc16(data.data(), data.size()), crc);
}

TEST(Code42, PackAndUnpackTable)
{
    const struct {
        std::uint8_t code, image;
    } packs[] = {{0, 0xFF}, {0x05, 0x5F}, {0x0A, 0x0F}, {0x1A, 0x10}, {0x3B, 0x3C}, {0xAA, 0x00}};
    for (const auto& c : packs)
        EXPECT_EQ(PackCode42(c.code), c.image) << std::hex << int(c.code);

    const struct {
        std::uint8_t image, code;
    } unpacks[] = {{0xFF, 0}, {0x5F, 0x05}, {0x10, 0x1A}, {0x00, 0xAA}, {0xAB, 0xDC}};
    for (const auto& c : unpacks)
        EXPECT_EQ(UnpackCode42(c.image), c.code) << std::hex << int(c.image);
}

TEST(Code42, EveryCodeOfProgramDigitsRoundTrips)
{
    // Round trips cover single digits 1 to F and every two-digit code with both nibbles from 1 to
    // F. A zero nibble is left out, since code 0 packs to 0xFF.
    for (int d = 1; d <= 0xF; ++d)
        EXPECT_EQ(UnpackCode42(PackCode42(static_cast<std::uint8_t>(d))), d);
    for (int hi = 1; hi <= 0xF; ++hi)
        for (int lo = 1; lo <= 0xF; ++lo) {
            const auto code = static_cast<std::uint8_t>(hi << 4 | lo);
            EXPECT_EQ(UnpackCode42(PackCode42(code)), code) << std::hex << int(code);
        }
}

TEST(AccountCode, PackTable)
{
    using Bytes = std::array<std::uint8_t, 4>;
    const struct {
        std::uint16_t value;
        Bytes image;
    } cases[] = {{0, {0xFF, 0xFF, 0xFF, 0xFF}},
                 {0x0005, {5, 0xFF, 0xFF, 0xFF}},
                 {0x0234, {2, 3, 4, 0xFF}},
                 {0x1234, {1, 2, 3, 4}},
                 {0x9999, {9, 9, 9, 9}},
                 {0x1A0B, {1, 0, 0, 0xC}}};
    for (const auto& c : cases) {
        Bytes out{};
        PackAccountCode(c.value, out.data());
        EXPECT_EQ(out, c.image) << std::hex << c.value;
    }
}

TEST(AccountCode, UnpackStopsAtEndAndAtBytesThatAreNoDigit)
{
    const std::uint8_t zeroInside[4] = {1, 0, 0, 0xC};
    // Byte 0 unpacks as A and 0xC as B, so {1, 0, 0, 0xC} gives 0x1AAB.
    EXPECT_EQ(UnpackAccountCode(zeroInside), 0x1AAB); // zero cannot round-trip by design
    const std::uint8_t short2[4] = {2, 3, 0xFF, 7};
    // Unpacking stops at the first 0xFF, so the 7 after it is ignored.
    EXPECT_EQ(UnpackAccountCode(short2), 0x23);
    const std::uint8_t damaged[4] = {1, 0x42, 3, 4};
    // 0x42 is not a digit, so unpacking stops there and keeps only the 1.
    EXPECT_EQ(UnpackAccountCode(damaged), 0x1);
}

namespace {

// dial() packs into a 16-byte field; padded() fills the expected tail with 0xFF.
std::vector<std::uint8_t> dial(const std::string& text, DigitMap map)
{
    std::vector<std::uint8_t> field(16);
    PackDialString(text, map, field.data(), field.size());
    return field;
}

std::vector<std::uint8_t> padded(std::vector<std::uint8_t> head)
{
    head.resize(16, 0xFF);
    return head;
}

} // namespace

TEST(DialString, MapsPackAsTheirTables)
{
    // The two maps differ for ',', '-', ';' and '='. A character a map lacks is dropped without
    // leaving a gap, so the following bytes move up.
    EXPECT_EQ(dial("0,W5", DigitMap::A), padded({0, 0x0A, 0x0D, 5}));
    EXPECT_EQ(dial("0,W5", DigitMap::B), padded({0, 0xFC, 0x0D, 5}));
    EXPECT_EQ(dial("12-3", DigitMap::B), padded({1, 2, 0x0A, 3}));
    EXPECT_EQ(dial("12-3", DigitMap::A), padded({1, 2, 3}));
    EXPECT_EQ(dial("*#;=", DigitMap::A), padded({11, 12, 14}));
    EXPECT_EQ(dial("*#;=", DigitMap::B), padded({11, 12, 0x0B, 14}));
    // Longer than the field: the rest is dropped, nothing written past it.
    EXPECT_EQ(dial(std::string(20, '7'), DigitMap::A), std::vector<std::uint8_t>(16, 7));
}

TEST(DialString, UnpackThroughEachMap)
{
    const std::vector<std::uint8_t> field = padded({1, 10, 11, 12, 13, 14, 0x41});
    // Unpacking stops at the 0xFF padding. The same byte turns into a different character under
    // each map, 0x41 included.
    EXPECT_EQ(UnpackDialString(field.data(), 16, DigitMap::A), std::string("1,*#W;A"));
    EXPECT_EQ(UnpackDialString(field.data(), 16, DigitMap::B), std::string("1-*#W=q"));
    const std::vector<std::uint8_t> full(16, 3);
    // A full field with no 0xFF gives all 16 characters.
    EXPECT_EQ(UnpackDialString(full.data(), 16, DigitMap::A), std::string(16, '3'));
}

TEST(DecimalDigits, NonDigitLeavesItsPositionEmpty)
{
    std::uint8_t field[6];
    // 'x' leaves its position at 0xFF. Unpacking stops there, so only "12" comes back and the 4
    // and 5 are lost.
    PackDecimalDigits("12x45", field, 6);
    const std::uint8_t expected[6] = {1, 2, 0xFF, 4, 5, 0xFF};
    EXPECT_TRUE(std::equal(field, field + 6, expected));
    EXPECT_EQ(UnpackDecimalDigits(field, 6), "12");
    PackDecimalDigits("", field, 6);
    EXPECT_EQ(UnpackDecimalDigits(field, 6), "");
    PackDecimalDigits("736154", field, 6);
    EXPECT_EQ(UnpackDecimalDigits(field, 6), "736154");
}

TEST(Times, TimesTenSaturatesAndTimeOfDayDropsSeconds)
{
    EXPECT_EQ(PackTimesTen(45), 450);
    EXPECT_EQ(UnpackTimesTen(455), 45);
    // 6553 * 10 = 65530 still fits in 16 bits. 6554 * 10 = 65540 does not, so the result saturates
    // at 0xFFFF.
    EXPECT_EQ(PackTimesTen(6553), 65530);
    EXPECT_EQ(PackTimesTen(6554), 0xFFFF);
    EXPECT_EQ(PackTimesTen(0xFFFF), 0xFFFF);

    // Seconds become whole minutes: 27000 / 60 = 450. 86399 seconds gives 1439, dropping the 59
    // seconds, and a negative time gives 0.
    EXPECT_EQ(PackTimeOfDay(7 * 3600 + 30 * 60), 450);
    EXPECT_EQ(PackTimeOfDay(0), 0);
    EXPECT_EQ(PackTimeOfDay(23 * 3600 + 59 * 60 + 59), 1439);
    EXPECT_EQ(PackTimeOfDay(-5), 0);
    EXPECT_EQ(UnpackTimeOfDay(450), 27000);
}
