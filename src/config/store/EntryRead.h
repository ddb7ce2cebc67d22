#pragma once
#include <QByteArray>
#include <optional>

namespace store {

// A root entry as read: its content, or none. None and `unread`: what the
// file holds under that name is not known, because the store refused the read
// (another program changed the file) or could not read the file (a failing
// disk, a dropped share); the store has told which. The owner's defaults then
// only stand in for the entry and are never written over it. None otherwise:
// the entry is missing or its content cannot be used (or there is no store
// at all), and the owner's defaults belong to the file.
struct EntryRead {
    std::optional<QByteArray> content;
    bool unread = false;
};

} // namespace store
