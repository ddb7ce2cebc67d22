/*
 * Tools that let tests make file work fail or behave differently: a scoped file-size limit,
 * running a body as an unprivileged user in a forked child that returns its text through a pipe,
 * asking a forked child whether it can take a lock, and platform::FileCalls that imitate other
 * file systems. The calls from fuseHidingOpenFiles share one set of removed inode numbers and one
 * counter through shared pointers, and copies of those calls share them too.
 */
#include "support/FileFaults.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &old_);
    // The previous handler is kept so the destructor can put it back.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    // Only the soft limit changes, and it may not pass the hard one: with a hard limit of 1 MiB,
    // asking for 4 MiB gives 1 MiB.
    limit.rlim_cur = old_.rlim_max == RLIM_INFINITY ? bytes : std::min(bytes, old_.rlim_max);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    // The limit is restored before the handler, so the default action of SIGXFSZ never comes back
    // while the lowered limit still holds.
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
}

namespace {
constexpr uid_t Nobody = 65534;

bool handOver(const QString& folder)
{
    if (chown(QFile::encodeName(folder).constData(), Nobody, Nobody) != 0)
        return false;
    // Entries are changed with lchown, so a symbolic link changes owner itself rather than what it
    // points at; the first failure ends the walk.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (lchown(QFile::encodeName(it.next()).constData(), Nobody, Nobody) != 0)
            return false;
    return true;
}
} // namespace

std::optional<std::string> runAsOrdinaryUser(const QString& folder, const std::function<std::string()>& body)
{
    if (geteuid() != 0)
        return body();
    if (!handOver(folder))
        return std::nullopt;
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    // In the child, supplementary groups and the group are dropped before the user, since after
    // setuid to a non-root user those calls are refused.
    if (pid == 0) {
        close(fds[0]);
        std::string result = "\x01"; // cannot switch user
        if (setgroups(0, nullptr) == 0 && setgid(Nobody) == 0 && setuid(Nobody) == 0 && geteuid() == Nobody)
            result = body();
        (void)!write(fds[1], result.data(), result.size());
        _exit(0);
    }
    // The parent's write end must be closed, or the read loop below never sees end of file once
    // the child exits.
    close(fds[1]);
    std::string result;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        result.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (result == "\x01")
        return std::nullopt;
    // A child that did not end normally, for instance one killed inside the body, reports a
    // failure rather than its partial text.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::string("the child process failed");
    return result;
}

bool lockableByAnotherProcess(const QString& path)
{
    const pid_t pid = fork();
    if (pid == 0) {
        platform::FileLock lock;
        _exit(lock.acquire(path) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<FileSystemKind> fileSystemKinds()
{
    platform::FileCalls noFlags;
    noFlags.renameat2 = [](const char* from, const char* to, unsigned flags) {
        if (flags != 0) {
            errno = EINVAL;
            return -1;
        }
        return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, 0);
    };
    platform::FileCalls noLinks = noFlags;
    noLinks.link = [](const char*, const char*) {
        errno = EPERM;
        return -1;
    };
    // rclone refuses a second name in its own words.
    platform::FileCalls linkFails = noFlags;
    linkFails.link = [](const char*, const char*) {
        errno = EIO;
        return -1;
    };
    return {{"on this disk", {}, true},
            {"without renameat2 flags", noFlags, true},
            {"without renameat2 flags or link(2)", noLinks, false},
            {"without renameat2 flags, link(2) failing with EIO", linkFails, false}};
}

platform::FileCalls hiddenLocks()
{
    platform::FileCalls calls;
    calls.lockWhole = [](int, short) { return 0; };
    calls.flock = [](int, int) { return 0; };
    return calls;
}

namespace {
// Whether a descriptor of this process was opened by the name `path` (or
// by one that was renamed to it): FUSE counts the open files of each name,
// and a second name of a file is a file of its own there.
bool heldOpenHere(const char* path)
{
    const QString name = QFileInfo(QFile::decodeName(path)).absoluteFilePath();
    QDirIterator fds(QStringLiteral("/proc/self/fd"), QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    while (fds.hasNext())
        if (QFileInfo(fds.next()).symLinkTarget() == name)
            return true;
    return false;
}
} // namespace

platform::FileCalls fuseHidingOpenFiles(bool hardRemove)
{
    platform::FileCalls calls;
    calls.renameat2 = [](const char* from, const char* to, unsigned flags) {
        if (flags != 0) {
            errno = EINVAL;
            return -1;
        }
        return ::rename(from, to);
    };
    auto removed = std::make_shared<std::set<ino_t>>();
    auto hidden = std::make_shared<int>(0);
    calls.unlink = [removed, hidden, hardRemove](const char* path) {
        struct stat st {};
        // Only a regular file that this process still holds open is hidden or recorded; any other
        // name is unlinked as usual.
        if (::lstat(path, &st) != 0 || !S_ISREG(st.st_mode) || !heldOpenHere(path))
            return ::unlink(path);
        if (hardRemove) {
            removed->insert(st.st_ino);
            return ::unlink(path);
        }
        const QByteArray name(path);
        // "d/a" becomes "d/.fuse_hidden1" and the next one "d/.fuse_hidden2"; a name without a
        // slash stays in the current folder.
        const QByteArray folder = name.left(name.lastIndexOf('/') + 1);
        return ::rename(path, (folder + ".fuse_hidden" + QByteArray::number(++*hidden)).constData());
    };
    calls.fstat = [removed](int fd, struct stat* st) {
        if (::fstat(fd, st) != 0)
            return -1;
        // A number used again for a new file names a file that has a name.
        if (st->st_nlink == 0 && removed->count(st->st_ino)) {
            errno = ENOENT;
            return -1;
        }
        return 0;
    };
    return calls;
}
