// Start-up of the main window: its creation, its first show with the login,
// the session set-up after a successful login, and the first-run language files.
#include "main/MainForm.h"

#include "app/SaveFailures.h"
#include "app/SplashScreenPointer.h"
#include "app/StateObjects.h"
#include "app/TDMod.h"
#include "app/Utility.h"
#include "config/files/ConfigState.h"
#include "config/store/CompoundStore.h"
#include "main/StatusPanels.h"
#include "main/StoreChangedBox.h"
#include "operators/Rights.h"
#include "Language/LanguageTable.h"
#include "platform/CodePage.h"
#include "platform/MessageCodes.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/WaitUntil.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <array>
#include <exception>
#include <utility>

namespace {

QString msg(int n)
{
    return TUtility::GetMessageText(n);
}

SettingsStore* languageStore(int n)
{
    if (!DMod)
        return nullptr;
    switch (n) {
    case 0: return &DMod->IniFile;
    case 1: return &DMod->IniFile1;
    default: return &DMod->IniFile2;
    }
}

// Holds the session buttons off for a while and gives them back as they were.
class SessionButtonsHeld {
public:
    explicit SessionButtonsHeld(TMainForm& f) : buttons_{f.btnStart, f.btnStop, f.btnWaitForCall, f.btnCallback}
    {
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            enabled_[i] = buttons_[i]->isEnabled();
            buttons_[i]->setEnabled(false);
        }
    }
    ~SessionButtonsHeld() { release(); }
    SessionButtonsHeld(const SessionButtonsHeld&) = delete;
    SessionButtonsHeld& operator=(const SessionButtonsHeld&) = delete;

    void release()
    {
        if (std::exchange(released_, true))
            return;
        for (std::size_t i = 0; i < buttons_.size(); ++i)
            if (buttons_[i])
                buttons_[i]->setEnabled(enabled_[i]);
    }

private:
    std::array<QPointer<QPushButton>, 4> buttons_;
    std::array<bool, 4> enabled_{};
    bool released_ = false;
};

} // namespace

void TMainForm::FormCreate()
{
    // The configuration signature is written by the configuration header's owner.
    const platform::Paths& paths = platform::paths();
    // An icon file in the current folder becomes the program's icon.
    const QString icon = paths.inCurrentDir(".\\icon.ico");
    if (QFileInfo::exists(icon))
        QApplication::setWindowIcon(QIcon(icon));
    // The program's name and folder name its working language files.
    ProgramName = paths.programName();
    ProgramDir = paths.programDir();
    WorkingTextFile = ProgramName + ".INI";
    WorkingHintFile = ProgramName + "-H.INI";
    WorkingPrintFile = ProgramName + "-P.INI";
    // The system log's file name belongs to the system log (QMXSYSTEM.LOG in ProgramDir).
    // The dial log starts empty every run.
    QFile::remove(paths.inCurrentDir(".\\DIAL.LOG"));
    // The settings and the window position of the last run.
    RegComps->restore();
    FormStat->restore();
    // Point the language stores at the language in use at the last exit,
    // read in that language's code page. Only names of the forms the program
    // writes are taken from the settings file.
    platform::setCurrentCodePage(language::codePageOfLanguage(lblLocaleID->text().toInt()));
    const QLineEdit* storeNames[3] = {edtINIFile, edtHINTFile, edtPRINTFile};
    for (int i = 0; i < 3; ++i) {
        const QString name = storeNames[i]->text();
        const auto kind = static_cast<language::FileKind>(i);
        ReopenLanguageStore(i, language::isAcceptedStoreName(name, kind, ProgramName) ? name : QString());
    }
    // Captions and hints of this window from those stores.
    RestoreOwnTextStates();
    // The Audio page's tab, which the first show hides, goes before the window is
    // first shown: hidden later, it would lay out and paint the whole
    // notebook again, and a later start paints the window while it builds
    // the Language menu, before that step.
    Page->setTabVisible(Page->indexOf(TabAudio), false);
    update();
    // The splash screen and the busy cursor cover the rest of the start.
    SplashScreen = Hooks.CreateSplash();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    if (SplashScreen)
        SplashScreen->show();
    platform::dispatchPending();
    // Twenty zone groups until a configuration says otherwise.
    ZoneGroupCount = 20;
    platform::dispatchPending();
}

