/*
 * Builds failed outcomes, replacing an empty reason with the generic operation-failed message
 * text.
 */
#include "platform/Outcome.h"
#include "platform/MessageTexts.h"

namespace platform {

Outcome Outcome::failed(const QString& reason)
{
    return Outcome(Status::Failed, reason.isEmpty() ? messageText(own_text::FileOperationFailed) : reason);
}

} // namespace platform
