#pragma once
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace editor {

// A pendant or radio code: five code bytes and one further byte.
using RadioCode = std::array<std::uint8_t, 6>;

// "< Vacant >" (vacantWord between "< " and " >") when the five bytes are all
// 0xFF, else ten upper-case hexadecimal digits, "-" and two more.
QString formatRadioCode(const RadioCode& code, const QString& vacantWord);

// Reads a code text back. A text starting with "<" is vacant: the five bytes
// 0xFF and the further byte vacantExtra. Otherwise up to ten hexadecimal
// digits (either case), optionally "-" and up to two more; digits not given
// read as 0xF, bytes not reached as 0xFF. Any other character makes the text
// unreadable: nothing is returned, and the caller keeps the record.
std::optional<RadioCode> parseRadioCode(const QString& text, std::uint8_t vacantExtra);

} // namespace editor
