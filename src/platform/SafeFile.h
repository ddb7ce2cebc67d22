#pragma once
#include "platform/FileStamp.h"
#include "platform/Outcome.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace platform {

// An advisory lock on one whole file (a POSIX record lock), held through an
// open descriptor for as long as this object holds it. Other processes that
// ask for it are refused; nothing stops a program that does not ask. It is
// the process's lock: closing any other descriptor of the same file in this
// process releases it, so the holder should be the only one to open it.
// A file this user may not write is held for reading, and reserved against
// another holder all the same where the file system allows it.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Opens the file and takes the lock without waiting; false (with a
    // reason) when the file cannot be opened or another holder has it, which
    // `inUse` tells apart. A lock held before is released only when the new
    // one is taken.
    bool acquire(const QString& path, QString* error = nullptr, bool* inUse = nullptr);
    void release();
    bool held() const { return fd_ >= 0; }
    // Whether the held file may be written, as it was when the lock was
    // taken: opened for writing, and not made read-only (a file without write
    // permission is read-only to root too, though root could write it).
    bool writable() const { return fd_ >= 0 && writable_; }
    // Whether the lock is on the file that `path` names now (a rename
    // over it replaces the file, and the lock stays with the old one).
    bool holds(const QString& path) const;
    // The whole locked file, at most maxSize bytes.
    bool readAll(QByteArray& bytes, qint64 maxSize, QString* error = nullptr) const;
    // The locked file's size now; -1 (with a reason) when it cannot be had.
    qint64 size(QString* error = nullptr) const;
    // Reads n bytes of the locked file from `offset` into `into`; the count
    // read, fewer only where the file ends, or -1 (with a reason).
    qint64 readAt(qint64 offset, char* into, qint64 n, QString* error = nullptr) const;
    // What a comparison of the file with bytes of the caller's found: the
    // same bytes, others (or fewer), or nothing, its read having failed.
    enum class Comparison { Same, Differs, Unread };
    // Reads the first `size` bytes of the locked file a chunk at a time (each
    // at a multiple of 64 KB) and gives each to `same`: Differs when it
    // refuses one or the file ends sooner, Unread with a reason in *error
    // when a read fails.
    Comparison compareInChunks(qint64 size, const std::function<bool(qint64 at, const char* bytes, qint64 n)>& same,
                               QString* error = nullptr) const;
    // The locked file's identity, size and times now (see FileStamp::ofDescriptor).
    std::optional<FileStamp> stamp(int* error = nullptr) const;
    // Takes over an open descriptor, open for writing, that already holds the lock.
    void adopt(int fd);

private:
    int fd_ = -1;
    bool writable_ = false;
};

// The questions a checked write asks of the file it is to replace.
enum class ReplaceCheck {
    InPlace,  // the file at the path, right before the replace
    TakenOut, // the file the replace took out of the path's place, under a name of
              // ours (its status-change time moved by the rename): the one checked?
    Content,  // and does it hold what was checked (a read of it whole)?
};

// The new file of a checked write in its place, as the write left it.
struct WrittenFile {
    FileStamp stamp;
    // Empty once what the file holds, read back, is what was written; else
    // why it could not be read back: it is the file written, by its stamp,
    // but what it holds is not yet confirmed.
    QString unread;
};

// Where the files are when a checked replace met a surprise that it could
// not undo whole: the file taken out of the target's place is kept under a
// name of its own, "<target>.kept" (numbered when taken), moved there or,
// where it cannot be moved, copied there; failing both, it is where it is.
struct ReplaceAside {
    enum class AtPath { Ours, Another, Nothing };
    AtPath atPath = AtPath::Another; // what the target's name leads to now
    QString kept;                    // the file taken out of the target's place; empty when another
                                     // program put it back in its place meanwhile
    QString reason;                  // why it could not go back; empty when another file took its place
    QString alsoKept;                // a file another program put in our file's place meanwhile,
                                     // which could not go back there; empty when none
};

// How long a temporary file of a write (or an old file it moved out) must
// have been left unchanged before another write takes it for one a killed
// write left: a write still running
// elsewhere (through another mount, whose locks this one may not see) keeps
// changing its files, or renames them, long before that.
constexpr qint64 LeftoverAgeSeconds = 24 * 3600;

