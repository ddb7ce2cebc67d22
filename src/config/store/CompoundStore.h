#pragma once
#include "config/store/CompoundFile.h"
#include "config/store/EntryRead.h"
#include "config/store/KeptEntry.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The system's one store object; set by openCompoundStore and kept for the whole run.
// It is never null after openCompoundStore has run: a store that could not be
// opened is an object without a file, whose reads find nothing and whose writes fail.
extern TKestoCompoundFile* CompoundStore;

namespace store {

inline const char kStoreFileName[] = "QMX64.CF";
inline const char kStoreLabel[] = "QMX64";

// The folders a new store gets in its root, in the order they are added.
QStringList defaultStoreFolders();

// Opens "QMX64.CF" in `folder` or, when there is none, creates it with the root
// "QMX64" and the given folders. Where there is none but a save that was
// killed had moved it out of its place, it is put back and opened instead
// (one another copy made meanwhile stays). Replaces any previous
// CompoundStore. Done, or failed with the error to report; a store that
// fails to open is left untouched. `notice` receives what to tell once
// (empty: nothing): that the file was put back, and the store's storeNotice.
StoreOutcome openCompoundStore(const QString& folder, const QStringList& newStoreFolders = defaultStoreFolders(),
                               StoreEnvironment environment = {}, QString* notice = nullptr);

// What to tell of an open store (empty: nothing): that its file system
// cannot replace the file in one checked step, so a change another program
// makes at the very moment of a save may be written over.
QString storeNotice(const TAbCompoundFile* store);

// What the program does when the store refuses an operation because another
// program changed its file since it was opened: tell the user, once for that
// operation, and offer to open the file again (reopenStore). Returns whether
// the store was opened again. Without a handler nothing is told and nothing
// reopened. The message says what was refused: a read or a write.
using ChangedOutsideHandler = std::function<bool(TAbCompoundFile& store, const QString& message)>;
void setChangedOutsideHandler(ChangedOutsideHandler handler);

// Opens the store's own file again, in place, taking what it holds now.
// Done, or failed with the error to report (the store then still refuses).
StoreOutcome reopenStore(TAbCompoundFile& store);

// What the program does when the store's file cannot be read for an entry
// (a failing disk, a dropped share): tell the user, in the box of the
// operation that read. Without a handler nothing is told.
using UnreadHandler = std::function<void(const QString& message)>;
void setUnreadHandler(UnreadHandler handler);

// How the owners of the root entries ("default", "preferences", "ModemParams") use the store.
// Reads set the folder "\" first; with `keepFolder` the folder current before is set
// again afterwards by its name. A read refused because the file was changed
// outside is told through its handler, and read again from the file once the
// store is opened again; a file that cannot be read is told through its own.
EntryRead readRootEntry(TAbCompoundFile* store, const QString& name, bool keepFolder = false);

// Writes set the folder "\" + programName first (the root while it equals the label),
// then replace the entry in one write: on failure (with its kind and reason) the
// old content stays readable. Without a store it fails as NotOpen. A write
// refused because the file was changed outside is told through the handler,
// in words that name the entry not written, and then comes back refused (the
// caller shows no box of its own for it): as ChangedOutside, or, when the
// store was opened again, as OpenedAgain: nothing was written into what it
// holds now either.
StoreOutcome replaceRootEntry(TAbCompoundFile* store, const QString& programName, const QString& name,
                              const QByteArray& data);
// The same for several entries in one write: all of them replaced, or none.
StoreOutcome replaceRootEntries(TAbCompoundFile* store, const QString& programName,
                                const std::vector<TAbCompoundFile::NamedContent>& entries);

// Replaces a root entry as replaceRootEntry does and tells `written` how that
// went: at once, or, while a HeldRootEntries is open, when it writes.
void replaceRootEntryThen(TAbCompoundFile* store, const QString& programName, const QString& name,
                          const QByteArray& data, WhenWritten written);

// While it is open, the root entries replaced with replaceRootEntryThen are
// held, and then written together in one save of the store, at its write()
// or its end: all or none, each owner told that save's outcome in the order
// they came. A first start stores its default configuration and its logins
// so, where a large store would otherwise be rewritten once for each. Reads
// meanwhile find the store as it was. The first one open holds; one opened
// within it adds to it.
class HeldRootEntries {
public:
    HeldRootEntries();
    ~HeldRootEntries();
    HeldRootEntries(const HeldRootEntries&) = delete;
    HeldRootEntries& operator=(const HeldRootEntries&) = delete;

    void write();
    void add(TAbCompoundFile* store, const QString& programName, const QString& name, const QByteArray& data,
             WhenWritten written);

private:
    TAbCompoundFile* store_ = nullptr;
    QString programName_;
    std::vector<TAbCompoundFile::NamedContent> held_;
    std::vector<WhenWritten> written_;
};

// The text that tells of an entry that could not be written: its name, then
// the store's reason.
QString entryNotWrittenText(const QString& name, const QString& reason);

// Keeps what is stored under an entry of the root folder that its owner could
// not use, in a file beside the store that a user can find ("QMX64.CF.default.bad",
// numbered when that is taken): the content when it inflates, else the stored
// bytes as they are. The current folder is left as it was. A store whose file
// was changed outside keeps nothing and answers Failed: nothing may be written over it.
KeptEntry keepUnreadableRootEntry(TAbCompoundFile* store, const QString& name);

} // namespace store
