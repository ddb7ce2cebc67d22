// The rights refresh of the main window and its commands that open other windows.
#include "main/MainForm.h"

#include "app/FormServices.h"
#include "app/SaveFailures.h"
#include "app/TDMod.h"
#include "app/TfrmAbout.h"
#include "app/TfrmLog.h"
#include "app/TranslatableDialog.h"
#include "app/Utility.h"
#include "main/OperatorDialogs.h"
#include "main/SessionLink.h"
#include "editor/ConfigNotebook.h"
#include "main/live/LiveViews.h"
#include "main/TfrmDialerParameters.h"
#include "main/TfrmDialLog.h"
#include "main/TfrmHelp.h"
#include "main/TfrmModem.h"
#include "operators/ControlStateApplier.h"
#include "operators/EditingControls.h"
#include "operators/LoginHost.h"
#include "operators/OperatorSetup.h"
#include "operators/OperatorState.h"
#include "operators/TfrmLogin.h"
#include "printing/PrinterChoice.h"
#include "operators/TfrmSecCode.h"
#include "platform/MessageCodes.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <memory>

namespace {

// Message numbers passed to TUtility::GetMessageText for the log lines below.
enum Msg {
    MsgModemParametersModified = 97,
    MsgSecurityCodeChanged = 119,
};
// Compared with Hooks.ConnectionType() to pick the steps that apply only to this link type.
constexpr int ModemLink = 1;

QString msg(int n)
{
    return TUtility::GetMessageText(n);
}

// Checks the right against whoever is logged in at the moment of the call.
bool currentHas(int right)
{
    return operators::Operators().currentHas(right);
}

// The main window's side of a login.
class MainWindowLoginHost : public QObject, public LoginHost {
public:
    // Parented to the form, so it is deleted with the window. frmLogin only receives the pointer.
    explicit MainWindowLoginHost(TMainForm* form) : QObject(form), form_(form) {}

    void applyControlStates(const operators::ControlStates& states) override
    {
        operators::applyControlStates(form_, states);
    }
    // Focus goes to the first of these three that is enabled, tried in this order.
    void focusAfterLogin() override { operators::focusFirstEnabled(form_, {"btnNew", "btnLoad", "btnExit"}); }
    int connectionType() const override { return form_->Hooks.ConnectionType(); }
    // Resets the flag ChangeLogin1Click sets to 1 before opening the login dialog.
    void clearChangingLogin() override { form_->ChangingLogin = 0; }
    void setStatusText(int panel, const QString& text) override { form_->SetStatusText(panel, text); }

private:
    TMainForm* form_;
};

} // namespace

// The access state makes a round trip: it is read, ConfigFileLoaded is merged in, it is refreshed
// for the current login, then both are written back. Event limits and editing controls are applied
// last, so their states are the ones left on the controls they touch.
void TMainForm::ApplyUserRights()
{
    operators::AccessState s = Rights.ReadAccess();
    s.configFileLoaded = ConfigFileLoaded != 0;
    const operators::RightsRefreshResult r = operators::refreshRights(s, operators::Operators().currentLogin);
    // refreshRights may change configFileLoaded, so the form's integer flag is taken back from s.
    ConfigFileLoaded = s.configFileLoaded ? 1 : 0;
    Rights.WriteAccess(s);
    if (r.releaseImage)
        Rights.ReleaseImage();
    operators::applyControlStates(this, r.controls);
    ApplyEventCommandLimits();
    ApplyEditingControls();
}

void TMainForm::ApplyEditingControls()
{
    operators::EditingState s;
    // True only while a Session exists and holds editing.
    s.transferRunning = Session && Session->holdsEditing();
    // Counts as navigating when there is no notebook yet.
    s.tabNavigates = !Pages || Pages->activeTabNavigates();
    operators::applyControlStates(this, operators::editingControlStates(operators::Operators().currentLogin, s));
}

// The second request value is always 0 from here.
void TMainForm::SetPanelRequest(char letter)
{
    Rights.SetRequests(letter, 0);
}

void TMainForm::EnableTranslatorCommsControls()
{
    const operators::AccessState s = Rights.ReadAccess();
    operators::applyControlStates(this, operators::translatorCommsControls(
        s, operators::Operators().currentLogin, Hooks.ConnectionType() == ModemLink));
}

// A ModemNotReady of 0 is what is passed as ready.
void TMainForm::ApplyLinkSetUpControls()
{
    operators::applyControlStates(this, operators::linkSetUpControls(Hooks.ConnectionType(), ModemNotReady == 0,
                                                                     operators::Operators().currentLogin));
}

