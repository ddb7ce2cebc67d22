#pragma once
#include "config/store/EntryRead.h"
#include "config/store/KeptEntry.h"
#include "config/store/StoreFailure.h"
#include "config/files/ConfigHeader.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The parts of the file commands' host that reach the compound-file store;
// the main window's host forwards to these.
namespace files {

// Root entries of CompoundStore: read from the folder "\" keeping the current
// folder, written in the folder "\" + programName in one replacing write.
store::EntryRead readStoreRootEntry(const QString& name);
store::StoreOutcome writeStoreRootEntry(const QString& programName, const QString& name, const QByteArray& bytes);
// The same through store::replaceRootEntryThen: held with others of one save while one is open.
void writeStoreRootEntryThen(const QString& programName, const QString& name, const QByteArray& bytes,
                             store::WhenWritten written);
// Keeps an unreadable root entry beside the store (store::keepUnreadableRootEntry).
KeptEntry keepStoreRootEntry(const QString& name);

} // namespace files
