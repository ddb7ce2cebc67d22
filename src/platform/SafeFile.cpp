#include "platform/SafeFile.h"
#include "platform/FileCalls.h"
#include "platform/MessageTexts.h"
#include "platform/FileStamp.h"
#include "platform/SystemErrorText.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <map>
#include <vector>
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
    return fileCalls().lockWhole(fd, kind) == 0;
}

// The files a write leaves beside its target for a while: the target's name,
// a tag and the six letters or digits that mkostemp puts in place of the X's.
// Its new content is written to a temporary file; where names cannot be
// swapped, the old file waits under a name of its own until the new one is in
// its place, so a killed write's old file is never taken for a half-written one.
constexpr char TempTag[] = ".tmp-";
constexpr char MovedOutTag[] = ".old-";
constexpr char TempLetters[] = "XXXXXX";
constexpr qsizetype TempLetterCount = sizeof TempLetters - 1;

bool isNamedFor(const QByteArray& name, const QByteArray& targetName, const char* tag)
{
    const QByteArray prefix = targetName + tag;
    if (name.size() != prefix.size() + TempLetterCount || !name.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

QByteArray folderOf(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
}

// The names beside `target` that writes of it give their files with `tag`.
std::vector<QByteArray> namesFor(const QByteArray& target, const char* tag)
{
    const QByteArray folder = folderOf(target);
    const QByteArray targetName = target.mid(target.lastIndexOf('/') + 1);
    std::vector<QByteArray> names;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (isNamedFor(name, targetName, tag))
            names.push_back(folder + '/' + name);
    }
    ::closedir(dir);
    return names;
}

// Removes what writes of `target` that were killed left beside it: the
// temporary files, and the old files moved out of its place after the new
// one was in, whose status has not changed for `ageSeconds` before `now`
// (the status-change time of the file just written, so the file system's own
// clock judges). A write still running, here or through another mount whose
// locks this one cannot see, changes its files or renames them long before.
void removeWhatKilledWritesLeft(const QByteArray& target, const FileStamp& now, qint64 ageSeconds)
{
    for (const char* tag : {TempTag, MovedOutTag}) {
        for (const QByteArray& name : namesFor(target, tag)) {
            struct stat st {};
            if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            const qint64 age = now.changedSeconds - qint64(st.st_ctim.tv_sec)
                - (now.changedNanoseconds < qint64(st.st_ctim.tv_nsec) ? 1 : 0);
            if (age >= ageSeconds)
                ::unlink(name.constData());
        }
    }
}

// Where a file system has no such call, renameat2 with flags gives one of these.
bool flagsRefused(int err)
{
    return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP;
}

// Where a file system keeps one name a file, link(2) gives one of these.
bool linkRefused(int err)
{
    return err == EPERM || err == EOPNOTSUPP || err == ENOSYS;
}

// Gives the file `from` the name `to` where no file has it: 0, EEXIST when one
// has, or another error number. Where the file system has neither a rename
// that never replaces nor a second name, a plain rename follows a look at
// the name: free a moment before, it is taken over.
int moveWithoutReplacing(const QByteArray& from, const QByteArray& to)
{
    const FileCalls& calls = fileCalls();
    if (calls.renameat2(from.constData(), to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (!flagsRefused(errno))
        return errno;
    if (calls.link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData()); // left, it is a second name of the file: harmless
        return 0;
    }
    if (!linkRefused(errno))
        return errno;
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0)
        return EEXIST;
    // A name that cannot be looked at may lead to a file: it is not taken over.
    if (errno != ENOENT)
        return errno;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// A name of a write's files beside `target` (by `tag`) that no other file
// has, for a rename onto it (it holds an empty file of ours until then);
// empty, with errno, when none can be made.
QByteArray freshName(const QByteArray& target, const char* tag = TempTag)
{
    QByteArray name = target + tag + TempLetters;
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return {};
    ::close(fd);
    return name;
}

// Copies the whole of `file` to `to`, made for it (a file already there
// stays: EEXIST) and flushed to disk: 0 or the error number. A copy cut
// short is removed: it was made here and is no one's.
int copyToNewFile(const QByteArray& file, const QByteArray& to)
{
    const int from = ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    if (from < 0)
        return errno;
    struct stat st {};
    int fd = -1;
    int err = ::fstat(from, &st) != 0 ? errno : !S_ISREG(st.st_mode) ? EINVAL : 0;
    if (err == 0 && (fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                                 st.st_mode & 0777)) < 0)
        err = errno;
    if (err == 0) {
        QByteArray chunk(64 * 1024, Qt::Uninitialized);
        for (;;) {
            const ssize_t n = ::read(from, chunk.data(), size_t(chunk.size()));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                err = n < 0 ? errno : 0;
                break;
            }
            if ((err = writeAll(fd, QByteArray::fromRawData(chunk.constData(), n))) != 0)
                break;
        }
        if (err == 0 && ::fsync(fd) != 0)
            err = errno;
        if (::close(fd) != 0 && err == 0)
            err = errno;
        if (err != 0)
            ::unlink(to.constData());
    }
    ::close(from);
    return err;
}

