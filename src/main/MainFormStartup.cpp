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
    // 1. The configuration signature is written by the configuration header's owner.
    const platform::Paths& paths = platform::paths();
    // 2. An icon beside the current folder.
    const QString icon = paths.inCurrentDir(".\\icon.ico");
    if (QFileInfo::exists(icon))
        QApplication::setWindowIcon(QIcon(icon));
    // 3. Program name and folder.
    ProgramName = paths.programName();
    ProgramDir = paths.programDir();
    WorkingTextFile = ProgramName + ".INI";
    WorkingHintFile = ProgramName + "-H.INI";
    WorkingPrintFile = ProgramName + "-P.INI";
    // 4. The system log's file name belongs to the system log (QMXSYSTEM.LOG in ProgramDir).
    // 5. The dial log starts empty every run.
    QFile::remove(paths.inCurrentDir(".\\DIAL.LOG"));
    // 6. Persisted settings and window position.
    RegComps->restore();
    FormStat->restore();
    // 7. Point the language stores at the language in use at the last exit,
    // read in that language's code page. Only names of the forms the program
    // writes are taken from the settings file.
    platform::setCurrentCodePage(language::codePageOfLanguage(lblLocaleID->text().toInt()));
    const QLineEdit* storeNames[3] = {edtINIFile, edtHINTFile, edtPRINTFile};
    for (int i = 0; i < 3; ++i) {
        const QString name = storeNames[i]->text();
        const auto kind = static_cast<language::FileKind>(i);
        ReopenLanguageStore(i, language::isAcceptedStoreName(name, kind, ProgramName) ? name : QString());
    }
    // 8. Captions and hints of this window from those stores.
    RestoreOwnTextStates();
    // The Audio page's tab (6. of the first show) goes before the window is
    // first shown: hidden later, it would lay out and paint the whole
    // notebook again, and a later start paints the window while it builds
    // the Language menu, before that step.
    Page->setTabVisible(Page->indexOf(TabAudio), false);
    update();
    // 9. Splash screen.
    SplashScreen = Hooks.CreateSplash();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    if (SplashScreen)
        SplashScreen->show();
    platform::dispatchPending();
    // 10.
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
    // 1.
    RegComps->restore();
    // 2. Language menu, saved language, text states of all windows. A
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
    // 3.
    SetSplashStatus(msg(68));
    SetSplashTitle(msg(54));
    // 4. Link settings.
    Hooks.LoadCommSettings();
    platform::dispatchPending();
    // 5.
    SetSplashStatus(msg(69));
    ConfigName = msg(msgtext::Untitled);
    ConfigTitle = ConfigName;
    platform::dispatchPending();
    // 6.
    DataVersionChoice = files::ChoiceFor1C;
    // 7., 8. Default configuration and operators.
    {
        // What a first start stores of them goes into the store in one save.
        store::HeldRootEntries oneSave;
        Hooks.LoadDefaultConfiguration();
        Hooks.LoadOperators();
    }
    platform::dispatchPending();
    // 9.
    SetSplashStatus(msg(70));
    if (!QFileInfo::exists(platform::paths().inCurrentDir(".\\" + ProgramName + ".INI")))
        Hooks.SetTranslationPending(true);
    CompleteLanguageFiles();
    platform::dispatchPending();
    // 11. System log.
    Hooks.LoadSystemLog();
    saves.end();
    // 12. Login; anything but OK ends the program. The splash has done its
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
    const bool translator = Hooks.HasRight(24);
    // 1.
    Hooks.SetCaptionStatesActive(translator);
    Comps->setActive(translator);
    Hints->setActive(translator);
    // 2.
    SetStatusText(4, Hooks.LoginCaption());
    btnCallback->setEnabled(false);
    // 3.
    Hooks.NewConfiguration();
    // 4.
    CheckTraceMarker();
    // 5.
    btnEVRetrieve->setEnabled(false);
    btnEVClear->setEnabled(false);
    // 6.
    Language1->menuAction()->setVisible(Hooks.HasRight(25));
    ViewSystemLog->setEnabled(Hooks.HasRight(26));
    // 7.
    setWindowTitle(Language1->menuAction()->isVisible() ? ProgramName + " [" + LanguageCode + "]" : ProgramName);
    // 8.
    lblVersion->setText(QApplication::applicationVersion());
    // 9.
    Page->setCurrentWidget(TabUsers);
    btnPrevious->setEnabled(true);
    btnNext->setEnabled(true);
    Hooks.ShowAllPages();
    Hooks.ClearInstallationNotes();
    // 10.
    QApplication::restoreOverrideCursor();
    Hooks.LoadModemTable();
    storeUse.end();
    lblFaxDefeat->hide();
    // The port is opened below: a session started during the language wait
    // would be cut off by that opening, so Start waits for it.
    SessionButtonsHeld held(*this);
    // 11.
    if (Hooks.NoLanguageFiles())
        FirstRunLanguageSetup();
    if (exitFinished_)
        return; // Exit was pressed during the wait: the program ends
    // 12.
    RestoreOwnTextStates();
    if (Utility)
        Utility->Comps->restore();
    update();
    // 13. The login dialog has written the login line already; only the
    // status bar is left to show who is logged in.
    ShowOperatorInStatus();
    // 14.
    SetSplashStatus(msg(75));
    Hooks.OpenPort();
    SetSplashStatus(msg(76));
    Hooks.ApplyDiallerOptions();
    held.release();
    // 15.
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
    // 16.
    SetCompanyNameCaption(Hooks.CompanyHeading());
    SetProductNameCaption(Hooks.ProductHeading());
    // 17.
    FreeSplash();
    // 18.
    if (Hooks.HasRight(1)) {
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
    // 1.
    SetSplashStatus(msg(73));
    if (Utility)
        Utility->LanguageSetupCountdown = 50;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // 2. The English header in the three language stores.
    for (int i = 0; i < 3; ++i)
        if (SettingsStore* s = languageStore(i)) {
            s->writeInteger("LANGUAGE", "LCID", 2057);
            s->writeString("LANGUAGE", "Short", "ENG");
            s->writeString("LANGUAGE", "Long", "English");
        }
    // 3.
    for (int i = 0; i < 3; ++i)
        if (SettingsStore* s = languageStore(i))
            s->close();
    platform::waitUntil([] { return !Utility || Utility->LanguageSetupCountdown <= 0; });
    // 4. The built-in texts into the stores.
    SaveOwnTextStates();
    Hooks.SavePrintLabels();
    // 5. The working copies become the English files.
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
    // 6.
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
    if (Hooks.HasRight(24))
        EnableTranslatorCommsControls();
    return true;
}
