/*
 * Adapts the compound-file store to the EntryStore interface, passing each call to a store::
 * helper for root entries and adding the program name on replace.
 */
#include "operators/CompoundEntryStore.h"
#include "config/store/CompoundStore.h"

namespace operators {

CompoundEntryStore::CompoundEntryStore(QString programName, std::function<TAbCompoundFile*()> store)
    : programName_(std::move(programName)), store_(std::move(store))
{
}

TAbCompoundFile* CompoundEntryStore::store() const
{
    // An empty function falls back to the global CompoundStore; either way the store object is
    // fetched again on every call.
    return store_ ? store_() : CompoundStore;
}

std::optional<QByteArray> CompoundEntryStore::readEntry(const QString& name)
{
    // The operator list leaves the root current after its read.
    return store::readRootEntry(store(), name, false);
}

bool CompoundEntryStore::replaceEntry(const QString& name, const QByteArray& data, QString* error)
{
    return store::replaceRootEntry(store(), programName_, name, data, error);
}

KeptEntry CompoundEntryStore::keepUnreadable(const QString& name)
{
    return store::keepUnreadableRootEntry(store(), name);
}

bool CompoundEntryStore::changedOutside()
{
    TAbCompoundFile* s = store();
    // With no store object the file counts as unchanged.
    return s && s->fileChangedOutside();
}

} // namespace operators
