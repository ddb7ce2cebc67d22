/*
 * Adapts the program's compound-file store to the EntryStore interface. Each call fetches the
 * store object anew and hands it, with the program name where a write needs it, to the store's
 * root-entry helpers.
 */
#include "config/entries/CompoundEntryStore.h"
#include "config/store/CompoundStore.h"

namespace entries {

CompoundEntryStore::CompoundEntryStore(QString programName, std::function<TAbCompoundFile*()> store)
    : programName_(std::move(programName)), store_(std::move(store))
{
}

TAbCompoundFile* CompoundEntryStore::store() const
{
    // An empty function means the global CompoundStore, read at each call so that a store opened
    // later is used.
    return store_ ? store_() : CompoundStore;
}

store::EntryRead CompoundEntryStore::readEntry(const QString& name)
{
    // The operator list leaves the root current after its read.
    return store::readRootEntry(store(), name, false);
}

store::StoreOutcome CompoundEntryStore::replaceEntry(const QString& name, const QByteArray& data)
{
    return store::replaceRootEntry(store(), programName_, name, data);
}

void CompoundEntryStore::replaceEntryThen(const QString& name, const QByteArray& data, store::WhenWritten written)
{
    store::replaceRootEntryThen(store(), programName_, name, data, std::move(written));
}

KeptEntry CompoundEntryStore::keepUnreadable(const QString& name)
{
    return store::keepUnreadableRootEntry(store(), name);
}

bool CompoundEntryStore::changedOutside()
{
    TAbCompoundFile* s = store();
    // With no store object, no outside change is reported.
    return s && s->fileChangedOutside();
}

} // namespace entries
