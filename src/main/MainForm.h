#pragma once
#include "main/MainFormHooks.h"
#include "main/RightsHooks.h" // rights refresh

#include "main/MainFormFileHost.h" // configuration file commands
#include "main/MainFormLanguageHost.h" // language manager
#include "platform/DemandTimer.h"

#include <QByteArray>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
class ComponentState;
class FormState;
class TStatusPanels;
namespace editor {
class ConfigNotebook;
}
namespace panellink {
class ModemTickHost;
}

// The main window: menus, buttons, the status bar of five panels, the
// notebook of configuration pages, the two window timers, the start-up that
// runs when the window is first shown and the Exit sequence. It holds the
// program's language state, which the language manager works on through
// the window's host.
class TMainForm : public QMainWindow, public language::LanguageState {
    Q_OBJECT
public:
    // The window's and the notebook's margins beside the tab bar.
    static constexpr int NotebookFrameWidth = 48;
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    MainFormHooks Hooks;

    // ---- state that other parts read (declaration order as designed)
    unsigned char ModemNotReady = 0;
    unsigned char StopRequested = 0;
    unsigned char EventsRetrieved = 0;
    unsigned char ChangingLogin = 0;
    unsigned char ExportUnprotected = 0;
    // PanelFormatFlags and StoredClock are the program-wide ones of
    // config/files/ConfigState.h, which the link reads without this window.
    qint32 ExitCountdown = 0;
    qint32 ZoneGroupCount = 20;
    QByteArray TextBuffer = QByteArray(4096, '\0');
    QString ProgramName;
    QString ProgramDir;
    QString ConfigName;
    QString ScratchString;
    QString ConfigTitle;

    // ---- menus (actions named as the menu items)
    QMenu* File1;
    QAction *PrinterSetup, *ChngNames, *ChangeLogin1, *ViewSystemLog, *ClearSystemLog, *ExportSystemLog,
        *ViewDialerLog, *TranslationOverride, *Exit1;
    QAction* ViewReport; // hidden: when checked, Print shows the system log first
    QMenu* Configuration1;
    QAction *CFGNew, *CFGLoad, *CFGSave, *SaveasDefaults, *Export, *CFGPrint;
    QMenu* Events1;
    QAction *EVLoad, *EVSave, *EVPrint;
    QMenu* ChangePassword;
    QAction *PWChangeOwn, *PWCreateNew, *PWEditExisting;
    QMenu* Con1;
    QAction *Source1, *Modem1, *Dialer1, *FaxDefeat;
    QMenu* Language1;
    QMenu* Help1;
    QAction* About1;

    // ---- buttons, fields and labels of the frame
    QPushButton *btnStart, *btnStop, *btnExit, *btnSecCode, *btnWaitForCall, *btnCallback, *btnSync, *btnUpload,
        *btnDownload, *btnRealTime, *btnKeypad, *btnDefault, *btnPrevious, *btnNext, *btnVersion, *btnNew, *btnLoad,
        *btnSave, *btnPrint, *btnEVRetrieve, *btnEVClear, *btnEVLoad, *btnEVSave, *btnEVPrint;
    QLineEdit* edtPhone;
    QLabel *lblCompanyName, *lblProductName, *lblVersion, *lblClock, *lblFaxDefeat, *lblTracing;
    // Hidden fields of the Debug page that hold persisted settings.
    QLineEdit *edtINIFile, *edtHINTFile, *edtPRINTFile, *LastConfigFolder, *LastEventsFolder, *edtCallbackDelay;
    QLabel* lblLocaleID;

    // ---- status bar and notebook
    TStatusPanels* StatusBar;
    QTabWidget* Page;
    QWidget *TabUsers, *TabAreas, *TabZones, *TabZoneGroups, *TabAccessGroups, *TabOutputs, *TabKeypads, *TabAudio,
        *TabScenarios, *TabTimezones, *TabTimes, *TabNumbers, *TabDialer, *TabMisc, *TabEvents, *TabDebug;

    // ---- timers
    platform::DemandTimer* Timer;  // one second, ticking only while an operator is logged in
    platform::DemandTimer* Timer1; // a tenth of a second, ticking only while it has work

