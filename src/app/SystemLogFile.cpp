#include "app/SystemLogFile.h"

#include "platform/CodePage.h"
#include "platform/RawDeflate.h"
#include "platform/SafeFile.h"
#include "platform/MessageTexts.h"
#include "platform/SystemErrorText.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace app {

namespace {
// The compressed log is far smaller than its text; this only bounds a
// file that is plainly not ours.
constexpr qint64 MaxFileBytes = SystemLogFile::MaxTextBytes;

constexpr QFileDevice::Permissions WriteBits =
    QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;

// A plain write is done or fails with its reason: it has no check to refuse it.
bool written(const platform::Outcome& outcome, QString* error)
{
    if (!outcome.isDone() && error)
        *error = outcome.reason();
    return outcome.isDone();
}
}

bool setFileWritable(const QString& path, bool writable, QString* error)
{
    QFile f(path);
    QFileDevice::Permissions perms = f.permissions();
    if (writable)
        perms |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    else
        perms &= ~WriteBits;
    errno = 0;
    if (!f.setPermissions(perms)) {
        if (error)
            *error = platform::fileErrorText(f, errno);
        return false;
    }
    return true;
}

SystemLogFile::SystemLogFile(QString path)
    : path_(std::move(path))
    , encode_([](const QString& s) { return platform::textToBytes(s); })
    , decode_([](const QByteArray& b) { return platform::bytesToText(b); })
{
}

void SystemLogFile::setCodec(Encoder encode, Decoder decode)
{
    encode_ = std::move(encode);
    decode_ = std::move(decode);
}

QByteArray SystemLogFile::encodeLines(const QStringList& lines) const
{
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return encode_(text);
}

QStringList SystemLogFile::decodeLines(const QByteArray& bytes) const
{
    // Lines end at CR LF; a lone CR or LF also ends one, as in a memo.
    const QString text = decode_(bytes);
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    const QChar* data = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = data[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && data[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

SystemLogFile::ReadResult SystemLogFile::read()
{
    ReadResult result;
    const QFileInfo info(path_);
    if (!info.exists()) {
        if (!write({}, &result.error))
            result.ok = false;
        return result;
    }

    QByteArray raw;
    bool readable = info.isFile() && info.size() <= MaxFileBytes && platform::readWholeFile(path_, raw, MaxFileBytes);
    if (readable && raw.isEmpty())
        return result;
    if (readable) {
        const platform::RawInflated inflated = platform::rawInflatePrefix(raw, textCap_);
        result.lines = decodeLines(inflated.data);
        if (inflated.complete)
            return result;
        if (inflated.overLimit) {
            // Far beyond the limit the log keeps: the whole file goes aside, and
            // the beginning carried on leaves room to grow, or every read would
            // set it aside again.
            qsizetype kept = 0;
            qsizetype count = 0;
            while (count < result.lines.size() && kept + result.lines[count].size() + 2 <= textCap_ / 2)
                kept += result.lines[count++].size() + 2;
            result.lines = result.lines.mid(0, count);
            result.error = platform::messageText(platform::own_text::LogTooLarge);
        } else {
            // A partly decoded last line may be cut anywhere: keep it, it is what
            // the file holds, but the whole file goes aside with it.
            result.error = platform::messageText(platform::own_text::LogDamaged);
        }
    } else {
        result.error = platform::messageText(platform::own_text::LogUnreadable);
    }

    if (!keepAside(&result.keptAside, &result.error)) {
        result.ok = false;
        return result;
    }
    QString writeError;
    if (!write(result.lines, &writeError)) {
        result.ok = false;
        result.error = writeError;
    }
    return result;
}

bool SystemLogFile::keepAside(QString* asideName, QString* error)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = path_ + QLatin1Char('.') + stamp + QStringLiteral(".bad");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = path_ + QLatin1Char('.') + stamp + QLatin1Char('-') + QString::number(n) + QStringLiteral(".bad");
    QFile f(path_);
    errno = 0;
    if (!f.rename(name)) {
        if (error)
            *error = platform::fileErrorText(f, errno);
        return false;
    }
    *asideName = name;
    return true;
}

bool SystemLogFile::write(const QStringList& lines, QString* error)
{
    const QByteArray text = encodeLines(lines);
    const QByteArray packed = text.isEmpty() ? QByteArray() : platform::rawDeflate(text);
    if (!text.isEmpty() && packed.isEmpty()) {
        if (error)
            *error = platform::messageText(platform::own_text::LogNotCompressed);
        return false;
    }
    // Created read-only, so the log is never writable between writes, and
    // replaced by a rename, which a read-only old log does not stop.
    return written(platform::writeFileAtomically(path_, packed, {.readOnly = true}), error);
}

bool SystemLogFile::remove(QString* error)
{
    QFile f(path_);
    errno = 0;
    if (!f.remove()) {
        if (error)
            *error = platform::fileErrorText(f, errno);
        return !QFileInfo::exists(path_);
    }
    return true;
}

bool SystemLogFile::writePlainText(const QString& file, const QStringList& lines, QString* error) const
{
    return written(platform::writeFileAtomically(file, encodeLines(lines)), error);
}

} // namespace app
