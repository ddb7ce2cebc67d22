#pragma once
#include "config/files/SiteCode.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>

namespace config {
class StreamReader;
class StreamWriter;
}

// The header in front of the twelve section chunks of a configuration stream.
namespace files {

using Signature = std::array<std::uint8_t, 4>;        // "QMX" and the revision byte
using ClockBytes = std::array<std::uint8_t, 14>;      // a clock record
using BlockChecksums = std::array<std::uint16_t, 6>;

constexpr Signature CurrentSignature{'Q', 'M', 'X', 2};
constexpr std::size_t ReservedBlockSize = 716;
// A text field ends with its NUL within this many bytes (the reader's buffer).
constexpr std::size_t MaxHeaderTextBytes = 65535;

struct ConfigHeader {
    BlockChecksums blockCrc{};
    std::array<std::uint8_t, 4> reserved4{};
    float panelVersion = 0;            // panel firmware version times 100
    std::uint8_t dataVersion = 0x1C;
    Signature signature = CurrentSignature; // all zero when the stream has none
    SiteCodeBytes siteCode = noSiteCode();  // the 8 bytes as the stream holds them
    std::array<std::uint8_t, ReservedBlockSize> reserved716{};
    std::uint8_t panelFormatFlags = 1;
    ClockBytes storedClock{};
    // Texts as single-byte characters, without their NUL.
    QByteArray location;
    QByteArray phone;
    QByteArray areaLetters;
    QByteArray keypadName;
    QByteArray account;
    bool namesFromAccount = false; // new file names come from the account, not the location

    bool hasSignature() const { return signature[0] == 'Q' && signature[1] == 'M' && signature[2] == 'X'; }
    // 0 for a stream written before the signature existed.
    std::uint8_t revision() const { return hasSignature() ? signature[3] : 0; }
};

// The 1B/1C form (version words 0x1B01, 0x1C01) or the short 1A form (0x1A01),
// chosen by the version word. Writing follows the header's own signature.
void writeConfigHeader(config::StreamWriter& out, const ConfigHeader& header, std::uint16_t versionWord);
// False when the stream ends inside the header or a text has no NUL in bounds;
// `header` is only written on success. Fields the form does not carry keep
// their value in `header`.
bool readConfigHeader(config::StreamReader& in, ConfigHeader& header, std::uint16_t versionWord);

// Bytes after the header that the reader consumed: where the sections begin.
// Nothing when the header cannot be read.
std::optional<std::size_t> configHeaderSize(const QByteArray& stream, std::uint16_t versionWord);

} // namespace files
