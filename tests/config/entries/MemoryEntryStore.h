#pragma once
#include "config/entries/EntryStore.h"
#include <QMap>

// An entry store in memory that counts its reads and can be told to refuse
// writes, or to act as a store whose file another program changed or that
// cannot be read.
class MemoryEntryStore : public entries::EntryStore {
public:
    store::EntryRead readEntry(const QString& name) override
    {
        ++reads;
        if (changed || unreadable)
            return {std::nullopt, true};
        if (!entries.contains(name))
            return {};
        return {entries.value(name)};
    }

    store::StoreOutcome replaceEntry(const QString& name, const QByteArray& data) override
    {
        ++writes;
        // As the real store's after its box, answered No.
        if (changed)
            return store::StoreOutcome::refused(store::Failure::ChangedOutside);
        if (refuseWrites)
            return store::StoreOutcome::failed(store::Failure::IoError, QStringLiteral("refused"));
        entries[name] = data;
        return store::StoreOutcome::done();
    }

    bool changedOutside() override { return changed; }

    QMap<QString, QByteArray> entries;
    int reads = 0;
    int writes = 0;
    bool refuseWrites = false;
    bool changed = false; // reads and writes refused, as the real store's are
    bool unreadable = false; // reads fail, as on a failing disk
};
