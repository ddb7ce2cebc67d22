#pragma once
#include <QByteArray>
#include <QString>

// How the store puts its whole file on disk after an operation. The program's
// writer replaces the file through a temporary file and a rename; tests give
// one that fails, to show that a failed write leaves the store as it was.
class StoreFileWriter {
public:
    virtual ~StoreFileWriter() = default;
    // Replaces the file at `path` by `bytes`; on failure the old file must be whole.
    virtual bool replaceFile(const QString& path, const QByteArray& bytes, QString* error) = 0;
};

class AtomicStoreFileWriter : public StoreFileWriter {
public:
    bool replaceFile(const QString& path, const QByteArray& bytes, QString* error) override;
    static AtomicStoreFileWriter& instance();
};
