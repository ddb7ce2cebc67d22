#include "Language/LanguageServices.h"

#include "Language/TfrmLanguage.h"
#include "Language/TranslationClick.h"
#include "app/StateObjects.h"
#include "app/TextStates.h"
#include "app/Utility.h"
#include "config/model/SectionDefaults.h"
#include "config/ui/TFileDlg.h"
#include "main/MainForm.h"
#include "main/TfrmComPrtOpt.h"
#include "main/TfrmDialerParameters.h"
#include "operators/TfrmHdng.h"
#include "operators/TfrmPassword.h"
#include "printing/TAPrint.h"
#include "platform/CodePage.h"

#include <algorithm>

namespace {

void joinIfNew(QWidget* form, const QString& captionSection, const QString& hintSection)
{
    if (form && !app::text_states::joined(form))
        app::joinTranslation(form, captionSection, hintSection);
}

// The windows of today that are not translatable dialogs (those join themselves).
void joinProgramWindows(TMainForm& main)
{
    using namespace app;
    // The main window and the message table serve their own states first;
    // they join for the switch's return to the built-in texts only.
    joinTextStates(&main, main.Comps, main.Hints, 0);
    if (Utility)
        joinTextStates(Utility, Utility->Comps, nullptr, 0);
    // The print labels keep their lists in the print-label file.
    if (APrint && APrint->Comps)
        joinTextStates(APrint, APrint->Comps, nullptr, AllRoles | PrintLabels);
    if (FileDlg)
        joinTranslation(FileDlg, QStringLiteral("FILEDIALOG"), QStringLiteral("TFileDlg"), ActivatedWithAll);
    if (frmComPrtOpt)
        joinTranslation(frmComPrtOpt, QStringLiteral("CommCfg"), QStringLiteral("TfrmComPrtOpt"),
                        AllRoles | SavesOnClose);
    // Dialogs built on TranslatableDialog joined themselves; these two are
    // not switched at login.
    for (QWidget* dialog : {static_cast<QWidget*>(frmPassword), static_cast<QWidget*>(frmHdng)})
        if (dialog)
            joinTranslation(dialog, text_states::captions(dialog)->section(), text_states::hints(dialog)->section(),
                            SavedWithAll | RestoredWithAll);
    if (frmDialerParameters)
        joinTranslation(frmDialerParameters, QStringLiteral("DialParm"), QStringLiteral("TfrmDialerParameters"),
                        SavedWithAll | RestoredWithAll | SavesOnClose);
}

} // namespace

void InstallLanguageManager(TMainForm& main)
{
    joinProgramWindows(main);
    if (frmLanguage)
        InstallTranslationClick(frmLanguage);
    MainFormHooks& h = main.Hooks;
    h.SwitchInProgress = [] { return frmLanguage && frmLanguage->SwitchInProgress; };
    h.TranslationPending = [] { return frmLanguage && frmLanguage->TranslationPending; };
    h.SetTranslationPending = [](bool on) {
        if (frmLanguage)
            frmLanguage->TranslationPending = on;
    };
    h.NoLanguageFiles = [] { return frmLanguage && frmLanguage->NoLanguageFiles; };
    h.BuildLanguageMenu = [&main](const QString& programName) {
        if (!frmLanguage)
            return;
        frmLanguage->FontSize = std::clamp(main.font().pointSize(), 7, 12);
        frmLanguage->BuildLanguageMenu(programName);
    };
    h.SwitchLanguage = [](int id) {
        if (frmLanguage)
            frmLanguage->SwitchLanguage(id);
    };
    h.RestoreOtherTextStates = [] { app::text_states::restoreAll(); };
    h.SaveOtherTextStates = [] { app::text_states::saveAll(); };
    h.SetCaptionStatesActive = [](bool active) {
        // Pending edits keep being saved by the windows themselves.
        if (!active && frmLanguage && frmLanguage->TranslationPending)
            return;
        app::text_states::setAllActive(active);
    };
    h.ApplyLanguageFont = [](QWidget* control, int kind) {
        if (frmLanguage && control)
            frmLanguage->SetControlFont(control->window(), control, kind);
    };
    h.SavePrintLabels = [] { app::text_states::savePrintLabels(); };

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
    if (MainForm)
        MainForm->ApplyFormFont(form, app::text_states::captions(form));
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
