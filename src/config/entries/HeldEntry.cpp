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

store::StoreOutcome HeldEntry::write(EntryStore& store, const QByteArray& bytes)
{
    // A store that refuses anyway says so and offers to open the file again.
    if (state_ == StandsIn && !store.changedOutside())
        return store::StoreOutcome::failed(store::Failure::NotReadHere,
                                           platform::messageText(platform::own_text::StoreEntryNotReadFromFile));
    const store::StoreOutcome written = store.replaceEntry(name_, bytes);
    if (written.isDone()) {
        state_ = FromFile;
        stored_ = bytes;
    }
    return written;
}

} // namespace entries
