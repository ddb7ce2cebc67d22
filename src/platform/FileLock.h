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
    // over it replaces the file, and the lock stays with the old one); true
    // too while the name cannot be looked at (it tells of no other file).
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
    // The stamp every check of the file compares: one look at `path` by its
    // name, taken only where the name leads to the held file (none, with 0 in
    // *error, where it leads to another, and ENOENT where to none). Where the
    // name cannot be looked at (a failing disk, a share gone for a moment),
    // the held file's own, which the next look by name must match.
    std::optional<FileStamp> stampAtName(const QString& path, int* error = nullptr) const;
    // Takes over an open descriptor, open for writing, that already holds the lock.
    void adopt(int fd);
    // The lock moves to `name`, a second name just given to the held file,
    // before the name it was opened by is removed (see holdAtName).
    bool moveTo(const QByteArray& name);

private:
    int fd_ = -1;
    bool writable_ = false;
};

// A record lock over the whole file (F_SETLK through FileCalls, without
// waiting). It belongs to this process and the file, so it survives a rename
// over the file's name only if it was taken on the new file first.
bool lockWhole(int fd, short kind);

// Opens `name`, a second name just given to the file that `fd` holds locked,
// takes the same lock through it and closes `fd`, which is then the new
// descriptor; false (with errno, EEXIST where another file has the name) and
// `fd` as it was where it cannot. A name that is removed while a descriptor
// holds its file open is hidden by FUSE as ".fuse_hidden…" (and by NFS as
// ".nfs…") for as long as it is open, or leaves the descriptor without a file
// (bindfs -o hard_remove); and where each name is its own file to the kernel
// (FUSE), a lock on the old name is no lock on the new one. Where both names
// are one file (a local disk, NFS) the close drops the process's lock on it,
// so it is taken again after.
bool holdAtName(int& fd, const QByteArray& name);

} // namespace platform
