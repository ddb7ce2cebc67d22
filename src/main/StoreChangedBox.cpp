/*
 * Routes the store's refusal of a file changed outside the program through a Yes/No box and, after
 * a reopen succeeds, rereads what the program keeps from the store. StoreBoxOperation objects
 * share one static record that counts the open operations. A No given while any operation is open
 * is remembered, so later refusals return false without another box. When the last open operation
 * ends, that answer is cleared.
 */
#include "main/StoreChangedBox.h"

#include "app/Utility.h"
#include "config/store/CompoundStore.h"
#include "platform/MessageCodes.h"
#include "platform/MessageTexts.h"

#include <memory>

namespace {
struct BoxOperations {
    int open = 0;
    bool declined = false; // No was answered in the open operation
};
BoxOperations& boxOperations()
{
    static BoxOperations o;
    return o;
}
} // namespace

StoreBoxOperation::StoreBoxOperation()
{
    ++boxOperations().open;
}

StoreBoxOperation::~StoreBoxOperation()
{
    end();
}

void StoreBoxOperation::end()
{
    if (!open_)
        return;
    open_ = false;
    // Only the outermost end clears the answer. The open_ guard above means a second end, or the
    // destructor after end, never decrements twice.
    if (--boxOperations().open == 0)
        boxOperations().declined = false;
}

void installStoreChangedBox(std::function<void()> reread)
{
    struct Reopens {
        int count = 0;
        bool rereading = false;
    };
    auto reopens = std::make_shared<Reopens>();
    store::setChangedOutsideHandler([reread = std::move(reread), reopens](TAbCompoundFile& s, const QString& message) {
        BoxOperations& operation = boxOperations();
        // A remembered No goes on with what the program holds, without showing the box.
        if (operation.declined)
            return false;
        const QString text = message + QStringLiteral("\n\n") + platform::messageText(platform::own_text::StoreReopenOffer);
        if (TUtility::ShowMessageBox(text, TUtility::GetMessageText(msgbox::Caption::Error),
                                     msgbox::Buttons::YesNo | msgbox::Icon::Warning) != msgbox::Answer::Yes) {
            // Outside every operation a No is not remembered, so the next refusal asks again.
            operation.declined = operation.open > 0;
            return false;
        }
        if (const store::StoreOutcome reopened = store::reopenStore(s); !reopened.isDone()) {
            TUtility::ShowMessageBox(reopened.reason(), TUtility::GetMessageText(msgbox::Caption::Error),
                                     msgbox::Buttons::Ok | msgbox::Icon::Error);
            return false;
        }
        ++reopens->count;
        // A read of the reread refused again and opened again is met by the
        // outer reread, which goes round until no reopen came in between.
        if (reread && !reopens->rereading) {
            reopens->rereading = true;
            // seen starts at -1, so the first pass always runs. A reopen during reread raises
            // count and forces another pass. For example, count 1 becomes 2 inside reread, the
            // next pass sees 2, and the loop stops.
            for (int seen = -1; seen != reopens->count;) {
                seen = reopens->count;
                reread();
            }
            reopens->rereading = false;
        }
        return true;
    });
}
