/*
 * Passes each root-entry read, keep and write of the host to the store functions, each time
 * against the one CompoundStore object. Writes take the program name for their folder; reads and
 * keeps need none.
 */
#include "config/files/ProgramFileServices.h"

#include "config/store/CompoundStore.h"

namespace files {

store::EntryRead readStoreRootEntry(const QString& name)
{
    return store::readRootEntry(CompoundStore, name, true);
}

KeptEntry keepStoreRootEntry(const QString& name)
{
    return store::keepUnreadableRootEntry(CompoundStore, name);
}

store::StoreOutcome writeStoreRootEntry(const QString& programName, const QString& name, const QByteArray& bytes)
{
    return store::replaceRootEntry(CompoundStore, programName, name, bytes);
}

void writeStoreRootEntryThen(const QString& programName, const QString& name, const QByteArray& bytes,
                             store::WhenWritten written)
{
    // The completion callback is moved into the store call, which invokes it once the entry is
    // made.
    store::replaceRootEntryThen(CompoundStore, programName, name, bytes, std::move(written));
}

} // namespace files
