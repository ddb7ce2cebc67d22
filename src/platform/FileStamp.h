#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

namespace platform {

// Which file a name or a descriptor leads to, its size, its last
// modification and its last status change (each to the nanosecond): a file
// replaced by a rename has another identity, one written in place another
// size or time. A program can set the modification time back, never the
// status-change time, so a rewrite in place whose time was set back still
// shows. Its permissions too: a file the user made read-only is kept so.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    qint64 changedSeconds = 0;
    qint64 changedNanoseconds = 0;
    quint32 mode = 0; // the permission bits

    bool operator==(const FileStamp&) const = default;
    // No one may write it by its mode (root, who could, is held to that too).
    bool readOnly() const { return (mode & 0222) == 0; }
    // The same file with the same size and modification time, whatever its
    // status-change time: a rename moves that time, and nothing else.
    bool sameContentStampAs(const FileStamp& other) const;
    // The same file (device and number), whatever its size and times.
    bool sameFileAs(const FileStamp& other) const;
    // The same size and modification time, whatever file it is: a second name
    // given by a link is another file to some FUSE folders (sshfs), with
    // another number.
    bool sameSizeAndTimeAs(const FileStamp& other) const;

    // Both look past the attributes the kernel cached (see FileCalls::stat).
    // nullopt when the file cannot be looked at, and then in *error the
    // error number: ENOENT when no file has the name, EIO or ESTALE when a
    // disk or a share fails.
    static std::optional<FileStamp> ofPath(const QString& path, int* error = nullptr);
    static std::optional<FileStamp> ofDescriptor(int fd, int* error = nullptr);
};

// Seams for tests; the program uses none of them.
namespace for_tests {

// While one lives, stamps carry no times, so a test acts as a file system
// whose times are too coarse to show a rewrite soon after the last write.
class FileTimesHidden {
public:
    FileTimesHidden();
    ~FileTimesHidden();
    FileTimesHidden(const FileTimesHidden&) = delete;
    FileTimesHidden& operator=(const FileTimesHidden&) = delete;
};

} // namespace for_tests

} // namespace platform