    // ---- state objects
    ComponentState* Comps = nullptr;    // captions, text store
    ComponentState* Hints = nullptr;    // hints, hint store
    ComponentState* RegComps = nullptr; // persisted settings
    FormState* FormStat = nullptr;      // window position

    // ---- operations of this window
    bool CheckTraceMarker();
    bool TracingOn() const;
    // Whether a tick of Timer1 would have anything to do now.
    bool Timer1HasWork() const;
    // Whether a tick of Timer would: its comms tick runs for a logged-in operator only.
    bool TimerHasWork() const;
    void SetCompanyNameCaption(const QString& text);
    void SetProductNameCaption(const QString& text);
    void ClearTextBuffer();
    // Gives form the main window's font size, "Arial", and, when an operator
    // is logged in, makes its caption state active only for translators.
    void ApplyFormFont(QWidget* form, ComponentState* captionState);
    // The current language's fonts on the frame's buttons, status bar and notebook.
    void TranslateButtons(QWidget* languageManager);
    void SetStatusText(int panel, const QString& text);
    // The window's run-time texts from the message table, after an edit or
    // a language switch (Start and Stop as the link type wants them).
    void RefreshMainFormTexts();
    // Start/Stop, or Dial/Hangup on a modem link: texts of the link, shown
    // over the buttons' design captions.
    void ShowLinkButtonTexts(bool modem);
    QString StatusText(int panel) const;
    bool ExitFinished() const { return exitFinished_; }
    bool ExitRunning() const { return exitRunning_; }
    // Exit is past its save question: the program ends, nothing calls it off.
    bool Ending() const { return exitCommitted_ || exitFinished_; }

    static const char* const ServiceLoginName;

public slots:
    void FormCreate();
    void FormShow();
    void btnExitClick();
    void Exit1Click();
    void TimerTimer();
    void Timer1Timer();
    void Language1Click();

    // ---- rights refresh and main-window commands (MainFormRights.cpp)
    void PrinterSetupClick();
    void PWChangeOwnClick();
    void ChngNamesClick();
    void ChangeLogin1Click();
    void ViewSystemLogClick();
    void ClearSystemLogClick();
    void ExportSystemLogClick();
    void ViewDialerLogClick();
    void Source1Click();
    void Modem1Click();
    void Dialer1Click();
    void About1Click();
    void btnSecCodeClick();
    void btnKeypadClick();
    void InpBtnClick();
    void TmpBtnClick();
    // ---- live views (live/MainFormLive.cpp)
    void btnRealTimeClick();
public:
    // Shows the live view of the result (300, 400, 500) and those it passes to.
    void RunLiveViews(int view);
    void InstallLiveViews(); // called once the link is installed
public slots:
    void btnHelpClick();

public:
    RightsHooks Rights;
    // Set by the configuration file loader just before it runs the refresh.
    unsigned char ConfigFileLoaded = 0;
    void ApplyUserRights();
    // The store opened its file again: what the program keeps from it is read
    // again from what it holds now, and the window shows it.
    void StoreOpenedAgain();
    // The editing controls of the rights refresh alone: after a tab change
    // and at the end of a transfer.
    void ApplyEditingControls();
    void SetPanelRequest(char letter);
    // The link's buttons by rights for a translator, as far as the access code allows.
    void EnableTranslatorCommsControls();
    // Start, Stop, Wait for Call and Callback as the link now set up and the
    // rights give them (start-up, a new source, new modem settings).
    void ApplyLinkSetUpControls();
    // Sets the operator hooks and connects the commands above.
    void InstallRightsAndCommands();

public slots:
    // ---- end rights refresh

