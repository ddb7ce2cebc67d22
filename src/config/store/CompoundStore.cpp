#include "config/store/CompoundStore.h"

#include <QDir>
#include <QFileInfo>

TKestoCompoundFile* CompoundStore = nullptr;

namespace store {

namespace {
std::unique_ptr<TKestoCompoundFile>& storeHolder()
{
    static std::unique_ptr<TKestoCompoundFile> holder;
    return holder;
}
} // namespace

QStringList defaultStoreFolders()
{
    return {QStringLiteral("Configurations"), QStringLiteral("Events"), QStringLiteral("Languages")};
}

QString openCompoundStore(const QString& folder, const QStringList& newStoreFolders, StoreEnvironment environment)
{
    auto& holder = storeHolder();
    holder.reset();
    CompoundStore = nullptr;
    const QString path = QDir(folder).filePath(QString::fromLatin1(kStoreFileName));
    QString error;
    try {
        if (QFileInfo::exists(path)) {
            holder = std::make_unique<TKestoCompoundFile>(QString(), QString(), kBlockSize, environment);
            holder->Open(path);
        } else {
            holder = std::make_unique<TKestoCompoundFile>(path, QString::fromLatin1(kStoreLabel), kBlockSize, environment);
            for (const QString& name : newStoreFolders)
                holder->AddFolder(name);
        }
    } catch (const ECompoundFileError& e) {
        error = e.message();
        // Go on without a file: reads fall back to their defaults and nothing is written.
        holder = std::make_unique<TKestoCompoundFile>(QString(), QString(), kBlockSize, environment);
    }
    CompoundStore = holder.get();
    return error;
}

std::optional<QByteArray> readRootEntry(TAbCompoundFile* store, const QString& name, bool keepFolder)
{
    if (!store)
        return std::nullopt;
    const QString previous = store->GetCurrentDirectory();
    std::optional<QByteArray> content;
    try {
        store->SetCurrentDirectory(QStringLiteral("\\"));
        QByteArray bytes;
        store->OpenFile(name, bytes);
        content = std::move(bytes);
    } catch (const ECompoundFileError&) {
        // Missing or damaged: the owner falls back to its defaults.
    }
    if (keepFolder)
        store->SetCurrentDirectory(previous);
    return content;
}

bool replaceRootEntry(TAbCompoundFile* store, const QString& programName, const QString& name,
                      const QByteArray& data, QString* error)
{
    try {
        if (!store)
            throw ECompoundFileError(QStringLiteral("Compound file is not open"));
        store->SetCurrentDirectory(QStringLiteral("\\") + programName);
        store->ReplaceFile(name, data, qint32(data.size()));
        return true;
    } catch (const ECompoundFileError& e) {
        if (error)
            *error = e.message();
        return false;
    }
}

} // namespace store
