#include "link/modem/ModemTableEntry.h"

namespace panellink {

ModemTableEntry::ModemTableEntry(std::unique_ptr<entries::EntryStore> store) : store_(std::move(store)) {}

store::StoreOutcome ModemTableEntry::read(const QString& defaultName)
{
    const auto bytes = held_.read(*store_);
    if (const auto parsed = bytes ? ModemTable::parse(*bytes, defaultName) : std::nullopt) {
        table_ = *parsed;
        held_.readAs(table_.serialize());
        return store::StoreOutcome::done();
    }
    // Missing or unreadable: the default table, stored at once (not over a
    // store another program changed, whose refused read was told already:
    // there it only stands in, and is never written).
    table_ = ModemTable::defaults(defaultName);
    if (!held_.fromFile())
        return store::StoreOutcome::refused(store::Failure::NotReadHere);
    return save(table_);
}

store::StoreOutcome ModemTableEntry::save(const ModemTable& changed)
{
    // The store may open its file again while it asks, and read the table
    // again: `changed` is a table of its own, taken only once it is written.
    const ModemTable table = changed;
    const store::StoreOutcome written = held_.write(*store_, table.serialize());
    if (written.isDone())
        table_ = table;
    return written;
}

bool ModemTableEntry::changesWhatWasRead(const ModemTable& table) const
{
    return held_.fromFile() && !held_.holds(table.serialize());
}

} // namespace panellink
