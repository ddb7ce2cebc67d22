#include "platform/CheckedReplace.h"
#include "platform/FileBytes.h"
#include "platform/FileCalls.h"
#include "platform/FolderSupport.h"
#include "platform/SystemErrorText.h"
#include "platform/WriteFileNames.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

using folder_support::moveWithoutReplacing;

namespace {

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
    int err = fileCalls().fstat(from, &st) != 0 ? errno : !S_ISREG(st.st_mode) ? EINVAL : 0;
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
            if ((err = file_bytes::writeAll(fd, QByteArray::fromRawData(chunk.constData(), n))) != 0)
                break;
        }
        if (err == 0 && ::fsync(fd) != 0)
            err = errno;
        if (::close(fd) != 0 && err == 0)
            err = errno;
        if (err != 0)
            fileCalls().unlink(to.constData());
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
    return fileCalls().lstat(name.constData(), &st) != 0 && errno == ENOENT;
}

bool namesDescriptor(const QByteArray& name, int fd)
{
    struct stat mine {}, named {};
    return fd >= 0 && fileCalls().fstat(fd, &mine) == 0 && fileCalls().lstat(name.constData(), &named) == 0
        && mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
}

} // namespace

ReplaceOutcome CheckedReplace::run(const std::function<void(WriteOptions::ForTests::Moment)>& moment)
{
    if (!ask(path_, ReplaceCheck::InPlace))
        return refused();
    moment(WriteOptions::ForTests::Moment::Checked);
    if (fileCalls().renameat2(temp_.constData(), target_.constData(), RENAME_EXCHANGE) == 0)
        return checkSwapped();
    if (errno == ENOENT)
        return goneMeanwhile();
    if (!folder_support::flagsRefused(errno))
        return failed(errno);
    return moveOutAndIn();
}

bool CheckedReplace::ask(const QByteArray& file, ReplaceCheck check)
{
    return ask(QFile::decodeName(file), check);
}

bool CheckedReplace::ask(const QString& file, ReplaceCheck check)
{
    return options_.replaces(file, check);
}

void CheckedReplace::dropTemp()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    fileCalls().unlink(temp_.constData());
}

ReplaceOutcome CheckedReplace::refused()
{
    dropTemp();
    return ReplaceOutcome::Refused;
}

ReplaceOutcome CheckedReplace::failed(int err)
{
    error_ = err;
    return ReplaceOutcome::Failed;
}

// The file was taken away after its check: asked again, the check says so.
ReplaceOutcome CheckedReplace::goneMeanwhile()
{
    if (!ask(path_, ReplaceCheck::InPlace))
        return refused();
    return failed(ENOENT);
}

// `alsoKept`: where a second file that came out is kept, if any.
ReplaceOutcome CheckedReplace::aside(ReplaceAside::AtPath atPath, const QByteArray& file, int err,
                                     const QByteArray& alsoKept)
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
ReplaceOutcome CheckedReplace::checkSwapped()
{
    if (ask(temp_, ReplaceCheck::TakenOut) && ask(temp_, ReplaceCheck::Content)) {
        oldFile_ = temp_;
        return ReplaceOutcome::Replaced;
    }
    // Ours stays in the place of the file that came out when they cannot be swapped back.
    if (fileCalls().renameat2(temp_.constData(), target_.constData(), RENAME_EXCHANGE) != 0)
        return aside(ReplaceAside::AtPath::Ours, temp_, errno);
    if (namesDescriptor(temp_, fd_)) {
        putBack_ = true;
        return refused();
    }
    // Yet another program put a file in our file's place meanwhile; the swap back brought it out.
    return aside(ReplaceAside::AtPath::Another, temp_, 0);
}

ReplaceOutcome CheckedReplace::moveOutAndIn()
{
    const FileCalls& calls = fileCalls();
    const QByteArray out = write_names::freshName(target_, write_names::MovedOutTag);
    if (out.isEmpty())
        return failed(errno);
    if (calls.rename(target_.constData(), out.constData()) != 0) {
        const int err = errno;
        calls.unlink(out.constData());
        return err == ENOENT ? goneMeanwhile() : failed(err);
    }
    // No file has the target's name now: the quick look at what came out
    // comes first, the read of it whole once ours is in its place.
    if (!ask(out, ReplaceCheck::TakenOut)) {
        dropTemp();
        return putBack(out);
    }
    const int err = moveWithoutReplacing(temp_, target_, [this] { holdAtName(fd_, target_); });
    if (err != 0) {
        dropTemp();
        // Another program put a file there meanwhile: it stays, and the old one is kept.
        if (err == EEXIST)
            return aside(ReplaceAside::AtPath::Another, out, 0);
        const ReplaceOutcome back = putBack(out);
        return wentAside_ ? back : failed(err);
    }
    if (ask(out, ReplaceCheck::Content)) {
        oldFile_ = out;
        return ReplaceOutcome::Replaced;
    }
    return moveBack(out);
}

// Ours is in the target's place, and `out` is not what was checked: ours
// is moved out again, and `out` put back.
ReplaceOutcome CheckedReplace::moveBack(const QByteArray& out)
{
    const FileCalls& calls = fileCalls();
    const QByteArray back = write_names::freshName(target_);
    if (back.isEmpty() || calls.rename(target_.constData(), back.constData()) != 0) {
        const int err = errno;
        if (!back.isEmpty())
            calls.unlink(back.constData());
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
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    calls.unlink(back.constData());
    return putBack(out);
}

// `out` goes back to the target's name, where no file should be; the old
// file's lock goes with it.
ReplaceOutcome CheckedReplace::putBack(const QByteArray& out)
{
    FileLock* lock = options_.lock;
    const bool holdsOut = lock && lock->holds(QFile::decodeName(out));
    const int err = moveWithoutReplacing(out, target_, [&] {
        if (holdsOut)
            lock->moveTo(target_);
    });
    if (err == 0) {
        putBack_ = true;
        return ReplaceOutcome::Refused;
    }
    return aside(err == EEXIST ? ReplaceAside::AtPath::Another : ReplaceAside::AtPath::Nothing, out,
                 err == EEXIST ? 0 : err);
}

} // namespace platform
