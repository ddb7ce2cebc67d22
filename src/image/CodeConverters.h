#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Conversions between the values the records hold and the panel's digit
// encodings in the memory image. Texts are raw single-byte strings.

// Panel digit (0-15) to program digit and back.
extern const std::array<std::uint8_t, 16> PanelDigitDecode;
extern const std::array<std::uint8_t, 16> PanelDigitEncode;

// Marks the end of a digit string shorter than its field, and "no code".
constexpr std::uint8_t DigitEnd = 0xFF;

// One "4+2" report code: record byte (program digits as nibbles, 0 = none)
// to image byte (panel digits, 0xFF = none, low nibble 0xF = one digit).
std::uint8_t PackCode42(std::uint8_t code);
std::uint8_t UnpackCode42(std::uint8_t imageByte);

// An account code: up to four program-digit nibbles in a 16-bit value, as
// four panel digit bytes padded with 0xFF.
void PackAccountCode(std::uint16_t value, std::uint8_t* out);
std::uint16_t UnpackAccountCode(const std::uint8_t* in);

// The two character maps of dialling prefixes and phone numbers.
enum class DigitMap { A, B };

// Fills the field with 0xFF, then stores the text through the map (map A
// skips characters it does not know; map B gives every character a byte).
void PackDialString(std::string_view text, DigitMap map, std::uint8_t* field, std::size_t size);
std::string UnpackDialString(const std::uint8_t* field, std::size_t size, DigitMap map);

// Plain decimal digit strings (PINs, installer code, scenario digits): one
// digit value per position, 0xFF for a position whose character is no digit.
void PackDecimalDigits(std::string_view text, std::uint8_t* field, std::size_t size);
std::string UnpackDecimalDigits(const std::uint8_t* field, std::size_t size);

// Time of day: record seconds since midnight, image minutes since midnight.
std::uint16_t PackTimeOfDay(std::int32_t seconds);
std::int32_t UnpackTimeOfDay(std::uint16_t minutes);

// Delays kept in tenths in the image. A value too large for the word
// saturates at 0xFFFF rather than wrapping to a short delay.
std::uint16_t PackTimesTen(std::uint16_t value);
std::uint16_t UnpackTimesTen(std::uint16_t word);
