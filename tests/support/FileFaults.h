#pragma once
#include "platform/FileCalls.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <vector>

// Ways to make file writes fail, or to write as someone else, that work
// although the tests run as root: root ignores permissions, not size limits.

// While this lives, no file of this process may grow past `bytes`: writes
// beyond it fail with EFBIG (the signal that would end the process is ignored).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// Runs `body` as an ordinary user: as root, in a child process switched to
// uid/gid 65534 after `folder` (and what is in it) was handed to that user;
// otherwise here, as we are. `body` returns an empty text on success, else
// what went wrong. Returns nullopt when no ordinary user can be had.
std::optional<std::string> runAsOrdinaryUser(const QString& folder, const std::function<std::string()>& body);

// Whether another process could take the file's lock (platform::FileLock) now.
bool lockableByAnotherProcess(const QString& path);

// The file systems a checked write meets, as FileCalls that act like them on
// the local disk: this one as it is (its names swapped in one step), one that
// refuses renameat2 with flags (FUSE, NFS: a file moved out is given back or
// replaced by a second name, link(2)), and one without link(2) either (a
// plain rename after a look), refused as EPERM or, as rclone does, EIO. `checked`: whether the store says nothing of it at open.
struct FileSystemKind {
    const char* what;
    platform::FileCalls calls;
    bool checked;
};
std::vector<FileSystemKind> fileSystemKinds();

// Calls under which this process's locks reach no other process, as through a
// second mount of the same folder: every lock is taken, none is held.
platform::FileCalls hiddenLocks();

// Calls that act as a FUSE folder (bindfs, sshfs) does with a file this
// process holds open when one of its names is removed: without renameat2
// flags, and the name kept as ".fuse_hidden" and a number for as long as the
// file is open; or, `hardRemove` (bindfs -o hard_remove), removed, and every
// look at the file through a descriptor then failing with ENOENT.
platform::FileCalls fuseHidingOpenFiles(bool hardRemove);
