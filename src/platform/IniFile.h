#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {

// An INI profile file read and written by the rules of the Windows profile
// functions: section and key names match ignoring (ASCII) case, keys and
// values are trimmed of blanks when read, nothing is quoted, the bytes of a
// value are kept as they are, and the file is written with CR LF line ends.
// The first of duplicate sections or keys is the one that counts. The one
// exception to bytes kept as they are: a value's line breaks, which a line
// of the file cannot hold, are written "#13" (CR) and "#10" (LF), and a "#"
// that would read as one of these as "#35", so every value reads back as
// it was written. A file is read in that notation only when it carries the
// section "QMX64 Line Breaks", which the first value with a line break
// writes into it (writing what it held in the notation, so that it reads
// the same); any other file reads exactly as it stands.
//
// Opening is counted (open/close pairs). While the file is open, reads and
// writes work on a copy in memory and the file is written once, at the last
// close, when something changed. While it is closed, every read looks at the
// file as it is on disk and every write goes through to it at once. Writes
// replace the file through a temporary file, so a failure keeps the old one,
// and drops the changes it could not write: a write told as failed is never
// made later by another.
//
// A file that is there but could not be read whole (over the size cap,
// unreadable, not a regular file) reads as empty and is never written: every
// write of changes fails with a text that names the file and the reason, and
// the program hears of it through the read-problem reporter when it is read.
class IniFile {
public:
    using ReadProblemReporter = std::function<void(const QString& text)>;
    // Process-wide; without one the text goes to the Qt log.
    static void setReadProblemReporter(ReadProblemReporter reporter);

    explicit IniFile(QString path = {});
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    QString fileName() const { return path_; }
    // Changing the name of an open file writes pending changes first and
    // reloads from the new name.
    void setFileName(const QString& path);

    void open();
    void close();
    bool isOpen() const { return openCount_ > 0; }
    // Writes pending changes now; returns false when the write failed, and
    // then the changes are dropped: what it holds is again what the file holds.
    // With nothing pending, false when the last close or write-through since
    // the last open or change failed, which nobody has heard of yet.
    bool flush();
    // Text of the last failed write, empty when all writes succeeded.
    QString lastError() const { return lastError_; }
    // Whether the file, as last read, was read whole (or is not there), and
    // if not, the text that says which file and why.
    bool readWhole() const;
    QString readProblem() const;

    QByteArray readBytes(const QString& section, const QString& key, const QByteArray& def = {}) const;
    // The value when the key is there: one lookup where a caller would ask
    // valueExists and then read.
    std::optional<QByteArray> value(const QString& section, const QString& key) const;
    class SectionLookup;
    // One section, found once for many lookups in it.
    SectionLookup lookup(const QString& section) const;
    void writeBytes(const QString& section, const QString& key, const QByteArray& value);

    // Texts go through the current code page (platform/CodePage.h).
    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    void writeString(const QString& section, const QString& key, const QString& value);

    // Decimal, or hexadecimal with "0x" or "$"; anything else gives def.
    int readInteger(const QString& section, const QString& key, int def) const;
    void writeInteger(const QString& section, const QString& key, int value);
    // Stored as "1"/"0"; any integer other than 0 reads as true.
    bool readBool(const QString& section, const QString& key, bool def) const;
    void writeBool(const QString& section, const QString& key, bool value);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    // Names as listed are found again by every call that takes a name.
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);

    // The file's contents as they would be written (CR LF lines).
    QByteArray serialized() const;
    // Changes whenever what this object holds of the file may have changed:
    // at every read of the file and every change. No two objects share one.
    quint64 revision() const { return revision_; }

    // One section of a file, read as a whole IniFile reads it (the first of
    // repeated keys counting, values in the notation of the file), without
    // keeping the rest: a look at many files' headers. A file that cannot
    // be read whole gives no values and says why, to the caller alone.
    struct SectionValues {
        QString readProblem;                  // empty when read whole, or not there
        QHash<QByteArray, QByteArray> values; // by the key in lower case
        std::optional<QByteArray> value(const QString& key) const;
    };
    static SectionValues readSection(const QString& path, const QString& section);

private:
    struct Entry;
    struct Section;

public:
    // Valid while the file is neither changed nor read again.
    class SectionLookup {
    public:
        std::optional<QByteArray> value(const QString& key) const;
        // Through the current code page.
        std::optional<QString> text(const QString& key) const;

    private:
        friend class IniFile;
        const Entry* entry(const QString& key) const;
        const Section* section_ = nullptr;
        bool escaped_ = false;
    };

private:
    // A name or value as read shares the bytes of the file (raw_); one
    // written owns its own. Neither is handed out as it is.
    struct Entry {
        QByteArray key;   // trimmed
        QByteArray value; // trimmed
    };
    struct Section {
        QByteArray name;
        QList<Entry> entries;
        // Position of each key's first entry, by the key in lower case:
        // language files hold hundreds of keys in one section.
        QHash<QByteArray, qsizetype> index;
        const Entry* find(const QByteArray& key) const;
        Entry* find(const QByteArray& key);
        void add(Entry entry);
        // Keeps the first of repeated keys, as a file is read.
        void addIfNew(QByteArrayView key, QByteArrayView value);
        void reindex();
    };

    void load() const;
    void ensureLoaded() const;
    void changed();
    // The write behind flush, close and a write-through.
    bool writePending();
    void startEscaping();
    Section& addSection(QByteArray name) const;
    void reindexSections() const;
    const Section* findSection(QByteArrayView name) const;
    Section* findSection(QByteArrayView name);
    const Entry* findEntry(const QString& section, const QString& key) const;

    QString path_;
    int openCount_ = 0;
    mutable bool loaded_ = false;
    mutable bool escaped_ = false; // the file carries the mark of the notation
    bool dirty_ = false;
    bool failureUntold_ = false; // a write dropped that no flush has told yet
    QString lastError_;
    mutable QString readProblem_;
    mutable QList<Section> sections_;
    mutable QByteArray raw_; // the bytes last read, which sections_ shares
    mutable quint64 revision_ = 0;
    void nextRevision() const;
    // Position of each section's first header, by its name in lower case:
    // a window's state looks up its section for every one of its keys.
    mutable QHash<QByteArray, qsizetype> sectionIndex_;
};

} // namespace platform
