#pragma once
#include "platform/MessageTexts.h"

#include <QString>
#include <stdexcept>

// Raised by every store operation that fails; the message is shown to the user as it is.
class ECompoundFileError : public std::runtime_error {
public:
    explicit ECompoundFileError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The store's file is no longer the one it read or last wrote: another
// program wrote it or put another file in its place. Nothing was written.
class EStoreChangedOutside : public ECompoundFileError {
public:
    using ECompoundFileError::ECompoundFileError;
};

// The store's file could not be read to check it before or during a write
// (a failing disk or share): told as what it is, with the system's reason.
class EStoreCheckUnread : public ECompoundFileError {
public:
    EStoreCheckUnread(const QString& message, const QString& reason)
        : ECompoundFileError(message), reason_(reason) {}
    const QString& reason() const { return reason_; }

private:
    QString reason_;
};

namespace store {

// The damage messages of a store read from disk share one prefix.
[[noreturn]] inline void raiseDamaged(const QString& reason)
{
    throw ECompoundFileError(platform::messageText(platform::own_text::StoreDamaged, {reason}));
}

} // namespace store
