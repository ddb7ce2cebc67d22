/*
 * Helpers for whole-file byte I/O. fail records an error text for callers that ask for one.
 * nativePath turns a Qt path into the file system's byte form. writeAll pushes a buffer through
 * write until all of it is out. readAllFrom reads a regular file from the current offset, under a
 * size cap.
 */
#include "platform/FileBytes.h"
#include "platform/FileCalls.h"
#include "platform/MessageTexts.h"
#include "platform/SystemErrorText.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::file_bytes {

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

int writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // A write that takes no bytes would spin forever, so it is reported as EIO.
        if (n == 0)
            return EIO;
        p += n;
        left -= n;
    }
    return 0;
}

bool readAllFrom(int fd, QByteArray& bytes, qint64 maxSize, QString* error)
{
    struct stat st {};
    if (fileCalls().fstat(fd, &st) != 0)
        return fail(error, systemErrorText(errno));
    if (!S_ISREG(st.st_mode))
        return fail(error, messageText(own_text::NotARegularFile));
    if (st.st_size > maxSize)
        return fail(error, messageText(own_text::FileTooLarge));
    QByteArray data;
    data.reserve(qsizetype(st.st_size) + 1);
    constexpr qsizetype Chunk = 64 * 1024;
    for (;;) {
        // The size can change while we read: the cap holds whatever it says.
        if (data.size() > maxSize)
            return fail(error, messageText(own_text::FileTooLarge));
        const qsizetype at = data.size();
        // The buffer grows by a whole chunk before each read and is then cut back to what arrived.
        // For example, a 100-byte read at size 0 leaves size 100.
        data.resize(at + Chunk);
        const ssize_t n = ::read(fd, data.data() + at, size_t(Chunk));
        if (n < 0 && errno == EINTR) {
            data.resize(at);
            continue;
        }
        if (n < 0)
            return fail(error, systemErrorText(errno));
        data.resize(at + n);
        if (n == 0)
            break;
    }
    // This is checked again after the end, because one last read can pass the cap. For example,
    // with maxSize 10, a single read of 12 bytes fails here.
    if (data.size() > maxSize)
        return fail(error, messageText(own_text::FileTooLarge));
    bytes = std::move(data);
    return true;
}

} // namespace platform::file_bytes