void TMainForm::InstallRightsAndCommands()
{
    // The host is set before ExecuteLogin can open the dialog, so a login can reach the window.
    if (frmLogin)
        frmLogin->setHost(new MainWindowLoginHost(this));
    // Without a login dialog this counts as a failed login.
    Hooks.ExecuteLogin = [] { return frmLogin && frmLogin->exec() == app::ResultOk; };
    Hooks.IsLoggedIn = [] { return operators::Operators().currentLogin != nullptr; };
    Hooks.HasRight = [](int right) { return currentHas(right); };
    Hooks.LoginName = [] { return operators::Operators().currentLoginName; };
    // Gives an empty caption when there is no frmLogin.
    Hooks.LoginCaption = [] { return frmLogin ? frmLogin->lblLogin->text() : QString(); };
    Hooks.LoadOperators = [this] {
        // An empty register file name is passed when there is no DMod.
        operators::LoadUserListFromStore(ProgramName, DMod ? DMod->RegFile.fileName() : QString());
    };
    Hooks.RereadOperators = [this] { operators::RereadUserListFromStore(ProgramName); };
    Hooks.CompanyHeading = [] { return operators::CompanyHeading(); };
    if (frmSecCode)
        connectAccessCodeDialog(*this, *frmSecCode);
    Hooks.ProductHeading = [] { return operators::ProductHeading(); };

    connect(PrinterSetup, &QAction::triggered, this, &TMainForm::PrinterSetupClick);
    // All three password actions share one handler.
    for (QAction* a : {PWChangeOwn, PWCreateNew, PWEditExisting})
        connect(a, &QAction::triggered, this, &TMainForm::PWChangeOwnClick);
    connect(ChngNames, &QAction::triggered, this, &TMainForm::ChngNamesClick);
    connect(ChangeLogin1, &QAction::triggered, this, &TMainForm::ChangeLogin1Click);
    connect(ViewSystemLog, &QAction::triggered, this, &TMainForm::ViewSystemLogClick);
    connect(ClearSystemLog, &QAction::triggered, this, &TMainForm::ClearSystemLogClick);
    connect(ExportSystemLog, &QAction::triggered, this, &TMainForm::ExportSystemLogClick);
    connect(ViewDialerLog, &QAction::triggered, this, &TMainForm::ViewDialerLogClick);
    connect(Source1, &QAction::triggered, this, &TMainForm::Source1Click);
    connect(Modem1, &QAction::triggered, this, &TMainForm::Modem1Click);
    connect(Dialer1, &QAction::triggered, this, &TMainForm::Dialer1Click);
    connect(About1, &QAction::triggered, this, &TMainForm::About1Click);
    connect(btnSecCode, &QPushButton::clicked, this, &TMainForm::btnSecCodeClick);
    connect(btnKeypad, &QPushButton::clicked, this, &TMainForm::btnKeypadClick);
    // Help buttons are found by object name, and any that are missing are skipped.
    for (const char* name : {"btnHelp", "Button1"})
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name)))
            connect(b, &QPushButton::clicked, this, &TMainForm::btnHelpClick);
}

void TMainForm::PrinterSetupClick()
{
    // Starts from the printer chosen before; the print jobs that follow use
    // what is accepted here.
    QPrinter printer;
    printing::applyTo(printing::chosenPrinter(), printer);
    // Any result other than Cancelled keeps the chosen printer.
    if (app::formServices().choosePrinter(this, printer) != app::PrintChoice::Cancelled)
        printing::setChosenPrinter(printing::settingsOf(printer));
}

// PWChangeOwnClick and ChngNamesClick: OperatorDialogs.cpp.

void TMainForm::ChangeLogin1Click()
{
    // Stops at once if the confirmation to save changes is declined.
    if (!Hooks.ConfirmSaveChanges())
        return;
    ChangingLogin = 1;
    // With no login dialog this behaves as a cancelled login.
    const int result = frmLogin ? frmLogin->exec() : app::ResultCancel;
    // An unusable operator list ends the program through the Exit handler.
    if (result == TfrmLogin::ResultListUnusable) {
        btnExitClick();
        return;
    }
    if (result != app::ResultOk)
        return;
    CheckTraceMarker();
    // Only operators with the translation-menu right get the translator comms controls.
    const bool translator = currentHas(operators::AllowTranslationMenu);
    if (translator)
        EnableTranslatorCommsControls();
    Hooks.SetCaptionStatesActive(translator);
    // The new operator gets exactly their own rights, not what the last one left enabled.
    ApplyUserRights();
    // The pages show what the new operator may see (the access codes).
    ShowAllPages();
}

void TMainForm::ViewSystemLogClick()
{
    if (frmLog)
        frmLog->exec();
}

void TMainForm::ClearSystemLogClick()
{
    if (frmLog)
        frmLog->ClearLog();
}

void TMainForm::ExportSystemLogClick()
{
    if (frmLog)
        frmLog->ExportLog(4);
}

