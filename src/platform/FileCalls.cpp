/*
 * Keeps the process-wide table of file system calls that platform code goes through. fileCalls
 * hands out a table built once from the real calls; stat, fstat and lstat go through statx with
 * forced sync. A test's FileCallsOverride swaps in only the calls it supplies and calls
 * forgetFileSystems. Its destructor restores the whole earlier table and forgets again.
 */
#include "platform/FileCalls.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {

namespace {

// statx(2) that asks the file system past the kernel's cached attributes,
// into a struct stat; where statx is missing, the plain call.
int freshLook(int dir, const char* path, int flags, struct stat* st)
{
    struct statx sx {};
    // Any statx failure other than ENOSYS is returned as it is. ENOSYS falls back to fstat, lstat
    // or stat, chosen by the same flags.
    if (::statx(dir, path, flags | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &sx) != 0) {
        if (errno != ENOSYS)
            return -1;
        if (flags & AT_EMPTY_PATH)
            return ::fstat(dir, st);
        return flags & AT_SYMLINK_NOFOLLOW ? ::lstat(path, st) : ::stat(path, st);
    }
    *st = {};
    // The struct was zeroed just before, so fields not copied from statx stay 0. Device numbers
    // are rebuilt from their major and minor halves.
    st->st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    st->st_ino = sx.stx_ino;
    st->st_mode = sx.stx_mode;
    st->st_nlink = sx.stx_nlink;
    st->st_uid = sx.stx_uid;
    st->st_gid = sx.stx_gid;
    st->st_rdev = makedev(sx.stx_rdev_major, sx.stx_rdev_minor);
    st->st_size = off_t(sx.stx_size);
    st->st_blksize = blksize_t(sx.stx_blksize);
    st->st_blocks = blkcnt_t(sx.stx_blocks);
    st->st_atim = {time_t(sx.stx_atime.tv_sec), long(sx.stx_atime.tv_nsec)};
    st->st_mtim = {time_t(sx.stx_mtime.tv_sec), long(sx.stx_mtime.tv_nsec)};
    st->st_ctim = {time_t(sx.stx_ctime.tv_sec), long(sx.stx_ctime.tv_nsec)};
    return 0;
}

FileCalls systemCalls()
{
    FileCalls c;
    c.renameat2 = [](const char* from, const char* to, unsigned flags) {
        return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
    };
    c.link = [](const char* from, const char* to) { return ::link(from, to); };
    c.pread = [](int fd, void* into, size_t n, off_t at) { return ::pread(fd, into, n, at); };
    c.stat = [](const char* path, struct stat* st) { return freshLook(AT_FDCWD, path, 0, st); };
    // AT_EMPTY_PATH with an empty path makes statx describe the descriptor itself.
    c.fstat = [](int fd, struct stat* st) { return freshLook(fd, "", AT_EMPTY_PATH, st); };
    c.lstat = [](const char* path, struct stat* st) { return freshLook(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW, st); };
    c.rename = [](const char* from, const char* to) { return ::rename(from, to); };
    c.unlink = [](const char* path) { return ::unlink(path); };
    c.lockWhole = [](int fd, short kind) {
        struct flock lk {};
        lk.l_type = kind;
        lk.l_whence = SEEK_SET;
        // With l_start and l_len left at 0 from SEEK_SET, the lock covers the whole file however
        // it grows. F_SETLK fails at once instead of waiting when another holder conflicts.
        return ::fcntl(fd, F_SETLK, &lk);
    };
    c.flock = [](int fd, int operation) { return ::flock(fd, operation); };
    return c;
}

// A call the test gives stands in for ours; one it leaves empty stays.
template <class Call>
void takeGiven(Call& mine, const Call& given)
{
    if (given)
        mine = given;
}

FileCalls& current()
{
    // A function-local static is built once, on first use, even with several threads.
    static FileCalls calls = systemCalls();
    return calls;
}

} // namespace

const FileCalls& fileCalls()
{
    return current();
}

for_tests::FileCallsOverride::FileCallsOverride(const FileCalls& calls)
    : before_(current())
{
    // before_ already holds a full copy, so these in-place changes can be undone exactly.
    FileCalls& c = current();
    takeGiven(c.stat, calls.stat);
    takeGiven(c.lstat, calls.lstat);
    takeGiven(c.renameat2, calls.renameat2);
    takeGiven(c.link, calls.link);
    takeGiven(c.pread, calls.pread);
    takeGiven(c.fstat, calls.fstat);
    takeGiven(c.rename, calls.rename);
    takeGiven(c.unlink, calls.unlink);
    takeGiven(c.lockWhole, calls.lockWhole);
    takeGiven(c.flock, calls.flock);
    for_tests::forgetFileSystems();
}

for_tests::FileCallsOverride::~FileCallsOverride()
{
    // The whole table goes back at once, including calls the test left unchanged.
    current() = before_;
    for_tests::forgetFileSystems();
}

} // namespace platform
