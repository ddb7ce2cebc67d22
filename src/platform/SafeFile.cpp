#include "platform/SafeFile.h"
#include "platform/MessageTexts.h"
#include "platform/FileStamp.h"
#include "platform/SystemErrorText.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

// Writes all of `bytes`, retrying short writes; 0 or the error number.
int writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        p += n;
        left -= n;
    }
    return 0;
}

// Reads from the current offset up to maxSize bytes; one byte more means too large.
bool readAllFrom(int fd, QByteArray& bytes, qint64 maxSize, QString* error)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(error, systemErrorText(errno));
    if (!S_ISREG(st.st_mode))
        return fail(error, messageText(own_text::NotARegularFile));
    if (st.st_size > maxSize)
        return fail(error, messageText(own_text::FileTooLarge));
    QByteArray data;
    data.reserve(qsizetype(st.st_size) + 1);
    constexpr qsizetype Chunk = 64 * 1024;
    for (;;) {
        // The size can change while we read: the cap holds whatever it says.
        if (data.size() > maxSize)
            return fail(error, messageText(own_text::FileTooLarge));
        const qsizetype at = data.size();
        data.resize(at + Chunk);
        const ssize_t n = ::read(fd, data.data() + at, size_t(Chunk));
        if (n < 0 && errno == EINTR) {
            data.resize(at);
            continue;
        }
        if (n < 0)
            return fail(error, systemErrorText(errno));
        data.resize(at + n);
        if (n == 0)
            break;
    }
    if (data.size() > maxSize)
        return fail(error, messageText(own_text::FileTooLarge));
    bytes = std::move(data);
    return true;
}