void TMainForm::ViewDialerLogClick()
{
    if (frmDialLog)
        frmDialLog->exec();
}

// The SaveOperation gathers every save failure in this method into one message.
void TMainForm::Source1Click()
{
    // The settings, the modem's dial log, emptied once it has been shown, and
    // the dialog's states: one box, told once the dial log's viewer is closed.
    app::SaveOperation saves;
    Rights.RaiseDtr();
    Rights.MonitorStatusLights(false);
    // The modem is marked ready before the port selection runs.
    ModemNotReady = 0;
    // The port is reconfigured only if the selection is accepted. The text states are saved either
    // way.
    if (Rights.RunPortSelection()) {
        Hooks.ClosePort();
        Rights.MonitorStatusLights(true);
        Rights.SavePortSettings();
        btnWaitForCall->setEnabled(false);
        btnCallback->setEnabled(false);
        lblFaxDefeat->hide();
        // Start and Stop also need the right to initiate communications, as at login.
        const int type = Hooks.ConnectionType();
        // For example, type 2 with the right enables both buttons, while type 1 without it, or any
        // type other than 1 or 2, disables them.
        const bool start = (type == 1 || type == 2) && currentHas(operators::InitiateCommunications);
        btnStart->setEnabled(start);
        btnStop->setEnabled(start);
        // Change Login is only available when Start is.
        ChangeLogin1->setEnabled(btnStart->isEnabled());
        Hooks.OpenPort();
        if (type == ModemLink) {
            lblFaxDefeat->setVisible(FaxDefeat->isChecked());
            ShowLinkButtonTexts(true);
            Hooks.InitializeModem();
        }
        // The initialisation waits: the source may have been chosen again meanwhile.
        ApplyLinkSetUpControls();
    }
    Rights.SaveTextStatesOf();
    if (TracingOn())
        Rights.ShowAndEmptyDialLog();
}

void TMainForm::Modem1Click()
{
    // The table, the dialog's settings and position, the system log, the
    // registry and the modem's dial log, emptied once it has been shown: one
    // box, however many fail, told once the dial log's viewer is closed.
    app::SaveOperation saves;
    Rights.RaiseDtr();
    SetStatusText(2, msg(msgtext::Loading));
    // Lets the Loading text paint before the modal dialog blocks.
    QApplication::processEvents();
    if (frmModem && frmModem->exec() == app::ResultOk) {
        // The wait cursor is restored inside the same branch, so it never outlives an accepted
        // dialog.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        TfrmLog::AddLogEntry(msg(MsgModemParametersModified));
        Rights.SaveModemSettings();
        ModemNotReady = 0;
        Hooks.InitializeModem();
        ApplyLinkSetUpControls();
        QApplication::restoreOverrideCursor();
    }
    // Runs whether or not the dialog was accepted.
    ChangeLogin1->setEnabled(btnStart->isEnabled());
    SetStatusText(2, msg(msgtext::Loaded));
    if (TracingOn())
        Rights.ShowAndEmptyDialLog();
}

void TMainForm::Dialer1Click()
{
    app::SaveOperation saves;
    // A fresh dialog each time, deleted when the method returns.
    std::unique_ptr<TfrmDialerParameters> w(new TfrmDialerParameters(this));
    if (w->exec() == app::ResultOk) {
        Rights.SaveDialerSettings();
        Hooks.ApplyDiallerOptions();
    }
}

void TMainForm::About1Click()
{
    if (frmAbout)
        frmAbout->exec();
}

void TMainForm::btnSecCodeClick()
{
    app::SaveOperation saves; // the log line and the dialog's states: one box
    if (!frmSecCode || frmSecCode->exec() != app::ResultOk)
        return;
    TfrmLog::AddLogEntry(msg(MsgSecurityCodeChanged));
    operators::AccessState s = Rights.ReadAccess();
    // A new code clears the site-code acceptance before rights are recomputed and the Users page
    // is stored.
    s.siteCodeAccepted = false;
    Rights.WriteAccess(s);
    ApplyUserRights();
    Rights.StoreUsersPage();
}

void TMainForm::btnKeypadClick()
{
    // The monitor is registered and the 'L' request sent before the modal run. Both are cleared
    // afterwards, before the unique_ptr deletes the monitor, so Rights never keeps a pointer to a
    // deleted window.
    std::unique_ptr<TKeyMonForm> monitor(new TKeyMonForm(this));
    Rights.SetKeypadMonitor(monitor.get());
    Rights.SetRequests('L', 0);
    monitor->exec();
    Rights.SetRequests(0, 0);
    Rights.SetKeypadMonitor(nullptr);
}

// InpBtnClick and TmpBtnClick, with the Monitor button, are in live/MainFormLive.cpp.

void TMainForm::btnHelpClick()
{
    if (frmHelp)
        frmHelp->exec();
}
