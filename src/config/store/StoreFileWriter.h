#pragma once
#include "platform/SafeFile.h"

#include <QByteArray>
#include <QString>

// A seam for tests and benches (StoreEnvironment::ForTests::writer): puts the
// store's whole file on disk after an operation in place of the program's
// platform::writeFileAtomically, with the checks and the lock the store gives
// in `options`. A test's writer fails, or makes another program's change land
// at a moment of the write; a bench's keeps the file in memory.
class StoreFileWriter {
public:
    virtual ~StoreFileWriter() = default;
    // Replaces the file at `path` by `bytes` as platform::writeFileAtomically
    // does with `options`; on failure the old file must be whole.
    virtual platform::Outcome replaceFile(const QString& path, const QByteArray& bytes,
                                          const platform::WriteOptions& options) = 0;
    // Whether the file goes where asked. A writer that keeps it elsewhere
    // leaves the store nothing to check its file against.
    virtual bool putsFileAtPath() const { return true; }
};