void TMainForm::ReopenLanguageStore(int store, const QString& name)
{
    SettingsStore* s = languageStore(store);
    if (!s || name.isEmpty())
        return;
    s->close();
    s->setStoreName(name);
    s->open();
}

void TMainForm::RestoreOwnTextStates()
{
    Comps->restore();
    Hints->restore();
}

bool TMainForm::SaveOwnTextStates()
{
    bool written = Comps->save();
    written = Hints->save() && written;
    if (Utility)
        written = Utility->Comps->save() && written;
    return written;
}

void TMainForm::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!firstShowDone_) {
        firstShowDone_ = true;
        // The first show runs from the message loop, once the window is on screen.
        QMetaObject::invokeMethod(this, "FormShow", Qt::QueuedConnection);
    }
}

void TMainForm::SetSplashStatus(const QString& text)
{
    if (SplashScreen)
        if (auto* l = SplashScreen->findChild<QLabel*>("lblLoadState"))
            l->setText(text);
}

void TMainForm::SetSplashTitle(const QString& text)
{
    if (SplashScreen)
        if (auto* l = SplashScreen->findChild<QLabel*>("SPText"))
            l->setText(text);
}

void TMainForm::FreeSplash()
{
    delete SplashScreen;
    SplashScreen = nullptr;
}

void TMainForm::FormShow()
{
    firstShowDone_ = true;
    // The start-up's saves before the login are one operation, told before the login.
    app::SaveOperation saves;
    // So are its reads and writes of the store, up to the modem table's read:
    // a No at the store's box answers them all.
    StoreBoxOperation storeUse;
    // The persisted settings once more, as the window is first shown.
    RegComps->restore();
    // Language menu, saved language, text states of all windows. A
    // failure here ends the program: no window may stay without an operator.
    try {
        Hooks.BuildLanguageMenu(ProgramName);
    } catch (const std::exception& e) {
        TUtility::ShowMessageBox(QString::fromLocal8Bit(e.what()), msg(msgbox::Caption::Error), msgbox::Buttons::Ok);
        saves.end();
        FreeSplash();
        RunExit(true);
        return;
    }
    RestoreOwnTextStates();
    if (Utility)
        Utility->Comps->restore();
    Hooks.RestoreOtherTextStates();
    // Each control whose text a restore changed repaints itself; the whole
    // window again would paint once more what a later start has painted
    // already, while the menu was built.
    // The splash tells what the start does from here.
    SetSplashStatus(msg(68));
    SetSplashTitle(msg(54));
    // Port, dialler and modem settings.
    Hooks.LoadCommSettings();
    platform::dispatchPending();
    // A new configuration is untitled until it is saved or loaded.
    SetSplashStatus(msg(69));
    ConfigName = msg(msgtext::Untitled);
    ConfigTitle = ConfigName;
    platform::dispatchPending();
    // The data version dialog starts on 1C.
    DataVersionChoice = files::ChoiceFor1C;
    // The default configuration and the operators from the store; what a
    // first start stores of them goes into the store in one save.
    {
        store::HeldRootEntries oneSave;
        Hooks.LoadDefaultConfiguration();
        Hooks.LoadOperators();
    }
    platform::dispatchPending();
    // Without its working language file the program saves the language files at Exit;
    // files that lack what a start writes are completed.
    SetSplashStatus(msg(70));
    if (!QFileInfo::exists(platform::paths().inCurrentDir(".\\" + ProgramName + ".INI")))
        Hooks.SetTranslationPending(true);
    CompleteLanguageFiles();
    platform::dispatchPending();
    // The system log into its window.
    Hooks.LoadSystemLog();
    saves.end();
    // Login; anything but OK ends the program. The splash has done its
    // part: it does not stay behind the login and the messages after it.
    SetSplashStatus(msg(29));
    if (SplashScreen)
        SplashScreen->hide();
    const bool loggedIn = Hooks.ExecuteLogin();
    if (exitRunning_ || exitFinished_)
        return; // the window was closed while the login was open: Exit has it
    if (!loggedIn) {
        FreeSplash();
        RunExit(true);
        return;
    }
    Hooks.loggedIn_ = true;
    AfterLogin(storeUse);
}

