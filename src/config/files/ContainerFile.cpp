/*
 * Reads and writes container files. Each holds a 6-byte header (a little-endian version word and a
 * 32-bit password length), then the password, then the payload. The whole is raw-deflated and
 * stored with its bytes in reverse order. Writing builds the plain form, optionally dumps it,
 * compresses it and writes the file atomically. Reading checks that the file exists, reads it up
 * to a size limit, reverses and inflates it, dumps it, then checks the version range, the password
 * length and the password before handing out the payload. Dumps appear only when a "debug" entry
 * exists in the program folder, and they never show the password's characters.
 */
#include "config/files/ContainerFile.h"

#include "platform/RawDeflate.h"
#include "platform/SafeFile.h"
#include "platform/MessageTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace files {

namespace {

constexpr int HeaderSize = 6;            // version word and password length
constexpr std::uint32_t MaxPasswordLength = 256;

// Reversal is its own inverse, so the same function serves writing and reading.
QByteArray reversed(QByteArray bytes)
{
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

std::uint16_t readU16(const char* p)
{
    // Little-endian. Callers ensure the bytes are present.
    return std::uint16_t(std::uint8_t(p[0]) | (std::uint8_t(p[1]) << 8));
}

std::uint32_t readU32(const char* p)
{
    return std::uint32_t(std::uint8_t(p[0])) | (std::uint32_t(std::uint8_t(p[1])) << 8)
        | (std::uint32_t(std::uint8_t(p[2])) << 16) | (std::uint32_t(std::uint8_t(p[3])) << 24);
}

// The stored password is a secret: dumps show its length but not its characters.
QByteArray hidePassword(const QByteArray& plain)
{
    QByteArray out = plain;
    if (out.size() < HeaderSize)
        return out;
    // A length of 3 turns bytes 6, 7 and 8 into '*'. A length of 256 or more is left as it is, and
    // the mask stops at the end of the data.
    const std::uint32_t len = readU32(out.constData() + 2);
    if (len >= MaxPasswordLength)
        return out;
    const qsizetype end = std::min<qsizetype>(out.size(), HeaderSize + qsizetype(len));
    for (qsizetype i = HeaderSize; i < end; ++i)
        out[i] = '*';
    return out;
}

// "not a regular file" as the end of a message: "Not a regular file."
QString asSentence(QString reason)
{
    // An empty reason falls back to the generic "cannot be read" text.
    if (reason.isEmpty())
        return platform::messageText(platform::own_text::ItCannotBeRead);
    // The first letter is capitalised and a full stop added, so the reason can end a message.
    reason[0] = reason[0].toUpper();
    if (!reason.endsWith(QLatin1Char('.')))
        reason += QLatin1Char('.');
    return reason;
}

void dumpIfDebug(const ContainerEnvironment& env, const QString& name, const QByteArray& plain)
{
    if (!debugMarkerIn(env.programDir))
        return;
    // The password is hidden first. The filter still finds the length field, because hidePassword
    // leaves bytes 2 to 5 intact.
    QByteArray shown = hidePassword(plain);
    if (env.dumpFilter)
        shown = env.dumpFilter(shown);
    writeDumpFile(env.programDir, name, shown);
}

} // namespace

bool debugMarkerIn(const QString& folder)
{
    return QFileInfo(QDir(folder).filePath(QStringLiteral("debug"))).exists();
}

void writeDumpFile(const QString& programDir, const QString& name, const QByteArray& bytes)
{
    QFile f(QDir(programDir).filePath(name));
    // A dump file that cannot be opened is skipped without any error.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray buildPlainContainer(const QByteArray& password, const QByteArray& payload, std::uint16_t version)
{
    QByteArray plain;
    plain.reserve(HeaderSize + password.size() + payload.size());
    // Version word 0x1C01 becomes bytes 01 1C, followed by the password length in four
    // little-endian bytes.
    plain.append(char(version & 0xFF)).append(char(version >> 8));
    const std::uint32_t len = std::uint32_t(password.size());
    for (int i = 0; i < 4; ++i)
        plain.append(char((len >> (8 * i)) & 0xFF));
    plain.append(password);
    plain.append(payload);
    return plain;
}

QByteArray encodeContainer(const QByteArray& password, const QByteArray& payload, std::uint16_t version)
{
    return reversed(platform::rawDeflate(buildPlainContainer(password, payload, version)));
}

bool WriteContainerFile(const QString& fileName, const QByteArray& password, const QByteArray& payload,
                        std::uint16_t version, const ContainerEnvironment& env, QString* error)
{
    const QByteArray plain = buildPlainContainer(password, payload, version);
    // The dump shows the plain bytes, taken before compression.
    dumpIfDebug(env, QStringLiteral("CFGO.dmp"), plain);
    const QByteArray compressed = platform::rawDeflate(plain);
    // Empty deflate output counts as a compression failure.
    if (compressed.isEmpty()) {
        if (error)
            *error = platform::messageText(platform::own_text::CompressionFailed);
        return false;
    }
    // The reason is stored only when the caller passed `error`. The result follows isDone.
    const platform::Outcome written = platform::writeFileAtomically(fileName, reversed(compressed));
    if (written.isFailed() && error)
        *error = written.reason();
    return written.isDone();
}

ContainerReadResult decodeContainer(const QByteArray& fileBytes, const ContainerAcceptance& accept,
                                    const ContainerEnvironment& env)
{
    ContainerReadResult result;
    // Inflation stops at MaxPlainContainerSize. Going past it is a file error reported in units of
    // 1024 bytes, and an incomplete stream is damaged.
    const platform::RawInflated inflated = platform::rawInflatePrefix(reversed(fileBytes), MaxPlainContainerSize);
    if (inflated.overLimit) {
        result.status = ContainerStatus::FileError;
        result.error = platform::messageText(platform::own_text::ContentTooLarge,
                                             {QString::number(MaxPlainContainerSize / 1024)});
        return result;
    }
    if (!inflated.complete) {
        result.status = ContainerStatus::Damaged;
        return result;
    }
    const QByteArray& plain = inflated.data;
    // The dump is taken before any checks, so refused files are dumped too.
    dumpIfDebug(env, QStringLiteral("CFGI.dmp"), plain);

    // A stream too short for its own header is damaged, not merely refused.
    if (plain.size() < HeaderSize) {
        result.status = ContainerStatus::Damaged;
        return result;
    }
    // Refused is preset, so each early return for a version, length or password mismatch reports
    // Refused.
    result.status = ContainerStatus::Refused;
    const std::uint16_t version = readU16(plain.constData());
    if (version < accept.lowestVersion || version > accept.highestVersion)
        return result;
    const std::uint32_t len = readU32(plain.constData() + 2);
    if (len >= MaxPasswordLength)
        return result;
    // A password length longer than the data that follows means the file is damaged.
    if (plain.size() < HeaderSize + qsizetype(len)) {
        result.status = ContainerStatus::Damaged;
        return result;
    }
    QByteArray stored = plain.mid(HeaderSize, len);
    // The stored password ends at its first NUL. An empty one matches any expected password, and
    // overridePassword skips the comparison.
    const qsizetype nul = stored.indexOf('\0');
    if (nul >= 0)
        stored.truncate(nul);
    if (!accept.overridePassword && !stored.isEmpty() && stored != accept.expectedPassword)
        return result;

    result.status = ContainerStatus::Ok;
    result.version = version;
    result.passwordStored = !stored.isEmpty();
    // The payload is everything after the header and the declared password length, including any
    // bytes past a NUL in the password.
    result.payload = plain.mid(HeaderSize + len);
    return result;
}

ContainerReadResult ReadContainerFile(const QString& fileName, const ContainerAcceptance& accept,
                                      const ContainerEnvironment& env)
{
    // Builds a result whose error names the file and the reason it could not be opened.
    auto cannotOpen = [&](const QString& why) {
        ContainerReadResult r;
        r.error = platform::messageText(platform::own_text::FileNotOpened, {fileName, why});
        return r;
    };
    if (!QFileInfo::exists(fileName)) {
        ContainerReadResult r;
        r.error = platform::messageText(platform::own_text::FileNotFound, {fileName});
        return r;
    }
    QByteArray bytes;
    QString why;
    // The read is capped at MaxContainerFileSize, and the platform's reason is turned into a
    // sentence.
    if (!platform::readWholeFile(fileName, bytes, MaxContainerFileSize, &why))
        return cannotOpen(asSentence(why));
    ContainerReadResult result = decodeContainer(bytes, accept, env);
    // A file error from decoding, such as content that is too large, is rewrapped as a not-opened
    // message naming the file.
    if (result.status == ContainerStatus::FileError)
        result.error = cannotOpen(result.error).error;
    return result;
}

} // namespace files
