/*
 * Supplies the program's one shared writer, which replaces a file by passing its bytes and options
 * to platform::writeFileAtomically.
 */
#include "config/store/StoreFileWriter.h"

bool AtomicStoreFileWriter::replaceFile(const QString& path, const QByteArray& bytes,
                                        const platform::WriteOptions& options, QString* error)
{
    return platform::writeFileAtomically(path, bytes, error, options);
}

AtomicStoreFileWriter& AtomicStoreFileWriter::instance()
{
    static AtomicStoreFileWriter writer;
    return writer;
}