// Opens without waiting: a pipe without a writer would block an ordinary open.
int openForReading(const QString& path, QString* error)
{
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        fail(error, systemErrorText(errno));
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        fail(error, messageText(own_text::NotARegularFile));
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// The file a rename must replace: a symbolic link is followed, so the link stays.
QString finalTarget(const QString& path)
{
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : path;
}

mode_t newFileMode(const QByteArray& target, bool readOnly)
{
    struct stat st {};
    mode_t mode;
    if (::stat(target.constData(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (readOnly)
        mode &= ~mode_t(0222);
    return mode;
}

// A record lock over the whole file. It belongs to this process and the
// file, so it survives a rename over the file's name only if it was taken
// on the new file first; other processes asking for it are refused.
bool lockWhole(int fd, short kind)
{
    struct flock lk {};
    lk.l_type = kind;
    lk.l_whence = SEEK_SET;
    lk.l_start = 0;
    lk.l_len = 0;
    return ::fcntl(fd, F_SETLK, &lk) == 0;
}

// The temporary files of a write: the target's name, this tag and the six
// letters or digits that mkostemp puts in place of the X's.
constexpr char TempTag[] = ".tmp-";
constexpr char TempLetters[] = "XXXXXX";
constexpr qsizetype TempLetterCount = sizeof TempLetters - 1;

bool isOurTemporaryOf(const QByteArray& name, const QByteArray& targetName)
{
    const QByteArray prefix = targetName + TempTag;
    if (name.size() != prefix.size() + TempLetterCount || !name.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Removes what writes of `target` that were killed before their rename left
// beside it. A write holds its temporary file locked until it is renamed, so
// one still running elsewhere keeps its file; a killed one's lock is gone.
void removeLeftoverTemporaries(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    const QByteArray targetName = target.mid(slash + 1);
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!isOurTemporaryOf(name, targetName))
            continue;
        const int fd = ::openat(dirFd, name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
        if (fd < 0)
            continue;
        struct stat mine {}, named {};
        if (::fstat(fd, &mine) == 0 && S_ISREG(mine.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(dirFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && mine.st_dev == named.st_dev
            && mine.st_ino == named.st_ino)
            ::unlinkat(dirFd, name.constData(), 0);
        ::close(fd);
    }
    ::closedir(dir);
}

enum class ReplaceOutcome { Replaced, Refused, Failed };

// Swaps two names in one step; -1 (errno) where the file system cannot.
int exchangeNames(const QByteArray& a, const QByteArray& b)
{
    return ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE);
}

bool namesDescriptor(const QByteArray& name, int fd)
{
    struct stat mine {}, named {};
    return ::fstat(fd, &mine) == 0 && ::lstat(name.constData(), &named) == 0 && mine.st_dev == named.st_dev
        && mine.st_ino == named.st_ino;
}

// Puts the flushed temporary file in the target's place once `options.replaces`
// accepts the target, and, where the names can be swapped, accepts again what
// the swap took out; a refusal there swaps them back. Refused removes the
// temporary file; Failed leaves it, and errno.
template <class Moment>
ReplaceOutcome replaceChecked(const QByteArray& temp, const QByteArray& target, const QString& path, int fd,
                              const WriteOptions& options, const Moment& moment)
{
    if (!options.replaces(path, false)) {
        ::unlink(temp.constData());
        return ReplaceOutcome::Refused;
    }
    moment(WriteMoment::Checked);
    if (exchangeNames(temp, target) != 0) {
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return ReplaceOutcome::Failed;
        // No swap on this file system: the check just before the rename is all there is.
        return ::rename(temp.constData(), target.constData()) == 0 ? ReplaceOutcome::Replaced
                                                                   : ReplaceOutcome::Failed;
    }
    // The temporary name now holds the file that was in the target's place.
    if (options.replaces(QFile::decodeName(temp), true)) {
        ::unlink(temp.constData());
        return ReplaceOutcome::Replaced;
    }
    // Not the file that was checked: it goes back, and ours goes (unless yet
    // another program moved something in meanwhile, which is left alone).
    const int saved = errno;
    if (exchangeNames(temp, target) == 0 && namesDescriptor(temp, fd))
        ::unlink(temp.constData());
    errno = saved;
    return ReplaceOutcome::Refused;
}

// The stamp of the file just put in place, once it is seen to hold `bytes`
// as written (`written` its stamp then, whose status-change time the rename
// moved); none when another program may have changed it since.
std::optional<FileStamp> stampIfStillWritten(const FileLock& file, const QByteArray& bytes, const FileStamp& written)
{
    const std::optional<FileStamp> first = file.stamp();
    if (!first || !first->sameContentStampAs(written))
        return std::nullopt;
    const bool same = file.readInChunks(bytes.size(), [&](qint64 at, const char* p, qint64 n) {
        return std::memcmp(p, bytes.constData() + at, size_t(n)) == 0;
    });
    if (!same)
        return std::nullopt;
    // A change while it was read back moves its status-change time.
    if (file.stamp() != first)
        return std::nullopt;
    return first;
}

} // namespace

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
}

bool FileLock::acquire(const QString& path, QString* error)
{
    // A second descriptor on the same file would drop the lock when the first closes.
    if (holds(path))
        return true;
    int fd = ::open(nativePath(path).constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    short kind = F_WRLCK;
    if (fd < 0 && errno == EACCES) {
        // A file we may not write can still be held against writers.
        fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        kind = F_RDLCK;
    }
    if (fd < 0)
        return fail(error, systemErrorText(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(error, messageText(own_text::NotARegularFile));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!lockWhole(fd, kind)) {
        const int err = errno;
        ::close(fd);
        return fail(error, err == EACCES || err == EAGAIN ? messageText(own_text::FileInUse)
                                                          : systemErrorText(err));
    }
    adopt(fd);
    return true;
}

bool FileLock::holds(const QString& path) const
{
    struct stat mine {}, named {};
    return fd_ >= 0 && ::fstat(fd_, &mine) == 0 && ::stat(nativePath(path).constData(), &named) == 0
        && mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
}

bool FileLock::readAll(QByteArray& bytes, qint64 maxSize, QString* error) const
{
    if (fd_ < 0)
        return fail(error, messageText(own_text::FileNotOpen));
    if (::lseek(fd_, 0, SEEK_SET) != 0)
        return fail(error, systemErrorText(errno));
    return readAllFrom(fd_, bytes, maxSize, error);
}

qint64 FileLock::size(QString* error) const
{
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        fail(error, fd_ < 0 ? messageText(own_text::FileNotOpen) : systemErrorText(errno));
        return -1;
    }
    return qint64(st.st_size);
}

bool FileLock::readInChunks(qint64 size, const std::function<bool(qint64 at, const char* bytes, qint64 n)>& same) const
{
    constexpr qint64 Chunk = 64 * 1024;
    QByteArray chunk(qsizetype(qMin(size, Chunk)), Qt::Uninitialized);
    for (qint64 at = 0; at < size; at += Chunk) {
        const qint64 n = qMin(Chunk, size - at);
        if (readAt(at, chunk.data(), n) != n || !same(at, chunk.constData(), n))
            return false;
    }
    return true;
}

std::optional<FileStamp> FileLock::stamp() const
{
    return FileStamp::ofDescriptor(fd_);
}

qint64 FileLock::readAt(qint64 offset, char* into, qint64 n, QString* error) const
{
    if (fd_ < 0) {
        fail(error, messageText(own_text::FileNotOpen));
        return -1;
    }
    qint64 got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd_, into + got, size_t(n - got), off_t(offset + got));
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

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error, const WriteOptions& options)
{
    const QByteArray target = nativePath(finalTarget(path));
    QByteArray temp = target + TempTag + TempLetters;
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(error, systemErrorText(errno));
    // Held until the rename (or the close): the sign that this file is still being written.
    ::flock(fd, LOCK_EX | LOCK_NB);
    // The new file stays open to the end when it is to be locked (it is read
    // back through it) or checked (a swap undone is told by it).
    const bool keepOpen = options.lock != nullptr || bool(options.replaces);
    auto abandon = [&](int err, bool open) {
        if (open)
            ::close(fd);
        ::unlink(temp.constData());
        return fail(error, systemErrorText(err));
    };
    auto moment = [&](WriteMoment m) {
        if (options.atMoment)
            options.atMoment(m);
    };
    if (const int err = writeAll(fd, bytes))
        return abandon(err, true);
    // Delayed write errors (a full disk, a network share) surface here.
    if (::fsync(fd) != 0)
        return abandon(errno, true);
    if (::fchmod(fd, newFileMode(target, options.readOnly)) != 0)
        return abandon(errno, true);
    if (keepOpen && !lockWhole(fd, F_WRLCK))
        return abandon(errno, true);
    // The new file as written, from its own descriptor, before any other program can reach it by name.
    const std::optional<FileStamp> ours = FileStamp::ofDescriptor(fd);
    if (!ours)
        return abandon(errno, true);
    moment(WriteMoment::Flushed);
    if (!keepOpen && ::close(fd) != 0)
        return abandon(errno, false);
    if (options.replaces) {
        const ReplaceOutcome outcome = replaceChecked(temp, target, path, fd, options, moment);
        if (outcome == ReplaceOutcome::Refused) {
            if (keepOpen)
                ::close(fd);
            return fail(error, QString());
        }
        if (outcome == ReplaceOutcome::Failed)
            return abandon(errno, keepOpen);
    } else if (::rename(temp.constData(), target.constData()) != 0) {
        return abandon(errno, keepOpen);
    }
    moment(WriteMoment::Replaced);
    if (options.lock) {
        options.lock->adopt(fd); // the old file's lock goes with its descriptor
        if (options.written)
            *options.written = stampIfStillWritten(*options.lock, bytes, *ours);
    } else if (keepOpen) {
        ::close(fd); // flushed and checked before the replace: nothing is left to fail
    }
    removeLeftoverTemporaries(target);
    return true;
}

bool readWholeFile(const QString& path, QByteArray& bytes, qint64 maxSize, QString* error)
{
    const int fd = openForReading(path, error);
    if (fd < 0)
        return false;
    const bool ok = readAllFrom(fd, bytes, maxSize, error);
    ::close(fd);
    return ok;
}

} // namespace platform
