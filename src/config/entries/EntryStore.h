#pragma once
#include "config/store/EntryRead.h"
#include "config/store/KeptEntry.h"
#include "config/store/StoreFailure.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace entries {

// The part of the compound-file store that the owners of its root entries
// need: one entry, read whole and replaced whole.
class EntryStore {
public:
    virtual ~EntryStore() = default;
    // The entry's content; none when it is missing or cannot be used, or,
    // marked unread, when the store refused the read or could not read its file.
    virtual store::EntryRead readEntry(const QString& name) = 0;
    // Replaces the entry; on failure the previous content stays readable.
    virtual store::StoreOutcome replaceEntry(const QString& name, const QByteArray& data) = 0;
    // The same, told to `written` once it is made: at once, or later, with
    // the other entries of one save (see store::HeldRootEntries).
    virtual void replaceEntryThen(const QString& name, const QByteArray& data, store::WhenWritten written)
    {
        written(replaceEntry(name, data));
    }
    // Keeps an entry that could not be used, before defaults are written over it.
    virtual KeptEntry keepUnreadable(const QString& name) { (void)name; return {}; }
    // Whether another program changed the store's file since it was read:
    // then the store refuses a write by itself, and offers to open the file again.
    virtual bool changedOutside() { return false; }
};

} // namespace entries