// Takes a file that must not be lost out of our temporaries' names (which are
// removed once old) to "<target>.kept", numbered when taken: moved there, or
// where it cannot be moved, copied there whole (the file itself stays where
// it is). Returns where it is kept: the kept name, or its own when neither
// could be done.
QByteArray keepAside(const QByteArray& file, const QByteArray& target)
{
    for (const bool copy : {false, true}) {
        for (int n = 1; n <= 99; ++n) {
            const QByteArray kept = target + ".kept" + (n > 1 ? "-" + QByteArray::number(n) : QByteArray());
            const int err = copy ? copyToNewFile(file, kept) : moveWithoutReplacing(file, kept);
            if (err == 0)
                return kept;
            if (err != EEXIST)
                break;
        }
    }
    return file;
}

// Whether no file has the name now (another program took it away).
bool isGone(const QByteArray& name)
{
    struct stat st {};
    return ::lstat(name.constData(), &st) != 0 && errno == ENOENT;
}

bool namesDescriptor(const QByteArray& name, int fd)
{
    struct stat mine {}, named {};
    return ::fstat(fd, &mine) == 0 && ::lstat(name.constData(), &named) == 0 && mine.st_dev == named.st_dev
        && mine.st_ino == named.st_ino;
}

enum class ReplaceOutcome { Replaced, Refused, Failed };

// Puts the flushed temporary file in the target's place once `options.replaces`
// accepts the target, and accepts again what the replace took out of its
// place: swapped out where the file system swaps two names, else moved out
// first, with ours put in after by a call that never replaces. A refusal
// puts back what came out. Refused removes the temporary file; Failed
// leaves it, with the error number in error().
class CheckedReplace {
public:
    CheckedReplace(const QByteArray& temp, const QByteArray& target, const QString& path, int fd,
                   const WriteOptions& options)
        : temp_(temp), target_(target), path_(path), fd_(fd), options_(options)
    {
    }

    template <class Moment>
    ReplaceOutcome run(const Moment& moment)
    {
        if (!ask(path_, ReplaceCheck::InPlace))
            return refused();
        moment(WriteOptions::ForTests::Moment::Checked);
        if (fileCalls().renameat2(temp_.constData(), target_.constData(), RENAME_EXCHANGE) == 0)
            return checkSwapped();
        if (errno == ENOENT)
            return goneMeanwhile();
        if (!flagsRefused(errno))
            return failed(errno);
        return moveOutAndIn();
    }

    int error() const { return error_; }
    bool wentAside() const { return wentAside_; }

private:
    bool ask(const QByteArray& file, ReplaceCheck check) { return ask(QFile::decodeName(file), check); }
    bool ask(const QString& file, ReplaceCheck check) { return options_.replaces(file, check); }

    ReplaceOutcome refused()
    {
        ::unlink(temp_.constData());
        return ReplaceOutcome::Refused;
    }

    ReplaceOutcome failed(int err)
    {
        error_ = err;
        return ReplaceOutcome::Failed;
    }

    // The file was taken away after its check: asked again, the check says so.
    ReplaceOutcome goneMeanwhile()
    {
        if (!ask(path_, ReplaceCheck::InPlace))
            return refused();
        return failed(ENOENT);
    }

