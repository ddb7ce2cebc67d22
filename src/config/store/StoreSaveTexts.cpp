/*
 * Builds the message a save shows when its swap could not be undone whole, choosing the wording by
 * what now lies at the path. Each case opens with why the file was not written, or that it
 * changed, and then says where the kept files are.
 */
#include "config/store/StoreSaveTexts.h"

#include "platform/MessageTexts.h"

namespace store {

QString savedAsideText(const QString& path, const platform::ReplaceAside& aside, const QString& unread, bool changed)
{
    using platform::messageText;
    namespace text = platform::own_text;
    // A failed read outranks the write's own reason as why the file was not written.
    const QString reasonNotWritten = unread.isEmpty() ? aside.reason : unread;
    const QString alsoKept =
        aside.alsoKept.isEmpty() ? QString() : QLatin1Char(' ') + messageText(text::StoreFileKeptAs, {aside.alsoKept});
    switch (aside.atPath) {
    case platform::ReplaceAside::AtPath::Ours:
        return (unread.isEmpty() ? messageText(text::StoreChangedDuringSave, {path})
                                 : messageText(text::StoreNotCheckedDuringSave, {path, unread}))
               + QLatin1Char(' ') + messageText(text::StoreSwapBackFailed, {aside.reason, path, aside.kept});
    case platform::ReplaceAside::AtPath::Another:
        // Nothing kept: what came out is back in its place, put there by another program.
        return (unread.isEmpty() ? messageText(text::StoreChangedOutside, {path})
                                 : messageText(text::StoreNotWritten, {path, unread}))
               + (aside.kept.isEmpty() ? QString() : QLatin1Char(' ') + messageText(text::StoreFileKeptAs, {aside.kept}))
               + alsoKept;
    case platform::ReplaceAside::AtPath::Nothing:
        break;
    }
    // With nothing left at the path, `changed` picks the opening, and the kept file is named as
    // not put back.
    return (changed ? messageText(text::StoreChangedOutside, {path})
                    : messageText(text::StoreNotWritten, {path, reasonNotWritten}))
           + QLatin1Char(' ') + messageText(text::StoreFileNotPutBack, {aside.reason, aside.kept}) + alsoKept;
}

} // namespace store
