/*
 * Converts site codes between typed characters, panel nibbles and the file byte form, with one
 * table for entry and one for display. Memory and file codes are eight bytes padded with 0xFF.
 * Each conversion from text stops at the first character that gives no valid code, and each
 * conversion to text stops at the first byte that gives none.
 */
#include "config/files/SiteCode.h"

namespace files {

namespace {
// Indexed by the character's hexadecimal value; 'A' is never accepted.
constexpr std::uint8_t EntryTable[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 12, 11, 10, 13, 14};
// Indexed by the panel nibble; the digit value shown.
constexpr std::uint8_t DisplayTable[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 12, 11, 14, 15, 0};
} // namespace

SiteCodeBytes noSiteCode()
{
    SiteCodeBytes b;
    b.fill(0xFF);
    return b;
}

std::optional<std::uint8_t> codeEntryNibble(char c)
{
    if (c >= '0' && c <= '9')
        return EntryTable[c - '0'];
    if (c >= 'B' && c <= 'F')
        return EntryTable[c - 'A' + 10];
    return std::nullopt;
}

char codeDisplayChar(std::uint8_t nibble)
{
    // Masking to the low four bits keeps any byte inside the table's sixteen entries.
    const std::uint8_t v = DisplayTable[nibble & 0x0F];
    return v < 10 ? char('0' + v) : char('A' + v - 10);
}

std::optional<char> acceptedCodeKey(char c)
{
    // Only 'b' to 'f' are raised to upper case. 'a' and every other lower-case letter stay as they
    // are and are then refused.
    const char upper = (c >= 'b' && c <= 'f') ? char(c - 'a' + 'A') : c;
    if (codeEntryNibble(upper))
        return upper;
    return std::nullopt;
}

bool isSiteCodeText(const QByteArray& text)
{
    if (std::size_t(text.size()) > SiteCodeLength)
        return false;
    for (char c : text)
        if (!codeEntryNibble(c))
            return false;
    return true;
}

SiteCodeBytes siteCodeFromText(const QByteArray& text)
{
    SiteCodeBytes code = noSiteCode();
    std::size_t n = 0;
    for (char c : text) {
        // Characters after the eighth are dropped, and a refused character ends the code. So
        // "12X4" gives 1 and 2 followed by six 0xFF bytes.
        if (n == SiteCodeLength)
            break;
        const auto nibble = codeEntryNibble(c);
        if (!nibble)
            break;
        code[n++] = *nibble;
    }
    return code;
}

QByteArray textFromSiteCode(const SiteCodeBytes& code)
{
    QByteArray text;
    for (std::uint8_t b : code) {
        // Any byte above 0x0F ends the text, not only 0xFF.
        if (b == 0xFF || b > 0x0F)
            break;
        text.append(codeDisplayChar(b));
    }
    return text;
}

SiteCodeBytes fileBytesFromText(const QByteArray& text)
{
    SiteCodeBytes bytes = noSiteCode();
    for (std::size_t i = 0; i < SiteCodeLength && i < std::size_t(text.size()); ++i)
        bytes[i] = std::uint8_t(std::uint8_t(text[qsizetype(i)]) - 0x30);
    return bytes;
}

QByteArray textFromFileBytes(const SiteCodeBytes& bytes)
{
    QByteArray text;
    for (std::uint8_t b : bytes) {
        if (b == 0xFF)
            break;
        // Adding 0x30 undoes fileBytesFromText, so 0x12 gives 'B' back and passes the entry check.
        const char c = char(std::uint8_t(b + 0x30));
        if (!codeEntryNibble(c))
            break;
        text.append(c);
    }
    return text;
}

} // namespace files
