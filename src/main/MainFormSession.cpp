// The main window's session commands and port control for a direct link:
// opening and closing the port, Start, Stop, the read and write buttons and
// the enabling of the link's buttons. The link itself lives in SessionLink.
#include "main/MainForm.h"

#include "app/SaveFailures.h"
#include "app/TfrmLog.h"
#include "app/Utility.h"
#include "config/files/ConfigState.h"
#include "editor/MiscPage.h"
#include "events/EventTexts.h"
#include "image/ImageEnvironment.h"
#include "image/PanelImage.h"
#include "link/CommSettings.h"
#include "main/CommLights.h"
#include "main/LinkNotices.h"
#include "main/RightsHooks.h"
#include "main/SessionLink.h"
#include "main/TfrmComPrtOpt.h"
#include "operators/OperatorState.h"
#include "operators/Rights.h"
#include "platform/MessageCodes.h"
#include "platform/PortAvailability.h"
#include "platform/QtSerialLink.h"
#include "platform/SteadyTickClock.h"
#include "platform/UserRegistry.h"
#include "main/StatusPanels.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

// Message numbers passed to msg() by this file; the names say where each one is shown.
enum Msg {
    MsgConnecting = 20,
    MsgCommsStarted = 101,
    MsgCommsEnded = 102,
    MsgPanelRetrieved = 110,
    MsgPanelModified = 162,
};

// Looks up a message text by its number in the program's message table.
QString msg(int n)
{
    return TUtility::GetMessageText(n);
}

// Asks whether the currently logged-in operator holds the given right.
bool has(int right)
{
    return operators::Operators().currentHas(right);
}

// Converted from the stored setting on every call, so a change to CommSettings takes effect at
// once.
panellink::ConnectionType connectionType()
{
    return panellink::connectionTypeFromSetting(panellink::CommSettings().port.ConnectionType);
}

// A label that comes and goes with the session keeps its room, so that the
// window does not change its size when a session connects or ends.
void keepRoom(QLabel* label, const QString& widest)
{
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    // Minimum width is the widest text's advance plus frame and margin on both sides plus 4. For
    // example, if "99.99" measures 30 px with a frame of 1 and no margin, the result is 30 + 2 + 0
    // + 4 = 36.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(widest) + 2 * label->frameWidth() +
                           2 * label->margin() + 4);
}

} // namespace

