#pragma once
#include <QString>
#include <functional>

class QWidget;

// What the main window's start-up, timers and Exit call in other parts of the
// program (language manager, operators, configuration, system log, link).
// Each is a seam with a harmless default until its part is in place; a part
// that is built sets its hooks (and tests script them). A default that a wait
// depends on always lets the wait end.
struct MainFormHooks {
    MainFormHooks();

    // --- language manager
    std::function<bool()> SwitchInProgress;
    std::function<bool()> TranslationPending;
    std::function<void(bool)> SetTranslationPending;
    std::function<bool()> NoLanguageFiles;
    std::function<void(const QString& programName)> BuildLanguageMenu;
    std::function<void(int languageId)> SwitchLanguage;
    // Caption and hint states of all windows (the main window's and the
    // message table's are served by the main window itself before these).
    std::function<void()> RestoreOtherTextStates;
    // False when a file refused a write (told already).
    std::function<bool()> SaveOtherTextStates;
    // Whether SaveOtherTextStates would write a section its file lacks.
    std::function<bool()> OtherTextStatesIncomplete;
    std::function<void(bool active)> SetCaptionStatesActive;
    // The current language's font of the given kind on a control.
    std::function<void(QWidget* control, int fontKind)> ApplyLanguageFont;
    // The print labels' caption state (first-run set-up).
    std::function<void()> SavePrintLabels;

    // --- printing
    // A configuration report is being printed; Exit waits until it is done.
    std::function<bool()> PrintJobRunning;

    // --- operators and login
    // Shows the login dialog modally; true when it closed with OK.
    std::function<bool()> ExecuteLogin;
    std::function<bool()> IsLoggedIn;
    std::function<bool(int right)> HasRight;
    std::function<QString()> LoginName;    // as typed
    std::function<QString()> LoginCaption; // the login dialog's lblLogin
    std::function<void()> LoadOperators;
    // Once the store has opened its file again: the list it holds now.
    std::function<void()> RereadOperators;
    std::function<QString()> CompanyHeading;
    std::function<QString()> ProductHeading;

    // --- configuration
    std::function<void()> LoadDefaultConfiguration;
    std::function<void()> NewConfiguration; // CFGNewClick
    // Asks whether to save a changed configuration; false when cancelled.
    std::function<bool()> ConfirmSaveChanges;
    std::function<void()> ShowAllPages;
    std::function<void()> ClearInstallationNotes;

    // --- system log
    std::function<void(const QString& text)> AddLogEntry;
    std::function<void()> LoadSystemLog;

    // --- link
    std::function<bool()> InSession;
    std::function<int()> ConnectionType; // 0 none, 1 modem, 2 direct
    std::function<void()> LoadCommSettings;
    std::function<void()> PressStop; // btnStopClick
    std::function<void()> OpenPort;
    std::function<void()> ClosePort;
    std::function<void()> ApplyDiallerOptions;
    std::function<void()> InitializeModem;
    std::function<void()> LoadModemTable;
    std::function<void()> RereadModemTable;
    // Exit's: only a table read from the store's file and changed since.
    std::function<void()> SaveModemTable;
    std::function<void(bool on)> SetPortTracing;
    std::function<void(bool byRights)> EnableCommsControls;
    std::function<void(const QString& line)> WriteTraceLog;

    // --- windows made for one use
    std::function<QWidget*()> CreateSplash;       // labels SPText and lblLoadState
    std::function<QWidget*()> CreateSavingNotice; // shown while language files are written
    std::function<void()> ShowNotice;             // frmXNotice, modal

private:
    bool translationPending_ = false;
    bool loggedIn_ = false;
    friend class TMainForm;
};
