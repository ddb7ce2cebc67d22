#include "editor/ConfigPage.h"

#include "editor/MaskEdit.h"
#include "operators/Rights.h"
#include "platform/MessageTexts.h"

namespace editor {

namespace {
constexpr int MsgError = 1;
constexpr int MsgUpdateDenied = 164;
constexpr int BoxWarningOk = 0x30;
} // namespace

bool ConfigPage::mayStore(bool silent) const
{
    if (ctx_.hasRight(operators::ChangeConfiguration))
        return true;
    if (!silent)
        ctx_.showMessage(ctx_.messageText(MsgUpdateDenied), ctx_.messageText(MsgError), BoxWarningOk);
    return false;
}

void ConfigPage::reportEntryProblem(const std::optional<EntryProblem>& problem) const
{
    if (problem)
        ctx_.showMessage(problem->objectName + QStringLiteral(": ") + entryErrorText(problem->code),
                         ctx_.messageText(MsgError), BoxWarningOk);
}

} // namespace editor

namespace editor {
QString badCodeText() { return platform::messageText(platform::own_text::HexDigitsOnly); }
} // namespace editor

void editor::ConfigPage::reportBadCode() const
{
    ctx_.showMessage(badCodeText(), ctx_.messageText(1), 0x30);
}
