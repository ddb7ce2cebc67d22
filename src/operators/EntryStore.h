#pragma once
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
};

} // namespace operators
