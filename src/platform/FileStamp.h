#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

namespace platform {

// Which file a name or a descriptor leads to and what its size and last
// modification (to the nanosecond) were: a file replaced by a rename has
// another identity, one written in place another size or time.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;

    // nullopt when the file cannot be looked at (gone, unreadable folder).
    static std::optional<FileStamp> ofPath(const QString& path);
    static std::optional<FileStamp> ofDescriptor(int fd);
};

} // namespace platform
