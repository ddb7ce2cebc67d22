#include "config/entries/HeldEntry.h"
#include "platform/MessageTexts.h"

namespace entries {

std::optional<QByteArray> HeldEntry::read(EntryStore& store)
{
    store::EntryRead read = store.readEntry(name_);
    // No bytes from a store that refused, or could not read its file: what
    // the file holds is not known.
    state_ = read.unread ? StandsIn : FromFile;
    stored_ = read.content;
    return std::move(read.content);
}

std::optional<store::StoreOutcome> HeldEntry::refusedWrite(EntryStore& store) const
{
    // A store that refuses anyway says so and offers to open the file again.
    if (state_ == StandsIn && !store.changedOutside())
        return store::StoreOutcome::failed(store::Failure::NotReadHere,
                                           platform::messageText(platform::own_text::StoreEntryNotReadFromFile));
    return std::nullopt;
}

void HeldEntry::written(const store::StoreOutcome& outcome, const QByteArray& bytes)
{
    if (outcome.isDone()) {
        state_ = FromFile;
        stored_ = bytes;
    }
}

store::StoreOutcome HeldEntry::write(EntryStore& store, const QByteArray& bytes)
{
    if (std::optional<store::StoreOutcome> refused = refusedWrite(store))
        return *refused;
    const store::StoreOutcome outcome = store.replaceEntry(name_, bytes);
    written(outcome, bytes);
    return outcome;
}

void HeldEntry::writeThen(EntryStore& store, const QByteArray& bytes, store::WhenWritten then)
{
    if (std::optional<store::StoreOutcome> refused = refusedWrite(store)) {
        then(*refused);
        return;
    }
    store.replaceEntryThen(name_, bytes, [this, bytes, then = std::move(then)](const store::StoreOutcome& outcome) {
        written(outcome, bytes);
        then(outcome);
    });
}

} // namespace entries
