/*
 * Checks PasswordHash against a slow, separate reference: a bitwise CRC over the password after
 * the same preparation, and a standard check value. Further tests pin the preparation rules: A-Z
 * folding, dropped blanks and control bytes, the text ending at NUL, and empty or null input. The
 * last test checks that OperatorState::setFilePasswordFromHash turns a hash into four uppercase
 * hex digits, with zero meaning no password and unprotected files.
 */
#include "operators/OperatorState.h"
#include "operators/PasswordHash.h"
#include <gtest/gtest.h>

using namespace operators;

namespace {

// CRC-16/MCRF4XX the long way: bit by bit, reflected 0x1021, start 0xFFFF.
std::uint16_t referenceCrc(const QByteArray& bytes)
{
    std::uint16_t crc = 0xFFFF;
    for (unsigned char b : bytes) {
        // Reflected form: bits shift right and 0x8408, 0x1021 with its bits reversed, is folded in
        // whenever the low bit was set. Empty input returns 0xFFFF unchanged.
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0x8408) : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

// The password as the hash sees it: A-Z lower-cased, bytes of 0x20 and below dropped.
QByteArray prepared(const QByteArray& password)
{
    QByteArray out;
    for (unsigned char b : password) {
        // Only ASCII A-Z fold; reading as unsigned char keeps bytes from 0x80 up, since they pass
        // the test against 0x20.
        if (b >= 'A' && b <= 'Z')
            b = static_cast<unsigned char>(b + 32);
        if (b > 0x20)
            out += char(b);
    }
    return out;
}

} // namespace

TEST(PasswordHash, MatchesBitwiseCrcOfPreparedText)
{
    const QByteArray passwords[] = {
        "quimby", "Secret99", "a", "~!@#$%^&*()", QByteArray("caf\xE9\xC9\x80\xFF"),
        "The Quick Brown Fox Jumps Over The Lazy Dog 0123456789",
    };
    for (const QByteArray& p : passwords)
        EXPECT_EQ(PasswordHash(p), referenceCrc(prepared(p))) << p.constData();
}

TEST(PasswordHash, StandardCheckValue)
{
    // Nine digits are untouched by preparation, so the hash and the reference must both give this
    // CRC's standard check value.
    EXPECT_EQ(PasswordHash("123456789"), 0x6F91);
    EXPECT_EQ(referenceCrc("123456789"), 0x6F91);
}

TEST(PasswordHash, CaseBlanksAndControlCharactersDoNotMatter)
{
    const std::uint16_t h = PasswordHash("quimby");
    EXPECT_EQ(PasswordHash("QUIMBY"), h);
    EXPECT_EQ(PasswordHash(" Qu im\tby\r\n"), h);
    EXPECT_EQ(PasswordHash(QByteArray("qu\x01\x1Fimby")), h);
    EXPECT_NE(PasswordHash("quimbz"), h);
    // Only A-Z fold: an accented capital stays distinct from its small letter.
    EXPECT_NE(PasswordHash(QByteArray("\xC9")), PasswordHash(QByteArray("\xE9")));
}

TEST(PasswordHash, EmptyAndBlankPasswordsHashToInitialValue)
{
    EXPECT_EQ(PasswordHash(""), 0xFFFF);
    EXPECT_EQ(PasswordHash("   \t "), 0xFFFF);
    // A null pointer counts as an empty password.
    EXPECT_EQ(PasswordHash(static_cast<const char*>(nullptr)), 0xFFFF);
    // The text ends at its first NUL.
    EXPECT_EQ(PasswordHash(QByteArray("ab\0cd", 5)), PasswordHash("ab"));
}

TEST(FilePassword, FourUpperCaseHexDigitsOrEmpty)
{
    struct Case { std::uint16_t hash; const char* password; bool isProtected; };
    // Zero gives an empty password and unprotected files; any other hash gives four digits with
    // leading zeros kept, 0x0001 giving "0001".
    const Case cases[] = {
        {0x0000, "", false}, {0x0001, "0001", true}, {0x00AB, "00AB", true},
        {0x0FED, "0FED", true}, {0xBEEF, "BEEF", true}, {0xFFFF, "FFFF", true},
    };
    for (const Case& c : cases) {
        OperatorState s;
        s.setFilePasswordFromHash(c.hash);
        EXPECT_EQ(s.filePassword, QByteArray(c.password)) << c.hash;
        EXPECT_EQ(s.filesProtected, c.isProtected) << c.hash;
    }
}
