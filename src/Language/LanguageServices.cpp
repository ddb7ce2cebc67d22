#include "Language/LanguageServices.h"

#include "Language/LanguageHost.h"
#include "Language/TfrmLanguage.h"
#include "Language/TranslationClick.h"
#include "app/StateObjects.h"
#include "app/TextStates.h"
#include "app/Utility.h"
#include "config/model/SectionDefaults.h"
#include "config/ui/TFileDlg.h"
#include "operators/TfrmHdng.h"
#include "operators/TfrmPassword.h"
#include "printing/TAPrint.h"
#include "platform/CodePage.h"

#include <QMainWindow>

namespace {

void joinIfNew(QWidget* form, const QString& captionSection, const QString& hintSection)
{
    if (form && !app::text_states::joined(form))
        app::joinTranslation(form, captionSection, hintSection);
}

// The windows of today that are not translatable dialogs (those join themselves).
void joinProgramWindows(language::LanguageHost& host)
{
    using namespace app;
    // The main window and the message table serve their own states first;
    // they join for the switch's return to the built-in texts only.
    joinTextStates(host.mainWindow(), host.captionState(), host.hintState(), 0);
    if (Utility)
        joinTextStates(Utility, Utility->Comps, nullptr, 0);
    // The print labels keep their lists in the print-label file.
    if (APrint && APrint->Comps)
        joinTextStates(APrint, APrint->Comps, nullptr, AllRoles | PrintLabels);
    if (FileDlg)
        joinTranslation(FileDlg, QStringLiteral("FILEDIALOG"), QStringLiteral("TFileDlg"), ActivatedWithAll);
    // Dialogs built on TranslatableDialog joined themselves; these two are
    // not switched at login.
    for (QWidget* dialog : {static_cast<QWidget*>(frmPassword), static_cast<QWidget*>(frmHdng)})
        if (dialog)
            joinTranslation(dialog, text_states::captions(dialog)->section(), text_states::hints(dialog)->section(),
                            SavedWithAll | RestoredWithAll);
}

} // namespace

void InstallLanguageManager()
{
    language::LanguageHost* host = language::currentHost();
    if (!host)
        return;
    joinProgramWindows(*host);
    InstallTranslationClick(frmLanguage);
    // An updated print label is an edit of the translation.
    if (APrint)
        QObject::connect(APrint, &TAPrint::labelEdited, frmLanguage, [] {
            if (language::LanguageHost* h = language::currentHost())
                h->languageState().TranslationEdited = 1;
        });

    // Default record names in the current language, as the language's bytes.
    config::SetDefaultsMessageSource([](int n) {
        return platform::textToBytes(TUtility::GetMessageText(n)).toStdString();
    });
}

namespace language_services {

void restoreTextState(QWidget* form, const QString& captionSection, const QString& hintSection)
{
    joinIfNew(form, captionSection, hintSection);
    app::text_states::restore(form);
}

void saveTextState(QWidget* form, const QString& captionSection, const QString& hintSection)
{
    joinIfNew(form, captionSection, hintSection);
    app::text_states::save(form);
}

void saveActiveTextStates(QWidget* form)
{
    app::text_states::saveActive(form);
}

void applyFormFont(QWidget* form)
{
    if (language::LanguageHost* host = language::currentHost())
        host->applyFormFont(form, app::text_states::captions(form));
}

void applyLanguageFont(QWidget* control, int fontKind)
{
    if (frmLanguage && control)
        frmLanguage->SetControlFont(control->window(), control, fontKind);
}

void translateWindow(QWidget* form)
{
    if (frmLanguage)
        frmLanguage->TranslateControl(form);
}

} // namespace language_services
