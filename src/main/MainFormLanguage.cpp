// The main window as the language manager's host, and the language hooks of
// its start-up and Exit.
#include "main/MainForm.h"

#include "Language/LanguageServices.h"
#include "Language/TfrmLanguage.h"
#include "app/StateObjects.h"
#include "app/TextStates.h"
#include "config/ui/TFileDlg.h"
#include "events/ui/EventsTab.h"
#include "main/TfrmComPrtOpt.h"
#include "main/TfrmDialerParameters.h"
#include "operators/Rights.h"
#include "operators/TfrmHdng.h"
#include "operators/TfrmPassword.h"
#include "printing/TAPrint.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>

using language::FileKind;

namespace {

// Store file kinds map onto the main window's hidden name fields: Text and Hint have their own,
// and every other kind falls to the print-label field, so storeFileName and setStoreFileName
// always agree on which field a kind uses.
QLineEdit* storeNameField(const TMainForm& form, FileKind kind)
{
    switch (kind) {
    case FileKind::Text: return form.edtINIFile;
    case FileKind::Hint: return form.edtHINTFile;
    default: return form.edtPRINTFile;
    }
}

} // namespace

// The global manager is only detached when it still points at this host, so a manager that has
// since been given another host keeps it; a null frmLanguage is skipped.
MainFormLanguageHost::~MainFormLanguageHost()
{
    if (frmLanguage && frmLanguage->Host() == this)
        frmLanguage->SetHost(nullptr);
}

// The main window itself is handed out as the language state, so the manager reads and writes the
// window's own language fields.
language::LanguageState& MainFormLanguageHost::languageState()
{
    return form_;
}

QString MainFormLanguageHost::savedLanguageId() const
{
    // The saved language id is kept as the text of the hidden lblLocaleID label, not in a separate
    // variable.
    return form_.lblLocaleID->text();
}

void MainFormLanguageHost::setSavedLanguageId(const QString& text)
{
    form_.lblLocaleID->setText(text);
}

QString MainFormLanguageHost::storeFileName(FileKind kind) const
{
    return storeNameField(form_, kind)->text();
}

void MainFormLanguageHost::setStoreFileName(FileKind kind, const QString& name)
{
    storeNameField(form_, kind)->setText(name);
}

QMainWindow* MainFormLanguageHost::mainWindow()
{
    return &form_;
}

QString MainFormLanguageHost::programName() const
{
    return form_.ProgramName;
}

QMenu* MainFormLanguageHost::languageMenu()
{
    return form_.Language1;
}

void MainFormLanguageHost::connectLanguageItem(QAction* item)
{
    // Every item built for the language menu triggers the one Language1Click slot on the main
    // window.
    QObject::connect(item, &QAction::triggered, &form_, &TMainForm::Language1Click);
}

ComponentState* MainFormLanguageHost::captionState()
{
    return form_.Comps;
}

ComponentState* MainFormLanguageHost::hintState()
{
    return form_.Hints;
}

std::array<QListWidget*, 4> MainFormLanguageHost::eventTextLists()
{
    // Before the events page is built this returns four null pointers (value-initialised array),
    // so callers have to skip null entries.
    if (!form_.EventsPage)
        return {};
    const EventsTab& t = *form_.EventsPage;
    return {t.EList, t.EList1, t.EList2, t.EList3};
}

std::array<QListWidget*, 2> MainFormLanguageHost::storeBrowserLists()
{
    // Without the file dialog both entries are null, as for the event lists.
    if (!FileDlg)
        return {};
    return {FileDlg->FileLst, FileDlg->XFileLst};
}

QWidget* MainFormLanguageHost::printLabelEditor()
{
    return APrint;
}

void MainFormLanguageHost::setStatusText(int panel, const QString& text)
{
    form_.SetStatusText(panel, text);
}

void MainFormLanguageHost::addLogEntry(const QString& text)
{
    // The hook may be left empty, so it is checked before the call; the host then adds nothing to
    // the log.
    if (form_.Hooks.AddLogEntry)
        form_.Hooks.AddLogEntry(text);
}

QWidget* MainFormLanguageHost::createSavingNotice()
{
    return form_.Hooks.CreateSavingNotice();
}

bool MainFormLanguageHost::translatorLoggedIn()
{
    const MainFormHooks& h = form_.Hooks;
    // Both hooks must be set, someone must be logged in and that operator must hold
    // AllowTranslationMenu; short-circuiting means HasRight is never asked while nobody is logged
    // in.
    return h.IsLoggedIn && h.HasRight && h.IsLoggedIn() && h.HasRight(operators::AllowTranslationMenu);
}

