/*
 * Builds configuration streams (header, then every section) and store entries, which put a
 * two-byte version word in front of a stream. It reads both back with all-or-nothing semantics:
 * the header goes into a scratch copy and is committed only after the sections load. For debug
 * dumps it re-parses the header to find the site code and the user codes, then overwrites those
 * bytes with '*'.
 */
#include "config/files/ConfigStream.h"

#include "config/model/SectionRegistry.h"
#include "config/model/StreamIo.h"
#include "config/model/StreamVersion.h"

namespace files {

namespace {

constexpr qsizetype ContainerHeaderSize = 6; // version word and password length

// Little-endian 16-bit value at `at`. Callers check that two bytes are present.
std::uint16_t u16At(const QByteArray& b, qsizetype at)
{
    return std::uint16_t(std::uint8_t(b[at]) | (std::uint8_t(b[at + 1]) << 8));
}

// Indices outside the array are skipped, so offsets past the end of a short stream mask nothing.
void maskRange(QByteArray& bytes, qsizetype from, qsizetype count)
{
    for (qsizetype i = from; i < from + count && i < bytes.size(); ++i)
        if (i >= 0)
            bytes[i] = '*';
}

} // namespace

QByteArray encodeConfigStream(const ConfigHeader& header, std::uint16_t versionWord, bool alsoReference)
{
    config::StreamWriter out;
    writeConfigHeader(out, header, versionWord);
    SaveAllSections(out, alsoReference, versionWord);
    return out.toByteArray();
}

QByteArray encodeStoreEntry(const ConfigHeader& header, bool alsoReference)
{
    ConfigHeader h = header;
    // The entry always carries CurrentSignature, so it reads back as revision 2 whatever header it
    // was built from.
    h.signature = CurrentSignature;
    config::StreamWriter out;
    out.writeU16(ConfigVersion1C);
    writeConfigHeader(out, h, ConfigVersion1C);
    SaveAllSections(out, alsoReference, ConfigVersion1C);
    return out.toByteArray();
}

StreamLoad loadConfigStream(const QByteArray& stream, std::uint16_t versionWord, ConfigHeader& header)
{
    if (!IsKnownStreamVersion(versionWord))
        return StreamLoad::UnknownVersion;
    config::StreamReader in(stream);
    // The scratch copy starts from `header`, so fields the form does not carry keep their values.
    ConfigHeader scratch = header;
    if (!readConfigHeader(in, scratch, versionWord))
        return StreamLoad::Damaged;
    // The sections take their chunks all together or not at all.
    if (!LoadAllSections(in, versionWord, scratch.revision()))
        return StreamLoad::Damaged;
    header = scratch;
    return StreamLoad::Ok;
}

StreamLoad loadStoreEntry(const QByteArray& entry, ConfigHeader& header, std::uint16_t& versionWord)
{
    if (entry.size() < 2)
        return StreamLoad::Damaged;
    const std::uint16_t version = u16At(entry, 0);
    // 1A entries are refused here even though the sections could read them.
    if (version < ConfigVersion1B || version > ConfigVersion1C || !IsKnownStreamVersion(version))
        return StreamLoad::UnknownVersion;
    // mid(2) drops the version word. `versionWord` is set only when the load succeeds.
    const StreamLoad r = loadConfigStream(entry.mid(2), version, header);
    if (r == StreamLoad::Ok)
        versionWord = version;
    return r;
}

QByteArray maskConfigSecrets(QByteArray bytes, std::uint16_t versionWord, qsizetype streamOffset)
{
    // If the offset is out of range, the version is unknown or the header cannot be read, the
    // bytes come back unmasked.
    if (streamOffset < 0 || streamOffset > bytes.size() || !IsKnownStreamVersion(versionWord))
        return bytes;
    const QByteArray stream = bytes.mid(streamOffset);
    config::StreamReader in(stream);
    ConfigHeader h;
    if (!readConfigHeader(in, h, versionWord))
        return bytes;

    const bool compact = versionWord == ConfigVersion1A;
    // Six checksums take 12 bytes. The full form adds 4 reserved bytes, the 4-byte float and the
    // data version byte, giving 21, and a signature adds 4 more, giving 25.
    const qsizetype siteAt = compact ? 12 : (h.hasSignature() ? 25 : 21);
    maskRange(bytes, streamOffset + siteAt, qsizetype(SiteCodeLength));

    // The user codes (the installer's included) in the first chunk.
    const bool compactUsers = UsesCompactLayout(versionWord, h.revision());
    const qsizetype recordSize = compactUsers ? qsizetype(UserSection::CompactRecordSize) : qsizetype(UserRecord::Size);
    const qsizetype codeAt = compactUsers ? 34 : qsizetype(UserRecord::AccessCode) + 1;
    // The reader's position after the header is where the first section, the user records, begins.
    const qsizetype usersAt = streamOffset + qsizetype(in.position());
    // Record i has its 6 code bytes masked at usersAt + i * recordSize + codeAt, for every one of
    // RecordCount records.
    for (qsizetype i = 0; i < qsizetype(UserSection::RecordCount); ++i)
        maskRange(bytes, usersAt + i * recordSize + codeAt, 6);
    return bytes;
}

DumpFilter configContainerDumpFilter()
{
    return [](const QByteArray& plain) {
        if (plain.size() < ContainerHeaderSize)
            return plain;
        // Bytes 2 to 5 hold the password length, little-endian. A length of 256 or more leaves the
        // dump unmasked. Otherwise the stream begins after the 6 header bytes and the password.
        const std::uint32_t len = std::uint32_t(std::uint8_t(plain[2])) | (std::uint32_t(std::uint8_t(plain[3])) << 8)
            | (std::uint32_t(std::uint8_t(plain[4])) << 16) | (std::uint32_t(std::uint8_t(plain[5])) << 24);
        if (len >= 256)
            return plain;
        return maskConfigSecrets(plain, u16At(plain, 0), ContainerHeaderSize + qsizetype(len));
    };
}

QByteArray maskStoreEntrySecrets(const QByteArray& entry)
{
    if (entry.size() < 2)
        return entry;
    // A store entry's stream begins right after its two-byte version word.
    return maskConfigSecrets(entry, u16At(entry, 0), 2);
}

} // namespace files
