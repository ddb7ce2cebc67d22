#include "platform/FileCalls.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

FileCalls systemCalls()
{
    FileCalls c;
    c.renameat2 = [](const char* from, const char* to, unsigned flags) {
        return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
    };
    c.link = [](const char* from, const char* to) { return ::link(from, to); };
    c.pread = [](int fd, void* into, size_t n, off_t at) { return ::pread(fd, into, n, at); };
    c.stat = [](const char* path, struct stat* st) { return ::stat(path, st); };
    c.lockWhole = [](int fd, short kind) {
        struct flock lk {};
        lk.l_type = kind;
        lk.l_whence = SEEK_SET;
        return ::fcntl(fd, F_SETLK, &lk);
    };
    c.flock = [](int fd, int operation) { return ::flock(fd, operation); };
    return c;
}

FileCalls& current()
{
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
    FileCalls& c = current();
    if (calls.renameat2)
        c.renameat2 = calls.renameat2;
    if (calls.link)
        c.link = calls.link;
    if (calls.pread)
        c.pread = calls.pread;
    if (calls.stat)
        c.stat = calls.stat;
    if (calls.lockWhole)
        c.lockWhole = calls.lockWhole;
    if (calls.flock)
        c.flock = calls.flock;
    for_tests::forgetFileSystems();
}

for_tests::FileCallsOverride::~FileCallsOverride()
{
    current() = before_;
    for_tests::forgetFileSystems();
}

} // namespace platform