    // `alsoKept`: where a second file that came out is kept, if any.
    ReplaceOutcome aside(ReplaceAside::AtPath atPath, const QByteArray& file, int err,
                         const QByteArray& alsoKept = {})
    {
        wentAside_ = true;
        QByteArray kept = keepAside(file, target_);
        if (atPath != ReplaceAside::AtPath::Ours && kept == file && isGone(file)) {
            // The file that came out was put back meanwhile by another program
            // (the start-up of a copy that took this save for a killed one).
            atPath = ReplaceAside::AtPath::Another;
            kept.clear();
            err = 0;
        }
        if (options_.aside)
            *options_.aside = ReplaceAside{atPath, QFile::decodeName(kept), err ? systemErrorText(err) : QString(),
                                           QFile::decodeName(alsoKept)};
        return ReplaceOutcome::Refused;
    }

    // The temporary name now holds the file that was in the target's place.
    ReplaceOutcome checkSwapped()
    {
        if (ask(temp_, ReplaceCheck::TakenOut) && ask(temp_, ReplaceCheck::Content)) {
            ::unlink(temp_.constData());
            return ReplaceOutcome::Replaced;
        }
        // Ours stays in the place of the file that came out when they cannot be swapped back.
        if (fileCalls().renameat2(temp_.constData(), target_.constData(), RENAME_EXCHANGE) != 0)
            return aside(ReplaceAside::AtPath::Ours, temp_, errno);
        if (namesDescriptor(temp_, fd_))
            return refused();
        // Yet another program put a file in our file's place meanwhile; the swap back brought it out.
        return aside(ReplaceAside::AtPath::Another, temp_, 0);
    }

    ReplaceOutcome moveOutAndIn()
    {
        const QByteArray out = freshName(target_, MovedOutTag);
        if (out.isEmpty())
            return failed(errno);
        if (::rename(target_.constData(), out.constData()) != 0) {
            const int err = errno;
            ::unlink(out.constData());
            return err == ENOENT ? goneMeanwhile() : failed(err);
        }
        // No file has the target's name now: the quick look at what came out
        // comes first, the read of it whole once ours is in its place.
        if (!ask(out, ReplaceCheck::TakenOut)) {
            ::unlink(temp_.constData());
            return putBack(out);
        }
        const int err = moveWithoutReplacing(temp_, target_);
        if (err != 0) {
            ::unlink(temp_.constData());
            // Another program put a file there meanwhile: it stays, and the old one is kept.
            if (err == EEXIST)
                return aside(ReplaceAside::AtPath::Another, out, 0);
            const ReplaceOutcome back = putBack(out);
            return wentAside_ ? back : failed(err);
        }
        if (ask(out, ReplaceCheck::Content)) {
            ::unlink(out.constData());
            return ReplaceOutcome::Replaced;
        }
        return moveBack(out);
    }

    // Ours is in the target's place, and `out` is not what was checked: ours
    // is moved out again, and `out` put back.
    ReplaceOutcome moveBack(const QByteArray& out)
    {
        const QByteArray back = freshName(target_);
        if (back.isEmpty() || ::rename(target_.constData(), back.constData()) != 0) {
            const int err = errno;
            if (!back.isEmpty())
                ::unlink(back.constData());
            return err == ENOENT ? putBack(out) : aside(ReplaceAside::AtPath::Ours, out, err);
        }
        if (!namesDescriptor(back, fd_)) {
            // Another program put a file in our file's place meanwhile: that
            // one goes back, or is kept too where it cannot.
            const int err = moveWithoutReplacing(back, target_);
            if (err == 0)
                return aside(ReplaceAside::AtPath::Another, out, 0);
            const QByteArray kept = keepAside(back, target_);
            return aside(err == EEXIST ? ReplaceAside::AtPath::Another : ReplaceAside::AtPath::Nothing, out,
                         err == EEXIST ? 0 : err, kept == back && isGone(back) ? QByteArray() : kept);
        }
        ::unlink(back.constData());
        return putBack(out);
    }