    // ---- configuration file commands (MainFormFiles.cpp)
    void btnNewClick();
    void CFGNewClick();
    void btnLoadClick();
    void btnSaveClick();
    void CFGSaveClick();
    void SaveasDefaultsClick();
    void ExportClick();

public:
    // The configuration's header fields and the labels of the file last loaded.
    QLineEdit *edtLocation, *edtAccount, *edtSiteCode, *edtAreaLetters, *edtKeypadName;
    QRadioButton *rbAccount, *rbLocation;
    QLabel *lblKeypadName, *lblFilePanelVersion, *lblFileDataVersion;
    MainFormFileSeams FileSeams;
    // False means the caller must stop (Cancel, or Yes without a saved file).
    bool ConfirmSaveChanges();
    bool LoadConfigFile(const QString& fileName);
    files::ConfigFileCommands& FileCommands() { return *fileCommands_; }

private:
    void InstallFileCommands(); // called once while the window is built
    std::unique_ptr<MainFormFileHost> fileHost_;
    std::unique_ptr<files::ConfigFileCommands> fileCommands_;
    // A file command waits in its dialogs and boxes, where other handlers run.
    bool fileCommandRunning_ = false;
    template <class Command> void runFileCommand(Command command);

public slots:
    // ---- end configuration file commands

    // ---- panel session commands (MainFormSession.cpp)
public:
    // The port, the link and the image transfer of the program; null until
    // InstallSession.
    class SessionLink* Session = nullptr;
    // The window side of the modem's tick machines, lent to Utility; made by InstallModem.
    std::unique_ptr<panellink::ModemTickHost> ModemHost;
    void InstallSession();
    void ConfigurePort();
    void ClosePort();
    void OpenedPortSetup();
    void ApplyDialerSettings();
    void EnableCommsControls(bool byRights, bool all);
    void EndComms();
    void CloseSession();
    void EndRealTime();
    void BuildForceCrcRequest();
    void WriteTraceLog(const QString& text);
    class QLabel *lblPanelVersion = nullptr, *lblDataVersion = nullptr;
    class QProgressBar* ProgressBar = nullptr;
    class TCommLights* CommLights = nullptr;  // the port's status lights
    class QPlainTextEdit* TimerMemo = nullptr; // Debug page: the timer triggers' handles

public slots:
    void btnStartClick();
    void btnStopClick();
    void btnUploadClick();
    void btnDownloadClick();
    void btnSyncClick();
    // Enter in the phone number field starts the session like Start.
    void edtPhoneKeyPress();
    // The port's data event and the link's tick.
    void ComPortTriggerAvail();
    void ComPortTriggerTimer();
    // ---- end panel session commands

    // ---- modem session (MainFormModem.cpp)
public:
    unsigned char ModemInitReport = 0;
    unsigned char FaxDefeatFirstCall = 0;
    unsigned char FaxDefeatRedial = 0;
    QLabel* CD = nullptr; // carrier detect
    // Connects the modem's events and the tick machines; called once after InstallSession.
    void InstallModem();
    void InitializeModem();
    void AppendDialLog(const QString& text);
    // The modem half of Start.
    void StartModemDial();
    void ModemCallbackAccepted();
    void ModemSessionEnded();
    // A panel that called in without an access code: the operator confirms it
    // before its memory functions open.
    void ModemConfirmCaller();
    // Waits this many link ticks, dispatching.
    void waitLinkTicks(std::int64_t ticks);
    // The modem's initialisation waits for its answers (dispatching).
    bool modemInitialising_ = false;
    // Counts the port's set-ups: an initialisation that waited across one
    // (the source chosen again meanwhile) was for a link that is gone.
    unsigned portSetUps_ = 0;

public slots:
    void ModemCommandProcessed(int status, const QString& data);
    void ModemModemOk();
    void ModemModemError();
    void ModemCmdTimedOut();
    void ModemModemConnect();
    void ModemModemNoCarrier();
    void ModemAnswerTimedOut();
    void ModemConnectFailed();
    void ModemDialTimedOut();
    void btnWaitForCallClick();
    void btnCallbackClick();
    void FaxDefeatClick();
    // ---- end modem session
private:
    bool callerQuestionAsked_ = false;
public:
    // ---- configuration report (MainFormPrint.cpp)
    void btnPrintClick();
public:
    void InstallPrintCommand();
public slots:
    // ---- end configuration report

