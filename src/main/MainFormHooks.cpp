#include "main/MainFormHooks.h"

// --- system log and notice dialogs
#include "app/TSplashScreen.h"
// --- end system log and notice dialogs

MainFormHooks::MainFormHooks()
{
    auto nothing = [] {};
    SwitchInProgress = [] { return false; };
    TranslationPending = [this] { return translationPending_; };
    SetTranslationPending = [this](bool on) { translationPending_ = on; };
    NoLanguageFiles = [] { return false; };
    BuildLanguageMenu = [](const QString&) {};
    SwitchLanguage = [](int) {};
    RestoreOtherTextStates = nothing;
    SaveOtherTextStates = [] { return true; };
    OtherTextStatesIncomplete = [] { return false; };
    SetCaptionStatesActive = [](bool) {};
    ApplyLanguageFont = [](QWidget*, int) {};
    SavePrintLabels = nothing;
    PrintJobRunning = [] { return false; };

    // Until the operators are in place the login always succeeds.
    ExecuteLogin = [] { return true; };
    IsLoggedIn = [this] { return loggedIn_; };
    HasRight = [](int) { return true; };
    LoginName = [] { return QString(); };
    LoginCaption = [] { return QString(); };
    LoadOperators = nothing;
    RereadOperators = nothing;
    CompanyHeading = [] { return QString(); };
    ProductHeading = [] { return QString(); };

    LoadDefaultConfiguration = nothing;
    NewConfiguration = nothing;
    ConfirmSaveChanges = [] { return true; };
    ShowAllPages = nothing;
    ClearInstallationNotes = nothing;

    AddLogEntry = [](const QString&) {};
    LoadSystemLog = nothing;

    InSession = [] { return false; };
    ConnectionType = [] { return 0; };
    LoadCommSettings = nothing;
    PressStop = nothing;
    OpenPort = nothing;
    ClosePort = nothing;
    ApplyDiallerOptions = nothing;
    InitializeModem = nothing;
    LoadModemTable = nothing;
    RereadModemTable = nothing;
    SaveModemTable = nothing;
    SetPortTracing = [](bool) {};
    EnableCommsControls = [](bool) {};
    WriteTraceLog = [](const QString&) {};

    CreateSplash = [] { return static_cast<QWidget*>(nullptr); };
    CreateSavingNotice = [] { return static_cast<QWidget*>(nullptr); };
    ShowNotice = nothing;

    // --- system log and notice dialogs
    // The splash is made while the main window is being created, before any
    // part can set a hook, so it is the default here.
    CreateSplash = [] { return static_cast<QWidget*>(new TSplashScreen); };
    // --- end system log and notice dialogs
}
