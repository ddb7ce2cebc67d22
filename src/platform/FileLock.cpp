#include "platform/FileLock.h"
#include "platform/FileBytes.h"
#include "platform/FileCalls.h"
#include "platform/MessageTexts.h"
#include "platform/SystemErrorText.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

using file_bytes::fail;
using file_bytes::nativePath;

bool lockWhole(int fd, short kind)
{
    return fileCalls().lockWhole(fd, kind) == 0;
}

bool holdAtName(int& fd, const QByteArray& name)
{
    const int flags = ::fcntl(fd, F_GETFL);
    const bool forWriting = flags >= 0 && (flags & O_ACCMODE) == O_RDWR;
    const int moved = ::open(name.constData(), (forWriting ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    if (moved < 0)
        return false;
    // Another program's file put at the name meanwhile is not ours to hold.
    // A second name is the same file by its number, or on a folder that
    // numbers each name of its own (sshfs) by its size and time.
    const std::optional<FileStamp> mine = FileStamp::ofDescriptor(fd);
    const std::optional<FileStamp> there = FileStamp::ofDescriptor(moved);
    if (!mine || !there || !(there->sameFileAs(*mine) || there->sameSizeAndTimeAs(*mine))) {
        ::close(moved);
        errno = EEXIST;
        return false;
    }
    const short kind = forWriting ? F_WRLCK : F_RDLCK;
    if (!lockWhole(moved, kind)) {
        const int err = errno;
        ::close(moved);
        errno = err;
        return false;
    }
    ::close(fd);
    lockWhole(moved, kind);
    fd = moved;
    return true;
}

FileLock::~FileLock()
{
    release();
}

void FileLock::release()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void FileLock::adopt(int fd)
{
    release();
    fd_ = fd;
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    writable_ = flags >= 0 && (flags & O_ACCMODE) == O_RDWR && fileCalls().fstat(fd, &st) == 0
        && (st.st_mode & 0222) != 0;
}

bool FileLock::moveTo(const QByteArray& name)
{
    return fd_ >= 0 && holdAtName(fd_, name);
}

bool FileLock::acquire(const QString& path, QString* error, bool* inUse)
{
    if (inUse)
        *inUse = false;
    // A second descriptor on the same file would drop the lock when the first closes.
    if (holds(path))
        return true;
    int fd = ::open(nativePath(path).constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    const bool forWriting = fd >= 0 || errno != EACCES;
    if (!forWriting)
        fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return fail(error, systemErrorText(errno));
    struct stat st {};
    if (fileCalls().fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(error, messageText(own_text::NotARegularFile));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto refuse = [&](int err) {
        ::close(fd);
        const bool held = err == EACCES || err == EAGAIN || err == EWOULDBLOCK;
        if (inUse)
            *inUse = held;
        return fail(error, held ? messageText(own_text::FileInUse) : systemErrorText(err));
    };
    // A file we may not write is held against writers, which a read lock
    // does; and against another reader holding it as we do, which only an
    // exclusive lock of the whole file does that a read-only descriptor can
    // take. A file system without it (it may say so) leaves the read lock
    // alone: NFS, which makes that lock a record lock, refuses it on a
    // descriptor open for reading (EBADF), and no other lock is to be had there.
    if (!lockWhole(fd, forWriting ? F_WRLCK : F_RDLCK))
        return refuse(errno);
    if (!forWriting && fileCalls().flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return refuse(errno);
    adopt(fd);
    return true;
}

bool FileLock::holds(const QString& path) const
{
    const std::optional<FileStamp> mine = stamp();
    if (!mine)
        return false;
    int err = 0;
    const std::optional<FileStamp> named = FileStamp::ofPath(path, &err);
    // A name that cannot be looked at (a failing disk, a share gone for a
    // moment) tells nothing of another file: the held one stays, and the
    // store's check of it says why it cannot be told.
    if (!named)
        return err != ENOENT && err != ENOTDIR;
    return named->sameFileAs(*mine);
}

std::optional<FileStamp> FileLock::stampAtName(const QString& path, int* error) const
{
    int err = 0;
    std::optional<FileStamp> named = FileStamp::ofPath(path, &err);
    if (!named && err != ENOENT && err != ENOTDIR)
        return stamp(error);
    if (!named) {
        if (error)
            *error = err;
        return std::nullopt;
    }
    const std::optional<FileStamp> mine = stamp(error);
    if (!mine)
        return std::nullopt;
    if (!named->sameFileAs(*mine)) {
        if (error)
            *error = 0;
        return std::nullopt;
    }
    return named;
}

bool FileLock::readAll(QByteArray& bytes, qint64 maxSize, QString* error) const
{
    if (fd_ < 0)
        return fail(error, messageText(own_text::FileNotOpen));
    if (::lseek(fd_, 0, SEEK_SET) != 0)
        return fail(error, systemErrorText(errno));
    return file_bytes::readAllFrom(fd_, bytes, maxSize, error);
}

qint64 FileLock::size(QString* error) const
{
    struct stat st {};
    if (fd_ < 0 || fileCalls().fstat(fd_, &st) != 0) {
        fail(error, fd_ < 0 ? messageText(own_text::FileNotOpen) : systemErrorText(errno));
        return -1;
    }
    return qint64(st.st_size);
}

FileLock::Comparison FileLock::compareInChunks(qint64 size,
                                               const std::function<bool(qint64 at, const char* bytes, qint64 n)>& same,
                                               QString* error) const
{
    // Large reads: each costs a system call, and on a network or FUSE folder a round trip.
    constexpr qint64 Chunk = 1024 * 1024;
    QByteArray chunk(qsizetype(qMin(size, Chunk)), Qt::Uninitialized);
    for (qint64 at = 0; at < size; at += Chunk) {
        const qint64 n = qMin(Chunk, size - at);
        const qint64 got = readAt(at, chunk.data(), n, error);
        if (got < 0)
            return Comparison::Unread;
        if (got != n || !same(at, chunk.constData(), n))
            return Comparison::Differs;
    }
    return Comparison::Same;
}

std::optional<FileStamp> FileLock::stamp(int* error) const
{
    return FileStamp::ofDescriptor(fd_, error);
}

qint64 FileLock::readAt(qint64 offset, char* into, qint64 n, QString* error) const
{
    if (fd_ < 0) {
        fail(error, messageText(own_text::FileNotOpen));
        return -1;
    }
    qint64 got = 0;
    while (got < n) {
        const ssize_t r = fileCalls().pread(fd_, into + got, size_t(n - got), off_t(offset + got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            fail(error, systemErrorText(errno));
            return -1;
        }
        if (r == 0)
            break;
        got += r;
    }
    return got;
}

} // namespace platform