    // ---- event log commands (MainFormEvents.cpp)
public:
    class EventsTab* EventsPage = nullptr; // the Events tab's table, lists and state
    void InstallEvents();                  // called once while the window is built
    void DecodeEventLog(bool clearOnly);
    bool LoadEventFile(const QString& fileName);
    bool WriteEventFile(const QString& fileName);
    QString GetListItemText(const class QListWidget* list, int row) const;
    // The row of the template list in use that a command logs.
    QString LoggedEventText(int loggedRow) const;
    // The link's end of the event-log read and the reply to a clear.
    void EventLogRetrieved();
    void EventLogCleared();
    // Keeps Load, Save and Print off while the log is read and Save and
    // Print off after a Clear, whatever a rights refresh enabled.
    void ApplyEventCommandLimits();

public slots:
    void btnEVRetrieveClick();
    void btnEVClearClick();
    void btnEVLoadClick();
    void btnEVSaveClick();
    void btnEVPrintClick();
    void EVSaveClick();
    void EVPrintClick();
    // ---- end event log commands
    // ---- configuration pages (MainFormPages.cpp)
public:
    // The current record of each page, 0-based (declaration order as designed).
    qint32 UserIndex = 0, ZoneIndex = 0, AreaIndex = 0, KeypadIndex = 0, OutputIndex = 0, PhoneIndex = 0,
           ZoneGroupIndex = 0, AccessGroupIndex = 0, AudioIndex = 0, ScenarioIndex = 0, TimeZoneIndex = 0;
    editor::ConfigNotebook* Pages = nullptr;
    QWidget *PanelX = nullptr, *Panel64X = nullptr;
    void ShowAllPages();
    void StoreActivePage();
    void DefaultAllRecords();
    void ApplyPanelModelVisibility();
    void ShowUserRecord();
    void StoreUserRecord();
    void ShowZoneRecord();
    void StoreZoneRecord();
    void ShowZoneGroupRecord();
    void StoreZoneGroupRecord();
    void ShowAccessGroupRecord();
    void StoreAccessGroupRecord();

public slots:
    void PageChange();
    void PageExit();
    void btnPreviousClick();
    void btnNextClick();
    void pnlCurrentUserMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void btnDefaultClick();
    void btnVersionClick();

private:
    void InstallPages(); // called once while the window is built
    void InstallSecondPages();
    class PagesHolder* pages_ = nullptr; // a child of the window
    // ---- end configuration pages

    // ---- language manager (MainFormLanguage.cpp)
public:
    // The language manager, with this window as its host; made fourth at start-up.
    void CreateLanguageManager();
    // Once the windows exist: the language manager joins them, this window's
    // dialogs join the translation, and the language hooks are set.
    void InstallLanguageManager();
    // ---- end language manager

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    void buildFrame();
    void buildNotebook();
    void buildStateObjects();
    void FormClose();
    void RunExit(bool loginCancelled);
    void FirstRunLanguageSetup();
    // storeUse: the start-up's use of the store, ended once its last read is done.
    void AfterLogin(class StoreBoxOperation& storeUse);
    void SetSplashStatus(const QString& text);
    void SetSplashTitle(const QString& text);
    void FreeSplash();
    void ReopenLanguageStore(int store, const QString& name);
    bool SaveOwnTextStates(); // false when a file refused a write
    void CompleteLanguageFiles();
    void RestoreOwnTextStates();
    void LogLogin(int message, bool setStatus);
    void ShowOperatorInStatus();
    bool IsServiceLogin() const;
    void WaitExitCountdown();

    bool firstShowDone_ = false;
    bool exitRunning_ = false;
    bool exitFinished_ = false;
    bool exitCommitted_ = false;
    std::unique_ptr<ComponentState> comps_, hints_, regComps_;
    std::unique_ptr<FormState> formStat_;
    // Last, so that it goes first and the language manager reaches none of the above.
    std::unique_ptr<MainFormLanguageHost> languageHost_;
};

extern TMainForm* MainForm;

// Program-wide values served by the main window's tenth-second timer.
extern qint32 DlsWarningCountdown;
extern unsigned char NoticePending;
