#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile out(path);
    // A read-only target (the system log between writes) is still replaced:
    // the rename needs write access to the folder, not to the old file.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly)) {
        if (error)
            *error = out.errorString();
        return false;
    }
    if (out.write(bytes) != bytes.size()) {
        if (error)
            *error = out.errorString();
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

bool readWholeFile(const QString& path, QByteArray& bytes, qint64 maxSize)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    if (in.size() > maxSize)
        return false;
    QByteArray data = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    bytes = std::move(data);
    return true;
}

} // namespace platform