struct WriteOptions {
    // The new file gets no write permission (the system log between writes);
    // our own next rewrite replaces it all the same.
    bool readOnly = false;
    // The file is made only where there is none: one that another program
    // made meanwhile is left alone and the write fails ("the file exists").
    bool mustBeNew = false;
    // When given, the new file is locked before it takes the old one's place
    // and the lock moves here, so no other holder can slip in between.
    FileLock* lock = nullptr;
    // When given, the old file is replaced only while this accepts it. It is
    // asked once the new file is flushed, right before the replace, of the
    // path (InPlace), and then of the file that the replace took out of the
    // path's place (TakenOut, then Content). Where the file system swaps two
    // names in one step, the new file is swapped in, and a refusal swaps them
    // back. Elsewhere the old file is moved out and asked TakenOut (a refusal
    // puts it back), the new one is put in by a call that never replaces,
    // and then Content is asked (a refusal moves ours out again and puts the
    // old one back): no file has the path's name only for a moment. A
    // refused write comes back refused: the check that refused knows why.
    std::function<bool(const QString& file, ReplaceCheck check)> replaces;
    // With `replaces`: set (and the write refused) when a refusal or a failure
    // could not be undone whole.
    std::optional<ReplaceAside>* aside = nullptr;
    // With `lock`: receives the new file's stamp in its place, taken from its
    // own descriptor, once what the file holds, read back, is what was
    // written (or could not be read back, as said). It stays empty when
    // another program may have changed the file right after the replace.
    std::optional<WrittenFile>* written = nullptr;

    // Seams for tests; the program leaves them as they are.
    struct ForTests {
        // The moments of a write at which a test can make another program's change land.
        enum class Moment {
            Flushed,  // the new file is whole and flushed; the old one is not yet checked
            Checked,  // the old file was accepted and is about to be replaced
            Replaced, // the new file has taken the old one's place and is not yet read back
        };
        // Runs at each moment of the write.
        std::function<void(Moment)> atMoment;
        // How long the temporary and moved-out files that killed writes of
        // this file left must have been unchanged before a write removes
        // them: 0 lets a test see them go at once.
        qint64 leftoverAgeSeconds = LeftoverAgeSeconds;
    };
    ForTests forTests;
};

// Writes a whole file through a temporary file beside it and a rename. Every
// write, the flush to disk and the close are checked before the rename, so a
// full disk, a size limit or any write error leaves the previous file exactly
// as it was and fails, with the reason. The new
// file keeps the old one's permissions; a read-only old file is replaced too
// (the rename needs write access to the folder only). A write that succeeds
// also removes the files that killed writes of the same file left beside it
// (temporary files, "<name>.tmp-" and six letters or digits, and old files
// moved out, "<name>.old-" and six, unchanged for LeftoverAgeSeconds),
// and nothing else.
Outcome writeFileAtomically(const QString& path, const QByteArray& bytes, const WriteOptions& options = {});

// Whether a checked write of `path` (WriteOptions::replaces) leaves no moment
// at which a file another program puts in its place is written over: the
// file system swaps two names in one step, or moves a file to a name without
// replacing one there, or gives a file a second name. Learnt once for each
// file system by trying those calls on two files of our own beside `path`;
// true when they cannot be tried there (a folder we may not write).
bool replacesOnlyWhatWasChecked(const QString& path);

// A checked write that cannot swap names moves the old file out of its
// place as "<name>.old-" and six letters or digits until its own file is in;
// one killed in between leaves no file at the path, and its old file there.
struct MovedOutFile {
    enum class Outcome {
        NoneThere, // no such file that `whole` accepts
        PutBack,   // `file` is at the path again
        Taken,     // another file came to the path meanwhile: it stays, and so does `file`
        InUse,     // `file` is held by a write still running
        Failed,    // `file` could not be put back, for `reason`
    };
    Outcome outcome = Outcome::NoneThere;
    QString file;
    QString reason;
};

// Where no file is at `path`: puts back the newest (last modified) such file
// that `whole` accepts by a call that never replaces, so a file another
// program made at the path meanwhile stays. The others stay as they are:
// once a write puts a file in its place, it removes those old enough.
MovedOutFile putBackMovedOut(const QString& path, const std::function<bool(const QString& file)>& whole);

// Reads a whole regular file of at most maxSize bytes; false for anything
// else (devices and pipes are refused without reading them).
bool readWholeFile(const QString& path, QByteArray& bytes, qint64 maxSize = 64 * 1024 * 1024,
                   QString* error = nullptr);

} // namespace platform
