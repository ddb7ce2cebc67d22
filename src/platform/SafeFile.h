#pragma once
#include "platform/FileStamp.h"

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
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Opens the file and takes the lock without waiting; false (with a
    // reason) when the file cannot be opened or another holder has it.
    // A lock held before is released only when the new one is taken.
    bool acquire(const QString& path, QString* error = nullptr);
    void release();
    bool held() const { return fd_ >= 0; }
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
    // Reads the first `size` bytes of the locked file a chunk at a time (each
    // at a multiple of 64 KB) and gives each to `same`: false when it refuses
    // one or the file ends sooner.
    bool readInChunks(qint64 size, const std::function<bool(qint64 at, const char* bytes, qint64 n)>& same) const;
    // The locked file's identity, size and times now.
    std::optional<FileStamp> stamp() const;
    // Takes over an open descriptor that already holds the lock.
    void adopt(int fd);

private:
    int fd_ = -1;
};

// The moments of a write at which a test can make another program's change land.
enum class WriteMoment {
    Flushed,  // the new file is whole and flushed; the old one is not yet checked
    Checked,  // the old file was accepted and is about to be replaced
    Replaced, // the new file has taken the old one's place and is not yet read back
};

struct WriteOptions {
    // The new file gets no write permission (the system log between writes);
    // our own next rewrite replaces it all the same.
    bool readOnly = false;
    // When given, the new file is locked before it takes the old one's place
    // and the lock moves here, so no other holder can slip in between.
    FileLock* lock = nullptr;
    // When given, the old file is replaced only while this accepts it. It is
    // asked once the new file is flushed, right before the replace, of the
    // path (`takenOut` false). Where the file system swaps two names in one
    // step, the new file is swapped in and this is asked again of the old
    // file that came out, then under the temporary name and with its
    // status-change time moved by the swap (`takenOut` true); refused then,
    // it is swapped back. Where it cannot, a plain rename follows the first
    // question. A refused write returns false with an empty reason.
    std::function<bool(const QString& file, bool takenOut)> replaces;
    // With `lock`: receives the new file's stamp in its place, taken from its
    // own descriptor once what the file holds, read back, is what was
    // written. It stays empty when another program may have changed the file
    // right after the replace.
    std::optional<FileStamp>* written = nullptr;
    // For tests: runs at each moment of the write. Off unless given.
    std::function<void(WriteMoment)> atMoment;
};

// Writes a whole file through a temporary file beside it and a rename. Every
// write, the flush to disk and the close are checked before the rename, so a
// full disk, a size limit or any write error leaves the previous file exactly
// as it was and returns false (with a reason in *error when given). The new
// file keeps the old one's permissions; a read-only old file is replaced too
// (the rename needs write access to the folder only). A write that succeeds
// also removes the temporary files that killed writes of the same file left
// beside it ("<name>.tmp-" and six letters or digits), and nothing else.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                         const WriteOptions& options = {});

// Reads a whole regular file of at most maxSize bytes; false for anything
// else (devices and pipes are refused without reading them).
bool readWholeFile(const QString& path, QByteArray& bytes, qint64 maxSize = 64 * 1024 * 1024,
                   QString* error = nullptr);

} // namespace platform
