#pragma once
#include "platform/SafeFile.h"

#include <QByteArray>
#include <QString>

// How the store puts its whole file on disk after an operation. The program's
// writer replaces the file through a temporary file and a rename, with the
// checks and the lock the store gives in `options`; tests give one that
// fails, or that makes another program's change land at a moment of the write.
class StoreFileWriter {
public:
    virtual ~StoreFileWriter() = default;
    // Replaces the file at `path` by `bytes` as platform::writeFileAtomically
    // does with `options`; on failure the old file must be whole.
    virtual bool replaceFile(const QString& path, const QByteArray& bytes, const platform::WriteOptions& options,
                             QString* error) = 0;
    // Whether the file goes where asked. A writer of the tests or benches that
    // keeps it elsewhere leaves the store nothing to check its file against.
    virtual bool putsFileAtPath() const { return true; }
};

class AtomicStoreFileWriter : public StoreFileWriter {
public:
    bool replaceFile(const QString& path, const QByteArray& bytes, const platform::WriteOptions& options,
                     QString* error) override;
    static AtomicStoreFileWriter& instance();
};
