#include "config/store/StoreFileWriter.h"

#include "platform/SafeFile.h"

bool AtomicStoreFileWriter::replaceFile(const QString& path, const QByteArray& bytes, QString* error)
{
    return platform::writeFileAtomically(path, bytes, error);
}

AtomicStoreFileWriter& AtomicStoreFileWriter::instance()
{
    static AtomicStoreFileWriter writer;
    return writer;
}
