#pragma once
#include "config/entries/EntryStore.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace entries {

// What the program holds of one store entry: not read yet; read from the
// store's file as that file is now (or written into it); or standing in for
// a read the store refused (another program changed the file) or could not
// make (a failing disk or share), which is never written: it would replace
// an entry nobody has read. Every write of
// the entry goes through write(). The holder lives as long as what it holds;
// the store is passed in at each use.
class HeldEntry {
public:
    explicit HeldEntry(QString name) : name_(std::move(name)) {}

    const QString& name() const { return name_; }

    // Reads the entry. nullopt when it is missing or unusable (the owner's
    // defaults then belong to this file), or when the store refused the read
    // or could not read its file (what the owner builds then only stands in,
    // see fromFile).
    std::optional<QByteArray> read(EntryStore& store);
    // Writes the entry. Fails as NotReadHere, with the reason, while the
    // content stands in for an entry the store refused to read and the store
    // would now take it; a store that refuses by itself gives its own outcome.
    store::StoreOutcome write(EntryStore& store, const QByteArray& bytes);
    // The same through EntryStore::replaceEntryThen, told to `then`.
    void writeThen(EntryStore& store, const QByteArray& bytes, store::WhenWritten then);

    // Whether it was read at all, from the file or standing in: once the
    // store opens its file again, what is held is read again.
    bool wasRead() const { return state_ != NotRead; }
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
    // A write that would replace an entry nobody read, refused.
    std::optional<store::StoreOutcome> refusedWrite(EntryStore& store) const;
    void written(const store::StoreOutcome& outcome, const QByteArray& bytes);

    enum State { NotRead, FromFile, StandsIn };
    QString name_;
    State state_ = NotRead;
    std::optional<QByteArray> stored_;
};

} // namespace entries
