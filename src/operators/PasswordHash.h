#pragma once
#include <QByteArray>
#include <cstdint>

namespace operators {

// CRC-16/MCRF4XX over the password with 'A'-'Z' lower-cased and every byte of
// 0x20 or below left out, so letter case, blanks and control characters do not
// matter. The text ends at its first NUL. An empty password hashes to 0xFFFF.
std::uint16_t PasswordHash(const char* text);
std::uint16_t PasswordHash(const QByteArray& text);

} // namespace operators
