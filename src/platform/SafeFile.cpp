#include "platform/SafeFile.h"
#include "platform/CheckedReplace.h"
#include "platform/FileBytes.h"
#include "platform/FileCalls.h"
#include "platform/MessageTexts.h"
#include "platform/SystemErrorText.h"
#include "platform/WriteFileNames.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

using file_bytes::fail;
using file_bytes::nativePath;
using namespace write_names;

namespace {

// Opens without waiting: a pipe without a writer would block an ordinary open.
int openForReading(const QString& path, QString* error)
{
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        fail(error, systemErrorText(errno));
        return -1;
    }
    struct stat st {};
    if (fileCalls().fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        fail(error, messageText(own_text::NotARegularFile));
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

mode_t newFileMode(const QByteArray& target, bool readOnly)
{
    struct stat st {};
    mode_t mode;
    if (fileCalls().stat(target.constData(), &st) == 0) {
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

// The new file just put in place at `path`, once it is seen to hold `bytes`
// as written, or could not be read back to see it; none when another program
// may have changed it since. Its stamp is one look by its name that leads to
// the held file: every later check looks so. The times are not asked: a FUSE
// or network folder moves them itself as a file is renamed or closed (rclone).
std::optional<WrittenFile> stampIfStillWritten(const FileLock& file, const QString& path, const QByteArray& bytes)
{
    const std::optional<FileStamp> first = file.stampAtName(path);
    if (!first || first->size != bytes.size())
        return std::nullopt;
    QString unread;
    const FileLock::Comparison read = file.compareInChunks(
        bytes.size(),
        [&](qint64 at, const char* p, qint64 n) { return std::memcmp(p, bytes.constData() + at, size_t(n)) == 0; },
        &unread);
    if (read == FileLock::Comparison::Differs)
        return std::nullopt;
    // Another file renamed in while it was read back.
    const std::optional<FileStamp> after = file.stampAtName(path);
    if (!after || after->size != first->size)
        return std::nullopt;
    return WrittenFile{*after, read == FileLock::Comparison::Unread ? unread : QString()};
}

} // namespace

Outcome writeFileAtomically(const QString& path, const QByteArray& bytes, const WriteOptions& options)
{
    const FileCalls& calls = fileCalls();
    const QByteArray target = nativePath(finalTarget(path));
    QByteArray temp = target + TempTag + TempLetters;
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return Outcome::failed(systemErrorText(errno));
    // Held until the rename (or the close): older copies of this program take
    // a temporary file that they can lock for one a killed write left.
    calls.flock(fd, LOCK_EX | LOCK_NB);
    // The new file stays open to the end when it is to be locked (it is read
    // back through it) or checked (a swap undone is told by it).
    const bool keepOpen = options.lock != nullptr || bool(options.replaces);
    auto abandon = [&](int err, bool open) {
        if (open && fd >= 0)
            ::close(fd);
        calls.unlink(temp.constData());
        return Outcome::failed(systemErrorText(err));
    };
    using Moment = WriteOptions::ForTests::Moment;
    auto moment = [&](Moment m) {
        if (options.forTests.atMoment)
            options.forTests.atMoment(m);
    };
    if (const int err = file_bytes::writeAll(fd, bytes))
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
    // Ours goes in by a second name where the file system gives no other way:
    // the descriptor kept open moves to the target's name first.
    auto holdAtTarget = [&] { holdAtName(fd, target); };
    QByteArray oldFile;
    if (options.replaces) {
        CheckedReplace replace(temp, target, path, fd, options);
        const ReplaceOutcome outcome = replace.run(moment);
        if (options.putBack)
            *options.putBack = replace.putBack();
        if (outcome == ReplaceOutcome::Refused) {
            if (fd >= 0)
                ::close(fd);
            // A caller that does not ask where the files went is told that something did.
            if (replace.wentAside() && !options.aside)
                return Outcome::failed(messageText(own_text::FileOperationFailed));
            return Outcome::refused();
        }
        if (outcome == ReplaceOutcome::Failed)
            return abandon(replace.error(), true);
        oldFile = replace.oldFile();
    } else if (options.mustBeNew) {
        if (const int err = folder_support::moveWithoutReplacing(temp, target, keepOpen ? holdAtTarget
                                                                                         : std::function<void()>()))
            return abandon(err, keepOpen);
    } else if (calls.rename(temp.constData(), target.constData()) != 0) {
        return abandon(errno, keepOpen);
    }
    moment(Moment::Replaced);
    if (options.lock) {
        options.lock->adopt(fd); // the old file's lock goes with its descriptor
        if (options.written)
            *options.written = stampIfStillWritten(*options.lock, path, bytes);
    } else if (keepOpen) {
        ::close(fd); // flushed and checked before the replace: nothing is left to fail
    }
    // Removed once no descriptor of ours holds it open, so no folder keeps it hidden.
    if (!oldFile.isEmpty())
        calls.unlink(oldFile.constData());
    write_leftovers::removeWhatKilledWritesLeft(target, *ours, options.forTests.leftoverAgeSeconds);
    return Outcome::done();
}

bool readWholeFile(const QString& path, QByteArray& bytes, qint64 maxSize, QString* error)
{
    const int fd = openForReading(path, error);
    if (fd < 0)
        return false;
    const bool ok = file_bytes::readAllFrom(fd, bytes, maxSize, error);
    ::close(fd);
    return ok;
}

} // namespace platform
