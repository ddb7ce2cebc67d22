#pragma once
#include <functional>
#include <sys/types.h>

struct stat;

namespace platform {

// The system calls of the safe file writes through which a file system shows
// what it can do (swap two names, move a file without replacing another, give
// it a second name, keep a lock that other programs see) and a failing disk
// or a dropped share shows itself (a read, a look at a file by its name, a
// rename or a removal). Every system call of those writes that looks at,
// moves or removes a name goes through them. The program uses the system's own; a test puts in its own for a while, to act
// as a network or FUSE folder or a failing disk.
// Each returns as the system call does: -1 with errno on failure.
struct FileCalls {
    std::function<int(const char* from, const char* to, unsigned flags)> renameat2;
    std::function<int(const char* from, const char* to)> link;
    std::function<ssize_t(int fd, void* into, size_t n, off_t at)> pread;
    // stat(2): the look at a file by its name that tells whether it is the one a store holds.
    // The system's asks the file system itself, past the attributes the kernel
    // cached (a FUSE or network folder answers a name from attributes cached
    // at our own last call, which settle a moment later): every look is the
    // file as it is.
    std::function<int(const char* path, struct stat* st)> stat;
    // fstat(2), asked past the cache as `stat` is: the same file looked at
    // through a descriptor and by its name gives the same answer.
    std::function<int(int fd, struct stat* st)> fstat;
    // lstat(2), asked past the cache too: a look at a name that does not follow a symbolic link.
    std::function<int(const char* path, struct stat* st)> lstat;
    std::function<int(const char* from, const char* to)> rename;
    std::function<int(const char* path)> unlink;
    // A record lock over the whole file (F_SETLK, without waiting).
    std::function<int(int fd, short kind)> lockWhole;
    std::function<int(int fd, int operation)> flock;
};

// The calls in use now.
const FileCalls& fileCalls();

// Seams for tests; the program uses none of them.
namespace for_tests {

// Forgets what the safe file writes learnt of file systems through the calls
// (see FileCallsOverride).
void forgetFileSystems();

// While it lives, the calls it is given stand in for the system's (those left
// empty stay the system's), so a test acts as a network or FUSE folder or a
// failing disk. What was learnt of file systems through the calls before is
// forgotten, then and when it ends.
class FileCallsOverride {
public:
    explicit FileCallsOverride(const FileCalls& calls);
    ~FileCallsOverride();
    FileCallsOverride(const FileCallsOverride&) = delete;
    FileCallsOverride& operator=(const FileCallsOverride&) = delete;

private:
    FileCalls before_;
};

} // namespace for_tests

} // namespace platform