void TMainForm::AfterLogin(StoreBoxOperation& storeUse)
{
    const bool translator = Hooks.HasRight(operators::AllowTranslationMenu);
    // Only a translator's edits of captions and hints are saved.
    Hooks.SetCaptionStatesActive(translator);
    Comps->setActive(translator);
    Hints->setActive(translator);
    // The status bar names the login; no call-back before a link is set up.
    SetStatusText(4, Hooks.LoginCaption());
    btnCallback->setEnabled(false);
    // A new configuration from the default one; it also applies the operator's rights.
    Hooks.NewConfiguration();
    // A "trace" file in the current folder turns tracing on.
    CheckTraceMarker();
    // No events to retrieve or clear before a session.
    btnEVRetrieve->setEnabled(false);
    btnEVClear->setEnabled(false);
    // The language menu and the system log only for operators with those rights.
    Language1->menuAction()->setVisible(Hooks.HasRight(operators::AllowMultipleLanguages));
    ViewSystemLog->setEnabled(Hooks.HasRight(operators::ViewSystemLog));
    // The caption names the language while the language menu is shown.
    setWindowTitle(Language1->menuAction()->isVisible() ? ProgramName + " [" + LanguageCode + "]" : ProgramName);
    // The program's version on the main window.
    lblVersion->setText(QApplication::applicationVersion());
    // The pages open on the users, each showing its current record.
    Page->setCurrentWidget(TabUsers);
    btnPrevious->setEnabled(true);
    btnNext->setEnabled(true);
    Hooks.ShowAllPages();
    Hooks.ClearInstallationNotes();
    // The usual cursor again; the modem table is the last of the start's reads of the store.
    QApplication::restoreOverrideCursor();
    Hooks.LoadModemTable();
    storeUse.end();
    lblFaxDefeat->hide();
    // The port is opened below: a session started during the language wait
    // would be cut off by that opening, so Start waits for it.
    SessionButtonsHeld held(*this);
    // A first run writes the English language files.
    if (Hooks.NoLanguageFiles())
        FirstRunLanguageSetup();
    if (exitFinished_)
        return; // Exit was pressed during the wait: the program ends
    // This window and the message table in the texts of the language files.
    RestoreOwnTextStates();
    if (Utility)
        Utility->Comps->restore();
    update();
    // The login dialog has written the login line already; only the
    // status bar is left to show who is logged in.
    ShowOperatorInStatus();
    // The port opens with the dialler options applied.
    SetSplashStatus(msg(75));
    Hooks.OpenPort();
    SetSplashStatus(msg(76));
    Hooks.ApplyDiallerOptions();
    held.release();
    // The link buttons are those of the connection type; a modem is initialised.
    btnCallback->setEnabled(false);
    btnWaitForCall->setEnabled(false);
    switch (Hooks.ConnectionType()) {
    case 2:
        ShowLinkButtonTexts(false);
        break;
    case 1:
        lblFaxDefeat->setVisible(FaxDefeat->isChecked());
        SetSplashStatus(msg(77));
        ShowLinkButtonTexts(true);
        Hooks.InitializeModem();
        if (exitFinished_)
            return; // Exit was pressed while the modem was being initialised
        break;
    default:
        break;
    }
    // The source may have been chosen again during the waits above: the
    // buttons are those of the link as it is now, not as it was before them.
    ApplyLinkSetUpControls();
    // The two headings of the operator store.
    SetCompanyNameCaption(Hooks.CompanyHeading());
    SetProductNameCaption(Hooks.ProductHeading());
    // The splash has done its part.
    FreeSplash();
    // An operator who may start a session finds the focus where it starts.
    if (Hooks.HasRight(operators::InitiateCommunications)) {
        if (Hooks.ConnectionType() == 1)
            edtPhone->setFocus();
        else if (Hooks.ConnectionType() == 2)
            btnStart->setFocus();
    }
}

bool TMainForm::IsServiceLogin() const
{
    return Hooks.LoginName().toUpper() == ServiceLoginName;
}

void TMainForm::ShowOperatorInStatus()
{
    SetStatusText(4, IsServiceLogin() ? QStringLiteral("SYSTEM") : Hooks.LoginName());
}