    // `out` goes back to the target's name, where no file should be.
    ReplaceOutcome putBack(const QByteArray& out)
    {
        const int err = moveWithoutReplacing(out, target_);
        if (err == 0)
            return ReplaceOutcome::Refused;
        return aside(err == EEXIST ? ReplaceAside::AtPath::Another : ReplaceAside::AtPath::Nothing, out,
                     err == EEXIST ? 0 : err);
    }

    QByteArray temp_;
    QByteArray target_;
    QString path_;
    int fd_;
    const WriteOptions& options_;
    int error_ = 0;
    bool wentAside_ = false;
};

// The new file just put in place, once it is seen to hold `bytes` as written
// (`written` its stamp then, whose status-change time the rename moved), or
// could not be read back to see it; none when another program may have
// changed it since.
std::optional<WrittenFile> stampIfStillWritten(const FileLock& file, const QByteArray& bytes, const FileStamp& written)
{
    const std::optional<FileStamp> first = file.stamp();
    if (!first || !first->sameContentStampAs(written))
        return std::nullopt;
    QString unread;
    const FileLock::Comparison read = file.compareInChunks(
        bytes.size(),
        [&](qint64 at, const char* p, qint64 n) { return std::memcmp(p, bytes.constData() + at, size_t(n)) == 0; },
        &unread);
    if (read == FileLock::Comparison::Differs)
        return std::nullopt;
    // A change while it was read back moves its status-change time.
    if (file.stamp() != first)
        return std::nullopt;
    return WrittenFile{*first, read == FileLock::Comparison::Unread ? unread : QString()};
}

