#pragma once
#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>

// The site code in its three forms:
// - in memory (`SiteCode`): one panel nibble per character, 0xFF after the last;
// - on screen (`edtSiteCode`): the typed characters '0'-'9' and 'B'-'F';
// - in configuration files: character code minus 0x30 per character, 0xFF after the last.
// For digits all three agree. Letters are turned into nibbles through the
// access-code table whichever way a code arrives, so memory always holds nibbles.
namespace files {

using SiteCodeBytes = std::array<std::uint8_t, 8>;
constexpr std::size_t SiteCodeLength = 8;

SiteCodeBytes noSiteCode();

// Typed character to panel nibble; nothing for a character the dialog refuses.
std::optional<std::uint8_t> codeEntryNibble(char c);
// Panel nibble to the character shown.
char codeDisplayChar(std::uint8_t nibble);

// A key typed into the access-code field: the character entered ('b'-'f'
// enter as upper case), or nothing for a key that is refused.
std::optional<char> acceptedCodeKey(char c);
// At most eight characters, each '0'-'9' or 'B'-'F'.
bool isSiteCodeText(const QByteArray& text);

SiteCodeBytes siteCodeFromText(const QByteArray& text);
QByteArray textFromSiteCode(const SiteCodeBytes& code);

SiteCodeBytes fileBytesFromText(const QByteArray& text);
// The field text of the bytes read from a file, up to the first 0xFF. A byte
// that gives no valid code character ends the code there too, so memory and
// field never disagree over a damaged file.
QByteArray textFromFileBytes(const SiteCodeBytes& bytes);

} // namespace files