// Builds the status-bar widgets and wires the image environment, Hooks and Rights to Session.
// Every lambda here reads Session when it is called, not when it is installed, so Session must
// exist first.
void TMainForm::InstallSession()
{
    // The link is created only once, together with its serial port and tick clock.
    if (!Session)
        Session = new SessionLink(this, new platform::QtSerialLink, new platform::SteadyTickClock);

    lblPanelVersion = new QLabel(this);
    lblPanelVersion->setObjectName(QStringLiteral("lblPanelVersion"));
    lblDataVersion = new QLabel(this);
    lblDataVersion->setObjectName(QStringLiteral("lblDataVersion"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setMaximumWidth(160);
    StatusBar->addPermanentWidget(lblPanelVersion);
    StatusBar->addPermanentWidget(lblDataVersion);
    StatusBar->addPermanentWidget(ProgressBar);
    CommLights = new TCommLights(this);
    StatusBar->addPermanentWidget(CommLights);
    // The comm lights flash from the port's own signals, one colour for received bytes and one for
    // sent bytes.
    connect(&Session->port(), &platform::SerialLink::bytesArrived, CommLights, &TCommLights::flashReceive);
    connect(&Session->port(), &platform::SerialLink::bytesSent, CommLights, &TCommLights::flashTransmit);
    TimerMemo = new QPlainTextEdit(TabDebug);
    TimerMemo->setObjectName(QStringLiteral("TimerMemo"));
    TimerMemo->setReadOnly(true);
    // The timer memo goes into a new row spanning two columns below the debug tab's contents, but
    // only if that tab has a grid layout.
    if (auto* grid = qobject_cast<QGridLayout*>(TabDebug->layout()))
        grid->addWidget(TimerMemo, grid->rowCount(), 0, 1, 2);
    connect(edtPhone, &QLineEdit::returnPressed, this, &TMainForm::edtPhoneKeyPress);
    lblPanelVersion->hide();
    lblDataVersion->hide();
    // Sample texts: the widest version, data version and clock strings each label must fit.
    keepRoom(lblPanelVersion, QStringLiteral("99.99"));
    keepRoom(lblDataVersion, QStringLiteral("FF"));
    keepRoom(lblClock, QStringLiteral("00/00/0000 00:00:00"));

    // Whether the trace is written is decided call by call through TracingOn; only the file is
    // fixed here.
    Session->trace().setPath(ProgramDir + QStringLiteral("QMX64.LOG"));

    // What the image conversions take from the link and the window.
    ImageEnvironment& env = imageEnvironment();
    // These callbacks give the image conversions live access to the link state, so they read and
    // write the session's current access code and panel clock.
    env.tracingOn = [this] { return TracingOn(); };
    env.writeTraceLog = [this](const QString& line) { WriteTraceLog(line); };
    env.programDir = [this] { return ProgramDir; };
    env.currentDir = [] { return QDir::currentPath(); };
    env.accessCode = [this] { return Session->state().Identity.Sec_Code; };
    env.setAccessCode = [this](const AccessCodeBytes& code) { Session->state().Identity.Sec_Code = code; };
    env.panelBlockCrc = [this](int block) { return Session->transfer().panelBlockCrc(block); };
    env.panelClock = [this] { return Session->state().PanelClock.bytes; };
    env.setPanelClock = [this](const ClockRecordBytes& c) { Session->state().PanelClock.bytes = c; };

    // The session counts as running only between its start and its end flag being set.
    Hooks.InSession = [this] {
        const panellink::LinkState& s = Session->state();
        return s.InSession && !s.SessionEnded;
    };
    Hooks.ConnectionType = [] { return panellink::CommSettings().port.ConnectionType; };
    Hooks.LoadCommSettings = [] { panellink::LoadCommSettings(); };
    Hooks.PressStop = [this] { btnStopClick(); };
    Hooks.OpenPort = [this] { ConfigurePort(); };
    Hooks.ClosePort = [this] { ClosePort(); };
    Hooks.ApplyDiallerOptions = [this] { ApplyDialerSettings(); };
    Hooks.EnableCommsControls = [this](bool byRights) { EnableCommsControls(byRights, false); };
    Hooks.WriteTraceLog = [this](const QString& line) { WriteTraceLog(line); };

    // Gathers one snapshot of access-related state from the link and the window for the rights
    // code.
    Rights.ReadAccess = [this] {
        operators::AccessState s;
        const panellink::LinkState& l = Session->state();
        s.inSession = l.InSession && !l.SessionEnded;
        s.siteCodeAccepted = l.SiteCodeAccepted;
        s.configPresent = ConfigPresent;
        std::copy(SiteCode.begin(), SiteCode.end(), s.siteCode.begin());
        s.panelCode = l.Identity.Sec_Code;
        s.callerUnverified = l.CallerUnverified;
        return s;
    };
    // Writes back only the site-code acceptance, config presence, site code and panel code;
    // inSession and callerUnverified are read-only here.
    Rights.WriteAccess = [this](const operators::AccessState& s) {
        panellink::LinkState& l = Session->state();
        l.SiteCodeAccepted = s.siteCodeAccepted;
        ConfigPresent = s.configPresent;
        std::copy(s.siteCode.begin(), s.siteCode.end(), SiteCode.begin());
        l.Identity.Sec_Code = s.panelCode;
    };
    Rights.ReleaseImage = [] { ReleaseCurrentPanel(); };
    // The pending request is always set; the active command changes only when a non-zero one is
    // given.
    Rights.SetRequests = [this](char pending, char active) {
        Session->setPanelRequest(pending);
        if (active)
            Session->state().ActiveCommand = active;
    };
    // Returns false if the selection dialog is missing or cancelled. Otherwise the choice is
    // copied into the port settings: port number 3 becomes the name "COM3", while 0 keeps the old
    // name.
    Rights.RunPortSelection = [] {
        if (!frmComPrtOpt || !frmComPrtOpt->ShowPortSelection())
            return false;
        panellink::PortSettings& port = panellink::CommSettings().port;
        const panellink::PortChoice& c = frmComPrtOpt->Choice();
        port.ConnectionType = c.connectionType;
        port.PortNumber = c.portNumber;
        port.PortBaud = c.baud;
        if (c.portNumber > 0)
            port.PortName = QStringLiteral("COM%1").arg(c.portNumber);
        return true;
    };
    // The registry file refuses a write as any file does, and is told so.
    const auto saved = [](bool written) {
        if (!written)
            app::reportFailedStoreSave(platform::UserRegistry::file());
    };
    Rights.SavePortSettings = [saved] { saved(panellink::SavePortSettings()); };
    Rights.SaveDialerSettings = [saved] { saved(panellink::SaveDialerSettings()); };
    Rights.SaveModemSettings = [saved] { saved(panellink::SaveModemSettings()); };

    connect(btnStart, &QPushButton::clicked, this, &TMainForm::btnStartClick);
    connect(btnStop, &QPushButton::clicked, this, &TMainForm::btnStopClick);
    connect(btnUpload, &QPushButton::clicked, this, &TMainForm::btnUploadClick);
    connect(btnDownload, &QPushButton::clicked, this, &TMainForm::btnDownloadClick);
    connect(btnSync, &QPushButton::clicked, this, &TMainForm::btnSyncClick);
    // The live views are installed last, after Session and the hooks are in place.
    InstallLiveViews();
}

// ---- port --------------------------------------------------------------------

void TMainForm::ConfigurePort()
{
    // Counts every set-up and always closes the port first, so each configuration starts from a
    // closed port.
    ++portSetUps_;
    ClosePort();
    panellink::PortSettings& port = panellink::CommSettings().port;
    const panellink::ConnectionType type = connectionType();
    // Read before the link is given the new type, so it holds the type from before this call.
    const panellink::ConnectionType before = Session->state().connectionType;
    Session->link().setConnectionType(type);
    if (before == panellink::ConnectionType::Modem && type != panellink::ConnectionType::Modem) {
        // What the modem last said (its initialisation above all) is no
        // word on a link without it.
        ModemInitReport = 0;
        ModemNotReady = 0;
        SetStatusText(2, QString());
    }
    // With no connection type the port stays closed and the status bar prompts for Start.
    if (type == panellink::ConnectionType::None) {
        SetStatusText(0, msg(msgtext::Start));
        SetStatusText(1, QString());
        return;
    }
    platform::LineSettings line;
    Session->modem().setModemInfo(panellink::CommSettings().modem);
    Session->modem().setEnabled(type == panellink::ConnectionType::Modem);
    // The stored baud rate is overwritten: 300 for a modem, 9600 for anything else.
    if (type == panellink::ConnectionType::Modem) {
        port.PortBaud = 300;
        ShowLinkButtonTexts(true);
    } else {
        port.PortBaud = 9600;
        ShowLinkButtonTexts(false);
    }
    line.baud = port.PortBaud;
    const QString device = platform::comPortDevice(port.PortNumber);
    QString error;
    // On failure, the function returns before OpenedPortSetup, so no triggers are added and the
    // lights do not monitor.
    if (!Session->port().open(device, line, &error)) {
        // A missing port leaves the program usable; Start tries it again.
        SetStatusText(0, link_notices::openFailedStatus(port.PortName, device, error));
        TUtility::ShowMessageBox(link_notices::openFailedText(port.PortName, device, error,
                                                              platform::UserRegistry::file().fileName()),
                                 msg(msgbox::Caption::Error), msgbox::Buttons::Ok | msgbox::Icon::Warning);
        return;
    }
    OpenedPortSetup();
}

// Runs after a successful open. It shows the line settings, for example "COM1 N 8 1 9600", then
// adds the link's triggers and lists their handles in the debug memo.
void TMainForm::OpenedPortSetup()
{
    if (connectionType() == panellink::ConnectionType::None)
        return;
    const panellink::PortSettings& port = panellink::CommSettings().port;
    SetStatusText(0, port.PortName + QStringLiteral(" N 8 1 ") + QString::number(port.PortBaud));
    CommLights->setMonitoring(true);
    panellink::LinkTimers& timers = Session->link().timers();
    timers.addTriggers();
    TimerMemo->clear();
    TimerMemo->appendPlainText(QStringLiteral("XmtTimer  : ") + QString::number(timers.handle(panellink::LinkTrigger::Xmt)));
    TimerMemo->appendPlainText(QStringLiteral("SafeTimer : ") + QString::number(timers.handle(panellink::LinkTrigger::Safe)));
    TimerMemo->appendPlainText(QStringLiteral("BusyTimer : ") + QString::number(timers.handle(panellink::LinkTrigger::Busy)));
    // The tick is set when the link arms a trigger (Start, a modem's call).
    timers.disarmAll();
}

// Does nothing before the session exists. The tick stops and the triggers are disarmed even if the
// port is already closed.
void TMainForm::ClosePort()
{
    if (!Session)
        return;
    // The tick and the triggers go with the port, also when the port closed
    // itself because its device went away.
    Session->tickTimer()->stop();
    Session->link().timers().disarmAll();
    if (Session->port().isOpen())
        Session->port().close();
    if (CommLights)
        CommLights->setMonitoring(false);
}

// Intentionally empty; the dialler settings stay in CommSettings until the modem half uses them.
void TMainForm::ApplyDialerSettings()
{
    // The dial-progress dialog comes with the modem half of the link; the
    // settings it takes are kept in CommSettings().dialer until then.
}

// Tracing is re-checked on every event, so turning it on or off applies from the next byte.
void TMainForm::ComPortTriggerAvail()
{
    Session->trace().setEnabled(TracingOn());
    Session->link().onBytesAvailable();
}

// Each tick services the modem, then the link, then schedules the next tick.
void TMainForm::ComPortTriggerTimer()
{
    Session->trace().setEnabled(TracingOn());
    Session->tickModem();
    Session->link().service();
    Session->scheduleTick();
}

// ---- session commands ----------------------------------------------------------

void TMainForm::edtPhoneKeyPress()
{
    // Only where Start itself could be pressed: not during a session, not
    // without the right to start one.
    if (btnStart->isEnabled())
        btnStartClick();
}

// Clears the session flags before either path runs. The direct path may reopen a lost port first;
// the modem path dials. With no connection type, only the menus and status below change.
void TMainForm::btnStartClick()
{
    if (has(operators::AllowTranslationMenu))
        TUtility::ShowMessageBox(msg(msgtext::DisableTranslation), msg(msgbox::Caption::Error), msgbox::Buttons::Ok);
    TfrmLog::AddLogEntry(msg(msgtext::Vq64RSelected));
    panellink::LinkState& s = Session->state();
    s.InSession = false;
    s.SessionEnded = false;
    s.ImageExchanged = false;
    s.CallerUnverified = false;
    if (connectionType() == panellink::ConnectionType::Direct) {
        // A port closed by the loss of its device is opened again from the
        // settings; one that still fails has been reported, and nothing starts.
        if (panellink::CommSettings().port.PortNumber != 0 && !Session->port().isOpen()) {
            ConfigurePort();
            if (!Session->port().isOpen())
                return;
        }
        TfrmLog::AddLogEntry(msg(MsgCommsStarted));
        SetStatusText(2, msg(MsgConnecting));
        Con1->setEnabled(false);
        // With port number 0, the source selection runs before the session begins.
        if (panellink::CommSettings().port.PortNumber == 0)
            Source1Click();
        Session->link().beginDirectSession();
        btnStop->setEnabled(true);
        btnStart->setEnabled(false);
        btnWaitForCall->setEnabled(false);
        btnCallback->setEnabled(false);
    } else if (connectionType() == panellink::ConnectionType::Modem) {
        StartModemDial();
    }
    // Change Login follows Start, so it is off once a direct session has started.
    ChangeLogin1->setEnabled(btnStart->isEnabled());
    Language1->setEnabled(false);
    if (btnEVRetrieve->isCheckable())
        btnEVRetrieve->setChecked(false);
    if (btnRealTime->isCheckable())
        btnRealTime->setChecked(false);
    SetStatusText(1, QStringLiteral(" "));
}

// Stop disables itself first, so it cannot be pressed twice, then asks the link to stop.
void TMainForm::btnStopClick()
{
    btnStop->setEnabled(false);
    TfrmLog::AddLogEntry(msg(MsgCommsEnded));
    StopRequested = 1;
    Session->link().requestStop();
    // A checked real-time monitor is unchecked, and the 'q' panel request is queued.
    if (btnRealTime->isCheckable() && btnRealTime->isChecked()) {
        btnRealTime->setChecked(false);
        Session->setPanelRequest('q');
    }
    // A translator's pending edits keep the menu off for the rest of the run.
    Language1->setEnabled(has(operators::AllowMultipleLanguages) && !Hooks.TranslationPending());
    // The session commands go off; the pages can be edited again.
    for (QPushButton* b : {btnRealTime, btnKeypad, btnEVClear, btnSync, btnUpload, btnDownload})
        b->setEnabled(false);
    if (btnEVRetrieve->isCheckable())
        btnEVRetrieve->setChecked(false);
    Page->setEnabled(true);
}

// Stores the active page's edits before the read starts. If startRead refuses, DstEdited and
// editing stay as they were.
void TMainForm::btnUploadClick()
{
    StoreActivePage();
    if (!Session->transfer().startRead())
        return;
    DstEdited = 0; // the panel's own values are on their way
    TfrmLog::AddLogEntry(msg(MsgPanelRetrieved));
    Session->setEditingEnabled(false);
}

// Leaves the page first so its edits are taken. A refusal from checkWrite carries its own message
// and caption. The write starts only after a Yes answer and a successful startWrite.
void TMainForm::btnDownloadClick()
{
    PageExit();
    if (const auto refusal = Session->transfer().checkWrite(ConfigDataVersion)) {
        TUtility::ShowMessageBox(msg(refusal->message), msg(refusal->caption),
                                 msgbox::Buttons::Ok | msgbox::Icon::Warning);
        return;
    }
    if (TUtility::ShowMessageBox(msg(msgtext::Overwrite), msg(msgbox::Caption::Query),
                                 msgbox::Buttons::YesNo | msgbox::Icon::Question) != msgbox::Answer::Yes)
        return;
    if (!Session->transfer().startWrite())
        return;
    TfrmLog::AddLogEntry(msg(MsgPanelModified));
    Session->setEditingEnabled(false);
}

// Logs the clock change and sets the pending command to 'r'.
void TMainForm::btnSyncClick()
{
    Hooks.AddLogEntry(LoggedEventText(static_cast<int>(events::LoggedRow::ClockChangedAtPc)));
    Session->state().PendingCommand = 'r';
}

// Turns off real-time mode and clears the panel request, then re-enables the buttons by the
// operator's rights; Download also needs a loaded configuration.
void TMainForm::EndRealTime()
{
    Session->state().RealTimeMode = 0;
    // An override pressed just before closing still goes out.
    Session->setPanelRequest(0);
    if (btnRealTime->isCheckable())
        btnRealTime->setChecked(false);
    btnStop->setEnabled(true);
    btnSync->setEnabled(has(operators::UpdatePanelClock));
    btnUpload->setEnabled(has(operators::UploadToPanel));
    btnDownload->setEnabled(has(operators::DownloadFromPanel) && ConfigPresent);
    // The Keypad button by the same rule as Monitor: in session, code accepted, right.
    btnKeypad->setEnabled(Hooks.InSession() && Session->state().SiteCodeAccepted && has(operators::PanelMonitor));
    btnExit->setEnabled(true);
}

// With all set, every listed control is enabled. With only byRights set, each follows its right.
// With neither set, controls marked keep are left alone and the rest are disabled. Controls that
// are missing, such as the LCD buttons found by name, are skipped.
void TMainForm::EnableCommsControls(bool byRights, bool all)
{
    // all wins over byRights; "keep" marks the controls that neither leaves alone.
    auto set = [&](QWidget* w, int right, bool keepWhenNeither) {
        if (!w)
            return;
        if (all)
            w->setEnabled(true);
        else if (byRights)
            w->setEnabled(has(right));
        else if (!keepWhenNeither)
            w->setEnabled(false);
    };
    set(btnSync, operators::UpdatePanelClock, false);
    set(btnUpload, operators::UploadToPanel, false);
    set(btnDownload, operators::DownloadFromPanel, false);
    set(btnRealTime, operators::PanelMonitor, false);
    set(btnKeypad, operators::PanelMonitor, false);
    set(btnEVRetrieve, operators::GetEvents, false);
    set(btnEVClear, operators::AllowEventsDelete, false);
    set(btnEVLoad, operators::GetEvents, true);
    set(btnEVSave, operators::AllowEventsSave, true);
    set(btnEVPrint, operators::PrintEvents, true);
    set(findChild<QPushButton*>(QStringLiteral("btnLCDLoad")), operators::UploadToPanel, false);
    set(findChild<QPushButton*>(QStringLiteral("btnLCDStore")), operators::DownloadFromPanel, false);
    set(findChild<QPushButton*>(QStringLiteral("btnNewLCD")), operators::DownloadFromPanel, false);
    set(btnDefault, operators::ChangeConfiguration, true);
    // Wait For Call is touched only on a modem link.
    if (connectionType() == panellink::ConnectionType::Modem)
        set(btnWaitForCall, operators::InitiateCommunications, true);
    // The event-command limits run last, after the rights above.
    ApplyEventCommandLimits();
}

// This and the next two commands only forward to the link.
void TMainForm::EndComms()
{
    Session->link().endComms();
}

void TMainForm::CloseSession()
{
    Session->link().closeSession();
}

void TMainForm::BuildForceCrcRequest()
{
    Session->link().buildForceCrcRequest();
}

void TMainForm::WriteTraceLog(const QString& text)
{
    // Tracing is re-checked before each write, so every line follows the current setting.
    Session->trace().setEnabled(TracingOn());
    Session->trace().write(text);
}
