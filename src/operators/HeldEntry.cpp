#include "operators/HeldEntry.h"
#include "platform/MessageTexts.h"

namespace operators {

std::optional<QByteArray> HeldEntry::read(EntryStore& store)
{
    std::optional<QByteArray> bytes = store.readEntry(name_);
    // No bytes from a store that refused: the file is not the one read.
    state_ = bytes.has_value() || !store.changedOutside() ? FromFile : StandsIn;
    stored_ = bytes;
    return bytes;
}

bool HeldEntry::write(EntryStore& store, const QByteArray& bytes, QString* error)
{
    // A store that refuses anyway says so and offers to open the file again.
    if (state_ == StandsIn && !store.changedOutside()) {
        if (error)
            *error = platform::messageText(platform::own_text::StoreEntryNotReadFromFile);
        return false;
    }
    if (!store.replaceEntry(name_, bytes, error))
        return false;
    state_ = FromFile;
    stored_ = bytes;
    return true;
}

} // namespace operators