void MainFormLanguageHost::applyFormFont(QWidget* form, ComponentState* captionState)
{
    form_.ApplyFormFont(form, captionState);
}

void MainFormLanguageHost::translateButtons()
{
    form_.TranslateButtons(frmLanguage);
}

void MainFormLanguageHost::refreshMainWindowTexts()
{
    form_.RefreshMainFormTexts();
}

void TMainForm::CreateLanguageManager()
{
    // The host is made first because the manager takes its pointer; the host is owned by
    // languageHost_, while the manager is a separate top-level window parented to this one.
    languageHost_ = std::make_unique<MainFormLanguageHost>(*this);
    frmLanguage = new TfrmLanguage(languageHost_.get(), this, Qt::Window);
    // The manager's font size follows the window font within 7 to 12 points: a 14-point font gives
    // 12, a 5-point font gives 7.
    frmLanguage->FontSize = std::clamp(font().pointSize(), 7, 12);
    frmLanguage->TakeStartFont(ProgramName);
}

void TMainForm::InstallLanguageManager()
{
    ::InstallLanguageManager();
    // The windows of the other folders that are not translatable dialogs
    // (those join themselves), then this window's dialogs.
    using namespace app;
    // The print labels keep their lists in the print-label file.
    if (APrint && APrint->Comps)
        joinTextStates(APrint, APrint->Comps, nullptr, AllRoles | PrintLabels);
    // The file dialog joins with its own caption and hint sections and is activated together with
    // all the others.
    if (FileDlg)
        joinTranslation(FileDlg, QStringLiteral("FILEDIALOG"), QStringLiteral("TFileDlg"), ActivatedWithAll);
    // Dialogs built on TranslatableDialog joined themselves; these two are
    // not switched at login.
    for (QWidget* dialog : {static_cast<QWidget*>(frmPassword), static_cast<QWidget*>(frmHdng)})
        if (dialog)
            joinTranslation(dialog, text_states::captions(dialog)->section(), text_states::hints(dialog)->section(),
                            SavedWithAll | RestoredWithAll);
    // The comms and dialler option windows also save their texts when they close, besides the
    // roles shared with all windows.
    if (frmComPrtOpt)
        joinTranslation(frmComPrtOpt, QStringLiteral("CommCfg"), QStringLiteral("TfrmComPrtOpt"),
                        AllRoles | SavesOnClose);
    if (frmDialerParameters)
        joinTranslation(frmDialerParameters, QStringLiteral("DialParm"), QStringLiteral("TfrmDialerParameters"),
                        SavedWithAll | RestoredWithAll | SavesOnClose);

    MainFormHooks& h = Hooks;
    // The language hooks read frmLanguage when called, not when installed, so with no manager the
    // queries answer false and the actions do nothing.
    h.SwitchInProgress = [] { return frmLanguage && frmLanguage->SwitchInProgress; };
    h.TranslationPending = [] { return frmLanguage && frmLanguage->TranslationPending; };
    h.SetTranslationPending = [](bool on) {
        if (frmLanguage)
            frmLanguage->TranslationPending = on;
    };
    h.NoLanguageFiles = [] { return frmLanguage && frmLanguage->NoLanguageFiles; };
    h.BuildLanguageMenu = [this](const QString& programName) {
        if (!frmLanguage)
            return;
        // The font size is worked out again on each menu build, so a window font changed since
        // start-up is followed, with the same 7 to 12 clamp.
        frmLanguage->FontSize = std::clamp(font().pointSize(), 7, 12);
        frmLanguage->BuildLanguageMenu(programName);
    };
    h.SwitchLanguage = [](int id) {
        if (frmLanguage)
            frmLanguage->SwitchLanguage(id);
    };
    h.RestoreOtherTextStates = [] { app::text_states::restoreAll(); };
    h.SaveOtherTextStates = [] { return app::text_states::saveAll(); };
    h.OtherTextStatesIncomplete = [] { return app::text_states::anyLacksSection(); };
    // Only deactivation is held back while a translation is pending; activation always reaches
    // every window.
    h.SetCaptionStatesActive = [](bool active) {
        // Pending edits keep being saved by the windows themselves.
        if (!active && frmLanguage && frmLanguage->TranslationPending)
            return;
        app::text_states::setAllActive(active);
    };
    h.ApplyLanguageFont = [](QWidget* control, int kind) {
        // SetControlFont is given the control's top-level window as well as the control; a null
        // control is ignored.
        if (frmLanguage && control)
            frmLanguage->SetControlFont(control->window(), control, kind);
    };
    h.SavePrintLabels = [] { app::text_states::savePrintLabels(); };
}
