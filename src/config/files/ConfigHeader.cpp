/*
 * Serialises and parses the configuration header in one of two forms chosen by the version word.
 * The short 1A form holds six checksums, the site code, the location and the phone. The full form
 * adds reserved bytes, the panel version, the data version, an optional signature, flags, clock
 * bytes and four texts, plus the account fields at revision 2. Texts are single bytes ended by a
 * NUL. readConfigHeader fills a copy and writes it back only on success, and configHeaderSize
 * reuses it to find where the sections begin.
 */
#include "config/files/ConfigHeader.h"

#include "config/files/ContainerFile.h"
#include "config/model/StreamIo.h"

#include <cstring>

namespace files {

namespace {

// Any version word below ConfigVersion1B selects the short form.
bool isCompactForm(std::uint16_t versionWord)
{
    return versionWord < ConfigVersion1B;
}

void writeText(config::StreamWriter& out, const QByteArray& text)
{
    // A text never carries its own NUL: it would end the field early.
    const qsizetype nul = text.indexOf('\0');
    // Without a NUL, the text is cut to MaxHeaderTextBytes - 1 bytes. With the terminator added,
    // readText's bound still finds the end.
    const qsizetype n = nul >= 0 ? nul : std::min<qsizetype>(text.size(), MaxHeaderTextBytes - 1);
    out.write(text.constData(), std::size_t(n));
    out.writeU8(0);
}

bool readText(config::StreamReader& in, QByteArray& text)
{
    // Reads at most MaxHeaderTextBytes bytes. "AB\0" gives "AB" after 3 bytes. A run with no NUL
    // in bounds, or an early end of the stream, returns false and leaves `text` as it was.
    QByteArray got;
    std::uint8_t b = 0;
    for (std::size_t i = 0; i < MaxHeaderTextBytes; ++i) {
        if (!in.readU8(b))
            return false;
        if (b == 0) {
            text = got;
            return true;
        }
        got.append(char(b));
    }
    return false;
}

void writeFloat(config::StreamWriter& out, float v)
{
    std::uint8_t b[4];
    // The float's own memory bytes are written, so their byte order is the host's.
    std::memcpy(b, &v, 4);
    out.write(b, 4);
}

bool readFloat(config::StreamReader& in, float& v)
{
    std::uint8_t b[4];
    if (!in.read(b, 4))
        return false;
    std::memcpy(&v, b, 4);
    return true;
}

} // namespace

void writeConfigHeader(config::StreamWriter& out, const ConfigHeader& h, std::uint16_t versionWord)
{
    for (std::uint16_t crc : h.blockCrc)
        out.writeU16(crc);
    if (isCompactForm(versionWord)) {
        out.write(h.siteCode.data(), h.siteCode.size());
        writeText(out, h.location);
        writeText(out, h.phone);
        return;
    }
    out.write(h.reserved4.data(), h.reserved4.size());
    writeFloat(out, h.panelVersion);
    out.writeU8(h.dataVersion);
    // A header without the signature writes none, so the site code follows the data version
    // directly.
    if (h.hasSignature())
        out.write(h.signature.data(), h.signature.size());
    out.write(h.siteCode.data(), h.siteCode.size());
    out.write(h.reserved716.data(), h.reserved716.size());
    out.writeU8(h.panelFormatFlags);
    out.write(h.storedClock.data(), h.storedClock.size());
    writeText(out, h.location);
    writeText(out, h.phone);
    writeText(out, h.areaLetters);
    writeText(out, h.keypadName);
    // Only revision 2 adds the account text and the flag, written as a 32-bit 1 or 0.
    if (h.revision() == 2) {
        writeText(out, h.account);
        out.writeI32(h.namesFromAccount ? 1 : 0);
    }
}

bool readConfigHeader(config::StreamReader& in, ConfigHeader& header, std::uint16_t versionWord)
{
    // Working on a copy leaves `header` untouched on failure. The signature is cleared first, so a
    // short-form or unsigned stream reads as revision 0.
    ConfigHeader h = header;
    h.signature = {};
    for (std::uint16_t& crc : h.blockCrc)
        if (!in.readU16(crc))
            return false;

    if (isCompactForm(versionWord)) {
        if (!in.read(h.siteCode.data(), h.siteCode.size()) || !readText(in, h.location) || !readText(in, h.phone))
            return false;
        header = h;
        return true;
    }

    if (!in.read(h.reserved4.data(), 4) || !readFloat(in, h.panelVersion) || !in.readU8(h.dataVersion))
        return false;
    // Four bytes are read as a possible signature. If they are not one, they belong to the site
    // code, so the reader steps back over them.
    if (!in.read(h.signature.data(), 4))
        return false;
    if (!h.hasSignature()) {
        h.signature = {};
        if (!in.stepBack(4))
            return false;
    }
    if (!in.read(h.siteCode.data(), h.siteCode.size()) || !in.read(h.reserved716.data(), ReservedBlockSize)
        || !in.readU8(h.panelFormatFlags) || !in.read(h.storedClock.data(), h.storedClock.size()))
        return false;
    if (!readText(in, h.location) || !readText(in, h.phone) || !readText(in, h.areaLetters)
        || !readText(in, h.keypadName))
        return false;
    // These are cleared first, so a revision other than 2 never keeps account fields from the
    // header passed in.
    h.account.clear();
    h.namesFromAccount = false;
    if (h.revision() == 2) {
        std::int32_t flag = 0;
        if (!readText(in, h.account) || !in.readI32(flag))
            return false;
        h.namesFromAccount = flag != 0;
    }
    header = h;
    return true;
}

std::optional<std::size_t> configHeaderSize(const QByteArray& stream, std::uint16_t versionWord)
{
    config::StreamReader in(stream);
    ConfigHeader h;
    if (!readConfigHeader(in, h, versionWord))
        return std::nullopt;
    // After a successful parse, the reader's position is the header's length in bytes.
    return in.position();
}

} // namespace files
