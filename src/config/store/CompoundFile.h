#pragma once
#include "config/store/CompoundFileError.h"
#include "config/store/FatTable.h"
#include "config/store/RootDir.h"
#include "config/store/StoreRecords.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class StoreFileCheck;
class StoreFileWriter;
namespace platform { class FileLock; }

// What a store needs from its surroundings.
struct StoreEnvironment {
    // The constructor makes its file only where there is none: one another
    // program put there meanwhile is left alone, and the constructor fails.
    bool onlyWhereNoFileIs = false;

    // Seams for tests and benches; the program leaves them as they are.
    struct ForTests {
        // Puts the store's file on disk in place of platform::writeFileAtomically:
        // one that fails, or that makes another program's change land at a
        // moment of the write, or that keeps the file in memory.
        StoreFileWriter* writer = nullptr;
        // The entries' date and time in place of the present local one.
        std::function<QDateTime()> now;
        // The most one entry inflates to, lower than the store's own bound.
        qint64 maxEntryBytes = store::kMaxStoreBytes;
        // In place of the real pause between two looks at a file that a
        // folder showed for a moment as it is not (see TAbCompoundFile::Open).
        std::function<void(int milliseconds)> pause;
        // In place of platform::folder_support::sizesMayBeStale: whether the file's folder may
        // give its size out of date.
        std::function<bool(const QString& path)> sizesMayBeStale;
    };
    ForTests forTests;
};

// The compound-file store. Every operation that changes it builds the new file
// in memory in the order of the format's persistence steps and then replaces
// the file on disk as a whole, so the file is complete after each call and a
// failure at any point leaves both the file and this object as they were.
class TAbCompoundFile {
public:
    // With a non-empty file name, creates that file (three blocks); with an empty
    // one touches nothing (used before Open). Only 512-byte blocks are supported.
    TAbCompoundFile(const QString& fileName, const QString& volumeLabel, qint32 blockSize,
                    StoreEnvironment environment = {});
    virtual ~TAbCompoundFile();
    TAbCompoundFile(const TAbCompoundFile&) = delete;
    TAbCompoundFile& operator=(const TAbCompoundFile&) = delete;

    // Opens an existing store; a file that is not a store or is damaged is refused
    // and neither the file nor this object changes. While this object has the
    // file it holds a lock on it: a store another program holds is refused.
    // The lock is only advisory: before each write, and before each read of a
    // block it does not hold, the store checks that the file is still the one
    // it read or last wrote, and otherwise raises EStoreChangedOutside and
    // writes nothing; a write checks again up to the moment its file takes
    // the old one's place. Opening the same file again then takes what it holds now.
    // A read that ends before the file's size is a file not read (IoError),
    // never damage, and so are blocks beyond its end where its folder may
    // serve the size out of date; each, and a file away for a moment, is
    // looked at again a bounded few times first.
    void Open(const QString& fileName);
    // Whether `fileName` holds a store that Open would take, undamaged; it is only read.
    static bool isWholeStore(const QString& fileName);

    void AddFolder(const QString& name);
    // Adds a file to the current folder; a name already there (any letter case) changes nothing.
    void AddFile(const QString& name, const QByteArray& data, qint32 size);
    void AddFile(const QString& name, QIODevice& data, qint32 size);
    // Appends the file's content to `output` at its current position; returns the output's size.
    // The content is what the stored stream inflates to, whatever the size field
    // says, up to the environment's cap; a larger one is refused.
    qint32 OpenFile(const QString& name, QIODevice& output) const;
    qint32 OpenFile(const QString& name, QByteArray& output) const;
    // The stored (compressed) bytes of a file of the current folder, even when
    // they do not inflate: what is kept of an entry that cannot be read.
    QByteArray ReadStoredData(const QString& name) const;
    void DeleteFile(const QString& name);
    // Deletes the file of that name when present and adds the new content, in one
    // write: a failure keeps the old entry. Callers that update an entry use this.
    void ReplaceFile(const QString& name, const QByteArray& data, qint32 size);
    // The same for several files in one write: all of them replaced, or none.
    struct NamedContent {
        QString name;
        QByteArray data;
        qint32 size;
    };
    void ReplaceFiles(const std::vector<NamedContent>& files);

    void SetCurrentDirectory(const QString& path);
    QString GetCurrentDirectory() const;

    // A store constructed without a file, or whose Open failed, has no file and refuses changes.
    bool hasFile() const;
    // Whether the file is no longer the one this store read or last wrote (its operations then refuse).
    bool fileChangedOutside() const;
    // Whether the file system of the file lets a save replace only the file it
    // checked (false: a change at the very moment of a save may be written over).
    bool replacesOnlyWhatItChecked() const;
    QString fileName() const;
    const TAbSystemBlock& systemBlock() const;
    const TAbFATTable& fat() const;
    const TAbRootDir& rootDir() const;
    // Changes whenever the store's content does; no two states of any store
    // object in the process share a number, so a view can tell it is out of date.
    quint64 revision() const;

private:
    struct State;
    std::unique_ptr<State> copyOfState() const;
    void adopt(std::unique_ptr<State> s);
    // Raises EStoreChangedOutside when the file is not the one `s` read or last wrote.
    void verifyFile(const State& s) const;
    // Writes the file of `next` whole, once the file on disk is checked to be
    // the one `before` describes (the allocation table `beforeFat` locating
    // its structure, `asChecked` telling its content), up to the moment it is replaced.
    void commit(State& next, const StoreFileCheck& before, const TAbFATTable& beforeFat,
                const std::function<bool(qint64 at, const char* bytes, qint64 n)>& asChecked,
                bool creating = false) const;
    template <class Change> void change(Change&& apply);

    // Persistence steps, each writing into the new file image of `s`.
    static void PersistSystemBlock(State& s);
    static void PersistFileData(State& s, const std::vector<qint32>& chain, const QByteArray& bytes);
    static void PersistRootDirBlock(State& s);
    static void PersistFATBlock(State& s);

    static void applyDelete(State& s, TMultiNode* node);
    // Frees the chains of a node's files and takes the node out, writing nothing.
    static void removeNode(State& s, TMultiNode* node);
    static void applyAdd(State& s, const QString& name, const QByteArray& data, qint32 size, const QDateTime& now);

    // One look at the file: Open without its looks again.
    void openOnce(const QString& fileName, bool firstLook);
    void pause(int milliseconds) const;
    // `read` again, a bounded few times, while it ends before the file's size.
    template <class Read> auto readingAgainAtAnEarlyEnd(Read&& read) const;
    QDateTime now() const;

    std::unique_ptr<State> state_;
    StoreEnvironment environment_;
    mutable std::unique_ptr<platform::FileLock> lock_;
};

class TKestoCompoundFile : public TAbCompoundFile {
public:
    TKestoCompoundFile(const QString& fileName, const QString& volumeLabel, qint32 blockSize,
                       StoreEnvironment environment = {})
        : TAbCompoundFile(fileName, volumeLabel, blockSize, std::move(environment)) {}
};

namespace store {
// The part of a name after its last ':' or '\', cut to 28 characters.
QString storedName(const QString& name);
// The pause before a look again at a file a folder showed for a moment as it is not.
void pauseBeforeLookingAgain(const StoreEnvironment& environment, int milliseconds);
} // namespace store
