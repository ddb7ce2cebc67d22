#pragma once
#include "config/store/StoreFailure.h"
#include "platform/MessageTexts.h"

#include <QString>
#include <stdexcept>

// Raised by every store operation that fails; the message is shown to the
// user as it is, and the kind says what failed.
class ECompoundFileError : public std::runtime_error {
public:
    ECompoundFileError(store::Failure kind, const QString& message)
        : std::runtime_error(message.toStdString()), kind_(kind), message_(message) {}
    const QString& message() const { return message_; }
    // The failure as a result: its kind and its message.
    store::StoreOutcome outcome() const { return store::StoreOutcome::failed(kind_, message_); }

private:
    store::Failure kind_;
    QString message_;
};

// The store's file is no longer the one it read or last wrote: another
// program wrote it or put another file in its place. Nothing was written.
class EStoreChangedOutside : public ECompoundFileError {
public:
    explicit EStoreChangedOutside(const QString& message)
        : ECompoundFileError(store::Failure::ChangedOutside, message) {}
};

// The store's file has no write permission: the user made it read-only,
// and a write is refused with nothing written.
class EStoreReadOnly : public ECompoundFileError {
public:
    explicit EStoreReadOnly(const QString& path)
        : ECompoundFileError(store::Failure::ReadOnly,
                             platform::messageText(platform::own_text::StoreNotWritten,
                                                   {path, platform::messageText(platform::own_text::StoreFileReadOnly)}))
    {
    }
};

// The store's file could not be read to check it before or during a write
// (a failing disk or share): told as what it is, with the system's reason.
class EStoreCheckUnread : public ECompoundFileError {
public:
    EStoreCheckUnread(const QString& message, const QString& reason)
        : ECompoundFileError(store::Failure::IoError, message), reason_(reason) {}
    const QString& reason() const { return reason_; }

private:
    QString reason_;
};

// A read of the store's file ended before the size the file had when it
// was read: those bytes were not read. The file is changing (another copy
// saving it) or its folder served it out of date; it is never damage, and
// nothing may stand in for what was not read.
class EStoreReadEndedEarly : public ECompoundFileError {
public:
    explicit EStoreReadEndedEarly(const QString& fileName)
        : ECompoundFileError(store::Failure::IoError,
                             platform::messageText(platform::own_text::StoreNotOpened,
                                                   {fileName, platform::messageText(platform::own_text::StoreReadEndedEarly)}))
    {
    }
};

// The store's structure names blocks beyond the end of its file: damage
// where the file's size is known right, and perhaps only a size served out
// of date where it is not (see platform::folder_support::sizesMayBeStale).
class EStoreCutShort : public ECompoundFileError {
public:
    EStoreCutShort()
        : ECompoundFileError(store::Failure::Damaged,
                             platform::messageText(platform::own_text::StoreDamaged,
                                                   {platform::messageText(platform::own_text::StoreCutShort)}))
    {
    }
};

// No file has the store's name: it may be away for a moment, while
// another copy's save puts its file in place.
class EStoreFileAway : public ECompoundFileError {
public:
    explicit EStoreFileAway(const QString& message) : ECompoundFileError(store::Failure::IoError, message) {}
};

namespace store {

// The pauses between the looks again at a file a folder showed for a moment
// as it is not (see TAbCompoundFile::Open): brief, and 1.5 s in all.
inline constexpr int kLookAgainPausesMs[] = {0, 50, 200, 500, 750};

// The damage messages of a store read from disk share one prefix.
[[noreturn]] inline void raiseDamaged(const QString& reason)
{
    throw ECompoundFileError(Failure::Damaged, platform::messageText(platform::own_text::StoreDamaged, {reason}));
}

} // namespace store
