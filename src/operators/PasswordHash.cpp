#include "operators/PasswordHash.h"

namespace operators {
namespace {

// Reflected polynomial 0x1021 (0x8408), one entry per nibble value.
constexpr std::uint16_t kNibbleTable[16] = {
    0x0000, 0x1081, 0x2102, 0x3183, 0x4204, 0x5285, 0x6306, 0x7387,
    0x8408, 0x9489, 0xA50A, 0xB58B, 0xC60C, 0xD68D, 0xE70E, 0xF78F,
};

std::uint16_t feedNibble(std::uint16_t crc, unsigned nibble)
{
    return static_cast<std::uint16_t>((crc >> 4) ^ kNibbleTable[(crc ^ nibble) & 0x0F]);
}

} // namespace

std::uint16_t PasswordHash(const char* text)
{
    std::uint16_t crc = 0xFFFF;
    if (!text)
        return crc;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        unsigned c = *p;
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        if (c <= 0x20)
            continue;
        crc = feedNibble(crc, c & 0x0F);
        crc = feedNibble(crc, c >> 4);
    }
    return crc;
}

std::uint16_t PasswordHash(const QByteArray& text)
{
    // constData() is NUL-terminated; an embedded NUL ends the text as it would
    // for the typed password.
    return PasswordHash(text.constData());
}

} // namespace operators
