/*
 * Implements the checks and error messages shared by the configuration pages: the store
 * permission, the one-time report of a refused entry, the report of an entry field's own error,
 * and the bad-code message. Every box goes through the page context's showMessage with the error
 * caption and an OK warning box. reportEntryProblem remembers the last control and text it
 * reported, so a repeat stays silent until the text changes or markShown clears the control.
 */
#include "editor/ConfigPage.h"

#include "editor/MaskEdit.h"
#include "editor/PageWidgets.h"
#include "operators/Rights.h"
#include "platform/MessageCodes.h"
#include "platform/MessageTexts.h"

#include <QLineEdit>

namespace editor {

bool ConfigPage::mayStore(bool silent) const
{
    if (ctx_.hasRight(operators::ChangeConfiguration))
        return true;
    if (!silent)
        ctx_.showMessage(ctx_.messageText(msgtext::UpdateDenied), ctx_.messageText(msgbox::Caption::Error),
                         msgbox::Buttons::Ok | msgbox::Icon::Warning);
    return false;
}

QString entryProblemText(const EntryProblem& problem)
{
    return fieldCaption(problem.control) + QStringLiteral(": ") + entryErrorText(problem.code);
}

void ConfigPage::reportEntryProblem(const std::optional<EntryProblem>& problem) const
{
    if (!problem || !problem->control)
        return;
    const auto* edit = qobject_cast<const QLineEdit*>(problem->control);
    const QString text = edit ? edit->text() : QString();
    // Same control and same text as the last report, so nothing is shown again. A control that is
    // not a line edit compares with an empty text, so it is reported once until markShown.
    if (problem->control == reportedControl_ && text == reportedText_)
        return;
    reportedControl_ = problem->control;
    reportedText_ = text;
    ctx_.showMessage(entryProblemText(*problem), ctx_.messageText(msgbox::Caption::Error),
                     msgbox::Buttons::Ok | msgbox::Icon::Warning);
}

void ConfigPage::reportEntryErrorsOf(QObject* owner, QWidget* root) const
{
    // The field is left by focus moving, often by a press on a button: the box
    // waits for that press to finish. By then the entry may have been stored
    // (and reported) or replaced by a show.
    for (MaskEdit* e : root->findChildren<MaskEdit*>())
        QObject::connect(e, &MaskEdit::entryErrorRaised, owner, [this, e](int code) {
            // The check inside runs when the queued call arrives. It drops the report when the
            // field's current error is no longer the code that was raised.
            QMetaObject::invokeMethod(
                e,
                [this, e, code] {
                    if (e->entryError() == code)
                        reportEntryProblem(EntryProblem{e, code});
                },
                Qt::QueuedConnection);
        });
}

} // namespace editor

namespace editor {
QString badCodeText() { return platform::messageText(platform::own_text::HexDigitsOnly); }
} // namespace editor

void editor::ConfigPage::reportBadCode() const
{
    ctx_.showMessage(badCodeText(), ctx_.messageText(msgbox::Caption::Error),
                     msgbox::Buttons::Ok | msgbox::Icon::Warning);
}
