#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

// Writes a whole file through a temporary file beside it and a rename, so a
// failure at any point leaves the previous file exactly as it was.
// Returns false (with a reason in *error when given) if anything failed.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Reads a whole file; returns false when it cannot be opened or read.
bool readWholeFile(const QString& path, QByteArray& bytes, qint64 maxSize = 64 * 1024 * 1024);

} // namespace platform