// What was learnt of each file system (by its device number): whether a
// checked write leaves no moment at which another program's file is written over.
std::map<quint64, bool>& checkedReplaceByDevice()
{
    static std::map<quint64, bool> known;
    return known;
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
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    writable_ = flags >= 0 && (flags & O_ACCMODE) == O_RDWR && ::fstat(fd, &st) == 0 && (st.st_mode & 0222) != 0;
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
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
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

Outcome writeFileAtomically(const QString& path, const QByteArray& bytes, const WriteOptions& options)
{
    const QByteArray target = nativePath(finalTarget(path));
    QByteArray temp = target + TempTag + TempLetters;
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return Outcome::failed(systemErrorText(errno));
    // Held until the rename (or the close): older copies of this program take
    // a temporary file that they can lock for one a killed write left.
    fileCalls().flock(fd, LOCK_EX | LOCK_NB);
    // The new file stays open to the end when it is to be locked (it is read
    // back through it) or checked (a swap undone is told by it).
    const bool keepOpen = options.lock != nullptr || bool(options.replaces);
    auto abandon = [&](int err, bool open) {
        if (open)
            ::close(fd);
        ::unlink(temp.constData());
        return Outcome::failed(systemErrorText(err));
    };
    using Moment = WriteOptions::ForTests::Moment;
    auto moment = [&](Moment m) {
        if (options.forTests.atMoment)
            options.forTests.atMoment(m);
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
    int unstamped = 0;
    const std::optional<FileStamp> ours = FileStamp::ofDescriptor(fd, &unstamped);
    if (!ours)
        return abandon(unstamped, true);
    moment(Moment::Flushed);
    if (!keepOpen && ::close(fd) != 0)
        return abandon(errno, false);
    if (options.replaces) {
        CheckedReplace replace(temp, target, path, fd, options);
        const ReplaceOutcome outcome = replace.run(moment);
        if (outcome == ReplaceOutcome::Refused) {
            ::close(fd);
            // A caller that does not ask where the files went is told that something did.
            if (replace.wentAside() && !options.aside)
                return Outcome::failed(messageText(own_text::FileOperationFailed));
            return Outcome::refused();
        }
        if (outcome == ReplaceOutcome::Failed)
            return abandon(replace.error(), true);
    } else if (options.mustBeNew) {
        if (const int err = moveWithoutReplacing(temp, target))
            return abandon(err, keepOpen);
    } else if (::rename(temp.constData(), target.constData()) != 0) {
        return abandon(errno, keepOpen);
    }
    moment(Moment::Replaced);
    if (options.lock) {
        options.lock->adopt(fd); // the old file's lock goes with its descriptor
        if (options.written)
            *options.written = stampIfStillWritten(*options.lock, bytes, *ours);
    } else if (keepOpen) {
        ::close(fd); // flushed and checked before the replace: nothing is left to fail
    }
    removeWhatKilledWritesLeft(target, *ours, options.forTests.leftoverAgeSeconds);
    return Outcome::done();
}

bool replacesOnlyWhatWasChecked(const QString& path)
{
    const QByteArray target = nativePath(finalTarget(path));
    struct stat st {};
    if (::stat(folderOf(target).constData(), &st) != 0)
        return true;
    auto& known = checkedReplaceByDevice();
    if (const auto it = known.find(quint64(st.st_dev)); it != known.end())
        return it->second;
    // Two files of our own, named as our temporaries, so a probe cut short is cleared like them.
    const QByteArray a = freshName(target);
    const QByteArray b = a.isEmpty() ? QByteArray() : freshName(target);
    // Unknown while a call fails for another reason than the file system's.
    const auto probe = [&]() -> std::optional<bool> {
        const FileCalls& calls = fileCalls();
        if (b.isEmpty())
            return std::nullopt;
        if (calls.renameat2(a.constData(), b.constData(), RENAME_EXCHANGE) == 0)
            return true;
        // The calls that never replace are tried on a free name.
        if (!flagsRefused(errno) || ::unlink(b.constData()) != 0)
            return std::nullopt;
        if (calls.renameat2(a.constData(), b.constData(), RENAME_NOREPLACE) == 0)
            return true;
        if (!flagsRefused(errno))
            return std::nullopt;
        if (calls.link(a.constData(), b.constData()) == 0)
            return true;
        if (linkRefused(errno))
            return false;
        return std::nullopt;
    };
    const std::optional<bool> checked = probe();
    for (const QByteArray& name : {a, b})
        if (!name.isEmpty())
            ::unlink(name.constData());
    if (!checked)
        return true;
    known[quint64(st.st_dev)] = *checked;
    return *checked;
}

MovedOutFile putBackMovedOut(const QString& path, const std::function<bool(const QString& file)>& whole)
{
    const QByteArray target = nativePath(finalTarget(path));
    struct Candidate {
        QByteArray name;
        struct stat st;
    };
    std::vector<Candidate> candidates;
    for (QByteArray& name : namesFor(target, MovedOutTag)) {
        struct stat st {};
        if (::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode))
            candidates.push_back({std::move(name), st});
    }
    // The file last in the target's place was written last: its content is the newest.
    auto newer = [](const struct timespec& a, const struct timespec& b) {
        return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
    };
    std::sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
        if (a.st.st_mtim.tv_sec != b.st.st_mtim.tv_sec || a.st.st_mtim.tv_nsec != b.st.st_mtim.tv_nsec)
            return newer(a.st.st_mtim, b.st.st_mtim);
        return newer(a.st.st_ctim, b.st.st_ctim);
    });
    for (const Candidate& c : candidates) {
        MovedOutFile found{MovedOutFile::Outcome::PutBack, QFile::decodeName(c.name), {}};
        const int fd = ::open(c.name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
        if (fd < 0) {
            if (errno == ENOENT)
                continue; // taken meanwhile
            found.outcome = MovedOutFile::Outcome::Failed;
            found.reason = systemErrorText(errno);
            return found;
        }
        // A save still running holds its old file locked as FileLock does: it
        // is not ours to put back. (A file system without locks says nothing.)
        const bool held = (!lockWhole(fd, F_RDLCK) && (errno == EACCES || errno == EAGAIN))
            || (fileCalls().flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK);
        if (held) {
            ::close(fd);
            found.outcome = MovedOutFile::Outcome::InUse;
            return found;
        }
        if (!whole(found.file)) {
            ::close(fd);
            continue;
        }
        const int err = moveWithoutReplacing(c.name, target);
        ::close(fd);
        if (err == 0)
            return found;
        found.outcome = err == EEXIST ? MovedOutFile::Outcome::Taken : MovedOutFile::Outcome::Failed;
        if (err != EEXIST)
            found.reason = systemErrorText(err);
        return found;
    }
    return {MovedOutFile::Outcome::NoneThere, {}, {}};
}

void for_tests::forgetFileSystems()
{
    checkedReplaceByDevice().clear();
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
