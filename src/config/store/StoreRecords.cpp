/*
 * Encodes and decodes the store's fixed layouts: little-endian 32-bit integers, NUL-padded
 * single-byte text, day-count dates, the 89-byte system block and the 64-byte directory record.
 * The record readers and writers are built on the field helpers. WritesBackAsRead tells whether a
 * record would survive a read followed by a rewrite unchanged.
 */
#include "config/store/StoreRecords.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

// The date field is copied as the host's double.
static_assert(std::endian::native == std::endian::little);

namespace store {

qint32 readInt32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    // Bytes are widened as unsigned so a high byte does not sign-extend: bytes FF FF FF FF give
    // -1.
    return static_cast<qint32>(quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24);
}

void writeInt32(char* p, qint32 value)
{
    const auto v = static_cast<quint32>(value);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

static const QDate kDayZero(1899, 12, 30);

double toDayCount(const QDateTime& local)
{
    // For example, noon on 1899-12-31 gives 1 + 0.5 = 1.5.
    return double(kDayZero.daysTo(local.date())) + local.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime fromDayCount(double days)
{
    if (!(days > -700000.0 && days < 3000000.0)) // also refuses NaN
        return {};
    // floor keeps the fraction positive before day zero: -0.25 becomes day -1 plus 0.75, which is
    // 18:00 on 1899-12-29.
    const double whole = std::floor(days);
    // Rounds to the nearest millisecond: the 0.5 of 1.5 gives 43,200,000 ms, which is noon.
    const auto msecs = qint64((days - whole) * 86400000.0 + 0.5);
    return QDateTime(kDayZero.addDays(qint64(whole)), QTime(0, 0)).addMSecs(msecs);
}

QString readTextField(const char* p, int size)
{
    const void* nul = std::memchr(p, 0, size_t(size));
    // With no NUL, the whole field is the text.
    const int length = nul ? int(static_cast<const char*>(nul) - p) : size;
    return QString::fromLatin1(p, length);
}

void writeTextField(char* p, int size, const QString& text)
{
    // Latin-1 written in place: the directory writes a name per record at every change.
    const qsizetype n = std::min<qsizetype>(text.size(), size);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        p[i] = c <= 0xFF ? char(c) : '?'; // beyond Latin-1, which no stored name is
    }
    // The rest is zeroed, so a shorter text leaves no bytes of the one written before it.
    std::memset(p + n, 0, size_t(size - n));
}

} // namespace store

using namespace store;

QByteArray TAbSystemBlock::WriteToStream() const
{
    QByteArray out(kSystemBlockBytes, '\0');
    writeTextField(out.data(), 40, signature);
    writeTextField(out.data() + 40, 39, volumeLabel); // keeps one NUL
    writeInt32(out.data() + 80, blockSize);
    writeTextField(out.data() + 84, 3, version);
    // Byte 88 holds the update flag and is written as 0 whatever `updating` holds.
    out[88] = 0;
    return out;
}

TAbSystemBlock TAbSystemBlock::ReadFromBlock(const char* block)
{
    TAbSystemBlock b;
    b.signature = readTextField(block, 40);
    // Read over 40 bytes but written over 39, so a label filling all 40 bytes still reads whole.
    b.volumeLabel = readTextField(block + 40, 40);
    b.blockSize = readInt32(block + 80);
    b.version = readTextField(block + 84, 4);
    b.updating = false;
    return b;
}

void TAbDirectoryEntry::WriteToStream(char* p) const
{
    writeTextField(p, kNameLength, name);
    writeInt32(p + 28, entryId);
    writeInt32(p + 32, parentId);
    // Any nonzero stored type reads as a file and is written back as 1. WritesBackAsRead refuses
    // the values that would change.
    writeInt32(p + 36, entryType ? 1 : 0);
    writeInt32(p + 40, attributes);
    writeInt32(p + 44, startBlock);
    // The date is copied as the raw bytes of the double, which the static_assert ties to
    // little-endian hosts.
    std::memcpy(p + 48, &modified, 8);
    writeInt32(p + 56, size);
    writeInt32(p + 60, compressedSize);
}

TAbDirectoryEntry TAbDirectoryEntry::ReadFromRecord(const char* p)
{
    TAbDirectoryEntry e;
    e.name = readTextField(p, kNameLength);
    e.entryId = readInt32(p + 28);
    e.parentId = readInt32(p + 32);
    e.entryType = readInt32(p + 36) != 0;
    e.attributes = readInt32(p + 40);
    e.startBlock = readInt32(p + 44);
    std::memcpy(&e.modified, p + 48, 8);
    e.size = readInt32(p + 56);
    e.compressedSize = readInt32(p + 60);
    return e;
}

bool TAbDirectoryEntry::WritesBackAsRead(const char* p)
{
    const char* end = p + kNameLength;
    const char* nul = static_cast<const char*>(std::memchr(p, 0, size_t(kNameLength)));
    // Bytes after the first NUL must all be NUL, otherwise rewriting would zero them: "AB", NUL,
    // "X" fails.
    if (nul && !std::all_of(nul, end, [](char c) { return c == 0; }))
        return false;
    const qint32 type = readInt32(p + 36);
    return type == 0 || type == 1;
}
