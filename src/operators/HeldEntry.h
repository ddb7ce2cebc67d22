#pragma once
#include "operators/EntryStore.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace operators {

// What the program holds of one store entry, and whether it came from the
// store's file as that file is now. While the holder's content stands in for
// a read the store refused (another program changed the file), it is never
// written: it would replace an entry nobody has read. The holder lives as
// long as what it holds; the store is passed in at each use.
class HeldEntry {
public:
    explicit HeldEntry(QString name) : name_(std::move(name)) {}

    const QString& name() const { return name_; }

    // Reads the entry. nullopt when it is missing or unreadable (the owner's
    // defaults then belong to this file) or when the store refused the read
    // (what the owner builds then only stands in, see fromFile).
    std::optional<QByteArray> read(EntryStore& store);
    // Writes the entry. Refused, with the reason, while the content stands in
    // for an entry the store refused to read and the store would now take it;
    // a store that refuses by itself tells its own reason.
    bool write(EntryStore& store, const QByteArray& bytes, QString* error);

    // The content was read from the file (or written into it) since the store
    // last opened it, or the file held no usable entry.
    bool fromFile() const { return state_ == FromFile; }
    // What the program holds only stands in for the entry, which it never read
    // from the file as it is now: it is not written.
    void standIn() { state_ = StandsIn; stored_.reset(); }
    // What the owner made of the bytes read, in the form it writes them.
    void readAs(const QByteArray& bytes) { stored_ = bytes; }
    // Writing these bytes would change nothing the program knows of.
    bool holds(const QByteArray& bytes) const { return fromFile() && stored_ == bytes; }

private:
    enum State { NotRead, FromFile, StandsIn };
    QString name_;
    State state_ = NotRead;
    std::optional<QByteArray> stored_;
};

} // namespace operators
