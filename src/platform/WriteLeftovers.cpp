#include "platform/WriteLeftovers.h"
#include "platform/FileBytes.h"
#include "platform/FileCalls.h"
#include "platform/FileLock.h"
#include "platform/FolderSupport.h"
#include "platform/SystemErrorText.h"
#include "platform/WriteFileNames.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

using namespace write_names;

void write_leftovers::removeWhatKilledWritesLeft(const QByteArray& target, const FileStamp& now, qint64 ageSeconds)
{
    const FileCalls& calls = fileCalls();
    for (const char* tag : {TempTag, MovedOutTag}) {
        for (const QByteArray& name : namesFor(target, tag)) {
            struct stat st {};
            if (calls.lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            const qint64 age = now.changedSeconds - qint64(st.st_ctim.tv_sec)
                - (now.changedNanoseconds < qint64(st.st_ctim.tv_nsec) ? 1 : 0);
            if (age >= ageSeconds)
                calls.unlink(name.constData());
        }
    }
}

MovedOutFile putBackMovedOut(const QString& path, const std::function<bool(const QString& file)>& whole)
{
    const QByteArray target = file_bytes::nativePath(finalTarget(path));
    struct Candidate {
        QByteArray name;
        struct stat st;
    };
    std::vector<Candidate> candidates;
    for (QByteArray& name : namesFor(target, MovedOutTag)) {
        struct stat st {};
        if (fileCalls().lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode))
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
        // Closed before it moves: a name removed while a descriptor holds its
        // file open is hidden by FUSE as ".fuse_hidden…" for as long as it is.
        ::close(fd);
        if (held) {
            found.outcome = MovedOutFile::Outcome::InUse;
            return found;
        }
        if (!whole(found.file))
            continue;
        const int err = folder_support::moveWithoutReplacing(c.name, target);
        if (err == 0)
            return found;
        found.outcome = err == EEXIST ? MovedOutFile::Outcome::Taken : MovedOutFile::Outcome::Failed;
        if (err != EEXIST)
            found.reason = systemErrorText(err);
        return found;
    }
    return {MovedOutFile::Outcome::NoneThere, {}, {}};
}

} // namespace platform
