#pragma once
#include "operators/EntryStore.h"
#include <QMap>

// An entry store in memory that counts its reads and can be told to refuse writes.
class MemoryEntryStore : public operators::EntryStore {
public:
    std::optional<QByteArray> readEntry(const QString& name) override
    {
        ++reads;
        if (!entries.contains(name))
            return std::nullopt;
        return entries.value(name);
    }

    bool replaceEntry(const QString& name, const QByteArray& data, QString* error) override
    {
        ++writes;
        if (refuseWrites) {
            if (error)
                *error = QStringLiteral("refused");
            return false;
        }
        entries[name] = data;
        return true;
    }

    QMap<QString, QByteArray> entries;
    int reads = 0;
    int writes = 0;
    bool refuseWrites = false;
};
