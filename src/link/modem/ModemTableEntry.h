#pragma once
// What the program holds of the store entry "ModemParams": the modem table,
// kept through the store's entries (no windows; the modem dialog shows it).
#include "config/entries/EntryStore.h"
#include "config/entries/HeldEntry.h"
#include "link/modem/ModemTable.h"

#include <memory>

namespace panellink {

// The modem table and what the store holds of it: not read yet, read from
// the store's file as it is now, or standing in for a read the store refused
// (then never written). Every change reaches the store through save(), and
// the table held takes it only once the store holds it.
class ModemTableEntry {
public:
    static constexpr const char* EntryName = "ModemParams";

    explicit ModemTableEntry(std::unique_ptr<entries::EntryStore> store);

    const ModemTable& table() const { return table_; }
    // Whether it was read at all: once the store opens its file again, it is read again.
    bool wasRead() const { return held_.wasRead(); }

    // Reads the table (an empty first name becomes defaultName, "Default").
    // A missing or unreadable entry gives the default table, written at once;
    // one that stands in for a read the store refused is not written, and
    // comes back refused. Done once the store holds the table held.
    store::StoreOutcome read(const QString& defaultName);
    // Writes `changed` in place of the table held, which takes it only once
    // the store holds it: a write not done leaves the table as it was.
    store::StoreOutcome save(const ModemTable& changed);
    // Whether `table` differs from the one read from the store's file as it
    // is now, or written into it since; never for one that stands in.
    bool changesWhatWasRead(const ModemTable& table) const;

private:
    std::unique_ptr<entries::EntryStore> store_;
    entries::HeldEntry held_{QString::fromLatin1(EntryName)};
    ModemTable table_;
};

} // namespace panellink
