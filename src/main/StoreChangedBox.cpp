#include "main/StoreChangedBox.h"

#include "app/Utility.h"
#include "config/store/CompoundStore.h"
#include "platform/MessageTexts.h"

namespace {
enum Msg { MsgError = 1 };
constexpr int BoxYesNoWarning = 0x34;
constexpr int BoxErrorOk = 0x10;
constexpr int AnswerYes = 6;
} // namespace

void installStoreChangedBox()
{
    store::setChangedOutsideHandler([](TAbCompoundFile& s, const QString& message) {
        const QString text = message + QStringLiteral("\n\n") + platform::messageText(platform::own_text::StoreReopenOffer);
        if (TUtility::ShowMessageBox(text, TUtility::GetMessageText(MsgError), BoxYesNoWarning) != AnswerYes)
            return false;
        const QString error = store::reopenStore(s);
        if (!error.isEmpty()) {
            TUtility::ShowMessageBox(error, TUtility::GetMessageText(MsgError), BoxErrorOk);
            return false;
        }
        return true;
    });
}