void TMainForm::LogLogin(int message, bool setStatus)
{
    const QString tag = IsServiceLogin() ? QStringLiteral("[System] ")
                                         : "[" + Hooks.LoginName().toUpper() + "] ";
    ScratchString = tag + msg(message);
    if (setStatus)
        ShowOperatorInStatus();
    Hooks.AddLogEntry(ScratchString);
}

void TMainForm::CompleteLanguageFiles()
{
    // A start that could not write the built-in texts (a full disk, a limit
    // on file size) left language files without them: with room, this start
    // writes what they lack, and Exit once more into the language's own.
    if (Hooks.NoLanguageFiles())
        return; // a first run writes them itself
    // Any section that a whole first start writes: an Exit during the first
    // start's language wait leaves the windows' sections out too.
    const auto lacks = [](ComponentState* s) { return s && s->storeLacksSection(); };
    if (!lacks(Comps) && !lacks(Hints) && !(Utility && lacks(Utility->Comps)) && !Hooks.OtherTextStatesIncomplete())
        return;
    Hooks.SetTranslationPending(true);
    SaveOwnTextStates();
    Hooks.SaveOtherTextStates();
}

void TMainForm::FirstRunLanguageSetup()
{
    app::SaveOperation saves; // the three files, however many writes fail: one box
    // Creating the language files takes about five seconds, under the wait cursor.
    SetSplashStatus(msg(73));
    if (Utility)
        Utility->LanguageSetupCountdown = 50;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The English header in the three language stores.
    for (int i = 0; i < 3; ++i)
        if (SettingsStore* s = languageStore(i)) {
            s->writeInteger("LANGUAGE", "LCID", 2057);
            s->writeString("LANGUAGE", "Short", "ENG");
            s->writeString("LANGUAGE", "Long", "English");
        }
    // The stores are closed while the set-up wait runs.
    for (int i = 0; i < 3; ++i)
        if (SettingsStore* s = languageStore(i))
            s->close();
    platform::waitUntil([] { return !Utility || Utility->LanguageSetupCountdown <= 0; });
    // The built-in texts into the stores.
    SaveOwnTextStates();
    Hooks.SavePrintLabels();
    // The working copies become the English files.
    const platform::Paths& paths = platform::paths();
    const QString sources[3] = {WorkingTextFile, WorkingHintFile, WorkingPrintFile};
    const QString targets[3] = {".\\ENG.INI", ".\\ENG-H.INI", ".\\ENG-P.INI"};
    for (int i = 0; i < 3; ++i) {
        if (SettingsStore* s = languageStore(i))
            s->flush();
        QByteArray bytes;
        const QString target = paths.inProgramDir(targets[i]);
        if (platform::readWholeFile(paths.inProgramDir(sources[i]), bytes))
            app::reportFailedSave(target, platform::writeFileAtomically(target, bytes));
    }
    // Open again, the stores take the texts once more; Exit saves them again too.
    for (int i = 0; i < 3; ++i)
        if (SettingsStore* s = languageStore(i))
            s->open();
    QApplication::restoreOverrideCursor();
    SaveOwnTextStates();
    Hooks.SavePrintLabels();
    for (int i = 0; i < 3; ++i)
        if (SettingsStore* s = languageStore(i))
            s->flush();
    Hooks.SetTranslationPending(true);
}

bool TMainForm::CheckTraceMarker()
{
    const bool on = QFileInfo::exists(platform::paths().inCurrentDir("trace"));
    lblTracing->setVisible(on);
    ViewDialerLog->setVisible(on);
    Hooks.SetPortTracing(on);
    for (const char* name : {"edtAreaLetters", "lblKeypadName", "edtKeypadName"})
        if (auto* w = findChild<QWidget*>(name))
            w->setVisible(on);
    TranslationOverride->setVisible(on);
    TranslationOverride->setChecked(on);
    // The Debug sheet is a tab of the Miscellaneous page's notebook.
    for (QWidget* p = TabDebug->parentWidget(); p; p = p->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(p)) {
            tabs->setTabVisible(tabs->indexOf(TabDebug), on);
            break;
        }
    // The translator sees the panel controls, but only those the link and the
    // access code allow.
    if (Hooks.HasRight(operators::AllowTranslationMenu))
        EnableTranslatorCommsControls();
    return true;
}
