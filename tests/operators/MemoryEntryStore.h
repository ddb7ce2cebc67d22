#pragma once
#include "operators/EntryStore.h"
#include <QMap>

// An entry store in memory that counts its reads and can be told to refuse
// writes, or to act as a store whose file another program changed.
class MemoryEntryStore : public operators::EntryStore {
public:
    std::optional<QByteArray> readEntry(const QString& name) override
    {
        ++reads;
        if (changed || !entries.contains(name))
            return std::nullopt;
        return entries.value(name);
    }

    bool replaceEntry(const QString& name, const QByteArray& data, QString* error) override
    {
        ++writes;
        if (refuseWrites || changed) {
            if (error)
                *error = QStringLiteral("refused");
            return false;
        }
        entries[name] = data;
        return true;
    }

    bool changedOutside() override { return changed; }

    QMap<QString, QByteArray> entries;
    int reads = 0;
    int writes = 0;
    bool refuseWrites = false;
    bool changed = false; // reads and writes refused, as the real store's are
};
