#pragma once
#include <QByteArray>
#include <QString>

// The plain reads and writes of whole files that the safe writes, the lock
// and the keep-aside copy share.
namespace platform::file_bytes {

// Sets *error (when asked for) and returns false.
bool fail(QString* error, const QString& text);

QByteArray nativePath(const QString& path);

// Writes all of `bytes`, retrying short writes; 0 or the error number.
int writeAll(int fd, const QByteArray& bytes);

// Reads from the current offset up to maxSize bytes of a regular file; one byte more means too large.
bool readAllFrom(int fd, QByteArray& bytes, qint64 maxSize, QString* error);

} // namespace platform::file_bytes
