/*
 * Converts record values to and from the panel image's digit encodings. Each Pack function fills
 * an image field from a record value, and its Unpack partner reads it back. The value 0xFF
 * (DigitEnd) marks both the end of a string and "no code". Digits go through the two 16-entry
 * tables, texts through one of two symbol maps chosen by DigitMap, and times and delays through
 * plain arithmetic. The functions share no state; callers pass field pointers and sizes and must
 * make sure each field holds that many bytes.
 */
#include "image/CodeConverters.h"

#include <algorithm>

const std::array<std::uint8_t, 16> PanelDigitDecode = {
    0xA, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xD, 0xC, 0xB, 0xE, 0xF, 0};
const std::array<std::uint8_t, 16> PanelDigitEncode = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0xC, 0xB, 0xA, 0xD, 0xE};

std::uint8_t PackCode42(std::uint8_t code)
{
    // Zero means no code and packs to 0xFF, which UnpackCode42 turns back into 0 before it looks
    // at any nibble.
    if (code == 0)
        return 0xFF;
    // A code below 0x10 has one digit. That digit goes in the high nibble, and a low nibble of 0xF
    // marks the missing second digit, which is the case UnpackCode42 tests right after 0xFF.
    if (code < 0x10)
        return static_cast<std::uint8_t>((PanelDigitEncode[code] << 4) | 0xF);
    return static_cast<std::uint8_t>((PanelDigitEncode[code >> 4] << 4) | PanelDigitEncode[code & 0xF]);
}

std::uint8_t UnpackCode42(std::uint8_t imageByte)
{
    if (imageByte == 0xFF)
        return 0;
    if ((imageByte & 0xF) == 0xF)
        return PanelDigitDecode[imageByte >> 4];
    return static_cast<std::uint8_t>((PanelDigitDecode[imageByte >> 4] << 4) | PanelDigitDecode[imageByte & 0xF]);
}

void PackAccountCode(std::uint16_t value, std::uint8_t* out)
{
    std::fill(out, out + 4, DigitEnd);
    if (value == 0)
        return;
    // Leading zero nibbles are dropped so the code starts in out[0]. For 0x0123, top falls from 3
    // to 2, three digit bytes are written and out[3] keeps 0xFF. The scan cannot run below 0
    // because value is nonzero here.
    int top = 3;
    while (((value >> (4 * top)) & 0xF) == 0)
        --top;
    for (int n = top, i = 0; n >= 0; --n, ++i)
        out[i] = PanelDigitEncode[(value >> (4 * n)) & 0xF];
}

std::uint16_t UnpackAccountCode(const std::uint8_t* in)
{
    std::uint16_t value = 0;
    for (int i = 0; i < 4; ++i) {
        // A byte above 15 is no panel digit; it ends the code like 0xFF
        // instead of reading past the 16-entry table.
        if (in[i] > 0xF)
            break;
        value = static_cast<std::uint16_t>((value << 4) | PanelDigitDecode[in[i]]);
    }
    return value;
}

namespace {

struct Symbol {
    char text;
    std::uint8_t code;
};

// Digit values 10 to 14 stand for these symbols; the two maps differ only in what 10 and 14 mean.
constexpr std::array<Symbol, 5> MapASymbols = {{{',', 10}, {'*', 11}, {'#', 12}, {'W', 13}, {';', 14}}};
constexpr std::array<Symbol, 5> MapBSymbols = {{{'-', 10}, {'*', 11}, {'#', 12}, {'W', 13}, {'=', 14}}};

const std::array<Symbol, 5>& symbolsOf(DigitMap map)
{
    return map == DigitMap::A ? MapASymbols : MapBSymbols;
}

} // namespace

void PackDialString(std::string_view text, DigitMap map, std::uint8_t* field, std::size_t size)
{
    std::fill(field, field + size, DigitEnd);
    const auto& symbols = symbolsOf(map);
    std::size_t out = 0;
    for (char c : text) {
        // Characters beyond the field's size are dropped without notice.
        if (out == size)
            break;
        const auto sym = std::find_if(symbols.begin(), symbols.end(), [c](const Symbol& s) { return s.text == c; });
        if (sym != symbols.end())
            field[out++] = sym->code;
        else if (c >= '0' && c <= '9')
            field[out++] = static_cast<std::uint8_t>(c - '0');
        else if (map == DigitMap::B)
            field[out++] = static_cast<std::uint8_t>(static_cast<unsigned char>(c) - 0x30);
    }
}

std::string UnpackDialString(const std::uint8_t* field, std::size_t size, DigitMap map)
{
    const auto& symbols = symbolsOf(map);
    std::string text;
    // Reading stops at the first 0xFF or at size, so a full field needs no end marker.
    for (std::size_t i = 0; i < size && field[i] != DigitEnd; ++i) {
        const std::uint8_t b = field[i];
        if (b <= 9)
            text += static_cast<char>('0' + b);
        else if (b <= 14)
            text += symbols[b - 10].text;
        else if (map == DigitMap::A)
            text += static_cast<char>(b);
        else
            text += static_cast<char>(static_cast<std::uint8_t>('0' + b));
    }
    return text;
}

void PackDecimalDigits(std::string_view text, std::uint8_t* field, std::size_t size)
{
    std::fill(field, field + size, DigitEnd);
    // Example: "12a4" in six bytes gives 1, 2, 0xFF, 4, 0xFF, 0xFF; text beyond size is ignored.
    for (std::size_t p = 0; p < size && p < text.size(); ++p)
        if (text[p] >= '0' && text[p] <= '9')
            field[p] = static_cast<std::uint8_t>(text[p] - '0');
}

std::string UnpackDecimalDigits(const std::uint8_t* field, std::size_t size)
{
    std::string text;
    for (std::size_t i = 0; i < size && field[i] != DigitEnd; ++i)
        text += static_cast<char>(static_cast<std::uint8_t>('0' + field[i]));
    return text;
}

std::uint16_t PackTimeOfDay(std::int32_t seconds)
{
    // Zero and negative seconds pack to 0. Seconds within the minute are dropped: 3725 s is 1 h 2
    // min and packs to 62, which UnpackTimeOfDay returns as 3720.
    if (seconds <= 0)
        return 0;
    const std::int32_t hours = seconds / 3600;
    const std::int32_t minutes = (seconds % 3600) / 60;
    // Hours are not wrapped at 24, so only the 0xFFFF clamp limits very large inputs.
    return static_cast<std::uint16_t>(std::min<std::int32_t>(hours * 60 + minutes, 0xFFFF));
}

std::int32_t UnpackTimeOfDay(std::uint16_t minutes)
{
    return (minutes / 60) * 3600 + (minutes % 60) * 60;
}

std::uint16_t PackTimesTen(std::uint16_t value)
{
    // The product is taken in unsigned 32 bits, so 7000 gives 70000 and is clamped rather than
    // wrapped.
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(value * 10u, 0xFFFF));
}

std::uint16_t UnpackTimesTen(std::uint16_t word)
{
    // Division truncates, so an image word that is not a multiple of ten, such as 75, reads back
    // as 7.
    return static_cast<std::uint16_t>(word / 10);
}
