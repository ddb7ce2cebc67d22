#pragma once
#include "config/store/KeptEntry.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace operators {

// The part of the compound-file store the operator list needs: one entry of
// the root folder, read whole and replaced whole.
class EntryStore {
public:
    virtual ~EntryStore() = default;
    // The entry's content; nullopt when it is missing or cannot be read.
    virtual std::optional<QByteArray> readEntry(const QString& name) = 0;
    // Replaces the entry. On failure returns false with a reason, and the
    // previous content stays readable.
    virtual bool replaceEntry(const QString& name, const QByteArray& data, QString* error) = 0;
    // Keeps an entry that could not be used, before defaults are written over it.
    virtual KeptEntry keepUnreadable(const QString& name) { (void)name; return {}; }
    // Whether another program changed the store's file since it was read: a
    // read it refused is no missing entry, and no defaults may be written for it.
    virtual bool changedOutside() { return false; }
};

} // namespace operators
