/*
 * Builds FileStamps from what stat and fstat report through fileCalls(), so a test's
 * FileCallsOverride reaches every stamp. The comparisons check the identity and content fields
 * separately: device and inode, then size and modification time. While any FileTimesHidden lives,
 * every stamp taken carries zeros in all four time fields.
 */
#include "platform/FileStamp.h"
#include "platform/FileCalls.h"

#include <QFile>
#include <atomic>
#include <cerrno>
#include <sys/stat.h>

namespace platform {

namespace {
// A count rather than a flag, so nested FileTimesHidden objects keep the times hidden until the
// last one ends.
std::atomic<int> timesHidden{0};

FileStamp stampOf(const struct stat& st)
{
    // Keeps the permission, set-id and sticky bits and drops the type: a regular file's 0100644
    // becomes 0644.
    const quint32 mode = quint32(st.st_mode & 07777);
    if (timesHidden > 0)
        return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), 0, 0, 0, 0, mode};
    return {quint64(st.st_dev),          quint64(st.st_ino),         qint64(st.st_size),
            qint64(st.st_mtim.tv_sec),   qint64(st.st_mtim.tv_nsec), qint64(st.st_ctim.tv_sec),
            qint64(st.st_ctim.tv_nsec),  mode};
}
} // namespace

for_tests::FileTimesHidden::FileTimesHidden() { ++timesHidden; }
for_tests::FileTimesHidden::~FileTimesHidden() { --timesHidden; }

bool FileStamp::sameContentStampAs(const FileStamp& other) const
{
    return sameFileAs(other) && sameSizeAndTimeAs(other);
}

bool FileStamp::sameFileAs(const FileStamp& other) const
{
    return device == other.device && inode == other.inode;
}

bool FileStamp::sameSizeAndTimeAs(const FileStamp& other) const
{
    // Status-change time is left out, so a rename alone still compares equal.
    return size == other.size && modifiedSeconds == other.modifiedSeconds
        && modifiedNanoseconds == other.modifiedNanoseconds;
}

std::optional<FileStamp> FileStamp::ofPath(const QString& path, int* error)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (fileCalls().stat(name.constData(), &st) != 0) {
        if (error)
            *error = errno;
        return std::nullopt;
    }
    return stampOf(st);
}

std::optional<FileStamp> FileStamp::ofDescriptor(int fd, int* error)
{
    struct stat st {};
    if (fd < 0 || fileCalls().fstat(fd, &st) != 0) {
        // A negative descriptor gives EBADF without calling fstat.
        if (error)
            *error = fd < 0 ? EBADF : errno;
        return std::nullopt;
    }
    return stampOf(st);
}

} // namespace platform
