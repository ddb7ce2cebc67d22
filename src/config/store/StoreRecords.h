#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

// The fixed layouts of the store file: block size, system block and directory record.
namespace store {

constexpr qint32 kBlockSize = 512;
constexpr qint32 kEntriesPerBlock = kBlockSize / 4;
constexpr qint32 kRecordSize = 64;
constexpr qint32 kRecordsPerBlock = kBlockSize / kRecordSize;
constexpr qint32 kNameLength = 28;
constexpr qint32 kSystemBlockBytes = 89;
constexpr qint32 kAttrFolder = 0x10;
constexpr qint32 kAttrArchive = 0x20;
// The store's own cap on its file and on each entry's content: a store is
// held whole in memory, so a larger one is neither written nor read.
constexpr qint64 kMaxStoreBytes = 64 * 1024 * 1024;

inline const char kSignature[] = "AbCompoundFile";

// Little-endian fields inside a block.
qint32 readInt32(const char* p);
void writeInt32(char* p, qint32 value);

// Days since 1899-12-30 00:00, the fraction being the time of day.
double toDayCount(const QDateTime& local);
QDateTime fromDayCount(double days);

// A NUL-padded text field of at most `size` bytes; stored names are single-byte text.
QString readTextField(const char* p, int size);
void writeTextField(char* p, int size, const QString& text);

} // namespace store

class TAbSystemBlock {
public:
    QString signature = QString::fromLatin1(store::kSignature);
    QString volumeLabel;
    QString version = QStringLiteral("3.1");
    qint32 blockSize = store::kBlockSize;
    bool updating = false;

    void BeginUpdate() { updating = true; }
    void EndUpdate() { updating = false; }
    // The 89 bytes of block 0; the update flag is always stored as 0.
    QByteArray WriteToStream() const;
    static TAbSystemBlock ReadFromBlock(const char* block);
};

class TAbDirectoryEntry {
public:
    QString name;
    qint32 entryId = 0;
    qint32 parentId = -1;
    bool entryType = false; // true for a file
    qint32 attributes = 0;
    qint32 startBlock = -2;
    double modified = 0.0;
    qint32 size = 0;
    qint32 compressedSize = 0;

    // The 64 bytes of the record, written at `record`.
    void WriteToStream(char* record) const;
    static TAbDirectoryEntry ReadFromRecord(const char* record);
    // Whether WriteToStream gives back the record's own bytes for the entry
    // ReadFromRecord reads from it, numbered as it is: its name NUL-padded and
    // its type stored as 0 or 1.
    static bool WritesBackAsRead(const char* record);
    bool isFile() const { return entryType; }
};
