// The main window's modem session: the modem's events and the dial log, the
// modem half of Start, Wait for Call, Call-back, fax defeat, the modem's
// initialisation, and the window side of the comms and modem ticks.
#include "main/MainForm.h"

#include "app/ControlProperty.h"
#include "app/StateObjects.h"
#include "app/TfrmLog.h"
#include "app/Utility.h"
#include "link/CommSettings.h"
#include "main/LinkNotices.h"
#include "main/RightsHooks.h"
#include "main/SessionLink.h"
#include "main/TDialProgress.h"
#include "main/TfrmDialLog.h"
#include "main/TfrmModem.h"
#include "operators/OperatorState.h"
#include "operators/Rights.h"
#include "platform/MessageCodes.h"
#include "platform/PortAvailability.h"
#include "platform/SafeFile.h"
#include "platform/WaitUntil.h"
#include "platform/MessageTexts.h"

#include <QAction>
#include <utility>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using panellink::ModemStatus;

namespace {

// Numbers of the message texts this file shows through msg(), which passes them to
// TUtility::GetMessageText.
enum Msg {
    MsgOnline = 19,
    MsgEnterPhoneNumber = 21,
    MsgOffLine = 24,
    MsgWaitingForCall = 59,
    MsgInitialiseError = 61,
    MsgInitializingModem = 78,
    MsgCommandTimeout = 79,
    MsgDialled = 103,
    MsgCallbackRequestedLog = 131,
    MsgWaitForCallDisabled = 132,
    MsgModemNotResponding = 148,
    MsgInitialiseTheModem = 149,
    MsgConnectFailed = 152,
    MsgModemIsConnected = 154,
    MsgModemInitialised = 165,
    MsgWaitForCallRequested = 203,
};
// The ring status waits this long, dispatching, before going on.
constexpr platform::Ticks RingWait = 40;
// Attempts for an ordinary dial; the first call of a fax defeat gets one attempt only.
constexpr int DialTries = 3;

QString msg(int n) { return TUtility::GetMessageText(n); }
// Rights are checked against the currently logged-in operator each time, so a change of login is
// seen at once.
bool has(int right) { return operators::Operators().currentHas(right); }

// Unchecks a toggle button without a click: setChecked does not emit clicked, so the button's
// click handler does not run. Null and non-checkable buttons are left alone.
void release(QPushButton* b)
{
    if (b && b->isCheckable())
        b->setChecked(false);
}

// Connection type 1 is the modem link; every modem action here is skipped on any other type.
bool modemLink() { return panellink::CommSettings().port.ConnectionType == 1; }

// What ended a dial's last try: the modem's response, or no answer before the dial time-out.
QString dialOutcomeText(int status)
{
    // A dial time-out is reported as no answer; a negative status means no outcome was recorded
    // and gives an empty text, and any other status becomes the modem's configured response
    // string.
    if (status == static_cast<int>(ModemStatus::DialTimeout))
        return link_notices::noAnswerOutcome();
    return status < 0 ? QString() : panellink::responseString(static_cast<ModemStatus>(status), panellink::CommSettings().modem);
}


// The window side of the modem's two tick machines.
class MainFormModemHost : public panellink::ModemTickHost {
public:
    // Everything the modem and comms tick machines touch on the window, port or modem goes through
    // this adapter, which forwards to the form's widgets and the session.
    explicit MainFormModemHost(TMainForm& f) : f_(f) {}

    QString message(int n) const override { return msg(n); }
    void setModemStatus(const QString& text) override { f_.SetStatusText(2, text); }
    bool modemLink() const override { return ::modemLink(); }
    bool carrierPresent() const override
    {
        // A line that cannot tell (a pseudo-terminal) counts as up while the modem is online.
        const platform::Carrier c = f_.Session->port().carrier();
        return c == platform::Carrier::Present || (c == platform::Carrier::Unknown && f_.Session->modem().isOnline());
    }
    void writePort(const QByteArray& bytes) override
    {
        if (f_.Session->port().isOpen())
            f_.Session->port().write(bytes);
    }
    void setDtr(bool on) override { f_.Session->port().setDtr(on); }
    QString hangupPrefix() const override
    {
        // The modem window's label is preferred when that window exists, so an unsaved edit there
        // is used; otherwise the stored settings give the prefix.
        return frmModem ? frmModem->lblHangupPrefix->text() : panellink::CommSettings().modem.HangupPrefix;
    }
    bool callbackArmed() const override { return f_.Session->state().CallbackArmed; }

    // When the carrier drops, Wait for Call comes back only on a modem link and by right, sync is
    // disabled, the panel's version and clock labels are hidden and the CD label is shown
    // steadily.
    void carrierLowControls() override
    {
        if (::modemLink())
            f_.btnWaitForCall->setEnabled(has(operators::InitiateCommunications));
        f_.btnSync->setEnabled(false);
        for (QLabel* l : {f_.lblPanelVersion, f_.lblDataVersion, f_.lblClock})
            if (l)
                l->hide();
        if (f_.CD)
            f_.CD->show();
    }
    void waitForCallBack() override
    {
        // The button is checked before the handler runs because btnWaitForCallClick branches on
        // isChecked; checked, it takes the branch that starts answering.
        f_.btnWaitForCall->setEnabled(has(operators::InitiateCommunications));
        f_.btnWaitForCall->setChecked(true);
        f_.btnWaitForCallClick();
    }
    void idleControls() override
    {
        // All three session buttons follow the operator's right, and the session flag is cleared
        // before the comms controls are enabled again.
        const bool start = has(operators::InitiateCommunications);
        for (QPushButton* b : {f_.btnStart, f_.btnCallback, f_.btnStop})
            b->setEnabled(start);
        f_.lblFaxDefeat->setVisible(f_.FaxDefeat->isChecked());
        f_.Session->state().InSession = false;
        f_.EnableCommsControls(true, false);
    }
    void enableStopButton() override { f_.btnStop->setEnabled(true); }
    void toggleCarrierLabel() override
    {
        // Called on each tick while the carrier is up, so the label blinks; its retained size
        // keeps the layout still.
        if (f_.CD)
            f_.CD->setVisible(!f_.CD->isVisible());
    }
    void showCarrierLabel() override
    {
        if (f_.CD)
            f_.CD->show();
    }
    void stopModemSession() override
    {
        panellink::HayesModem& modem = f_.Session->modem();
        // Hang-up commands are only sent to a modem that answered; if hangUp fails the dial is
        // cancelled instead, and each command string is logged first.
        if (!f_.ModemNotReady) {
            f_.AppendDialLog(panellink::CommSettings().modem.Hangup);
            if (!modem.hangUp()) {
                f_.AppendDialLog(panellink::CommSettings().modem.DialCncl);
                modem.cancel();
            }
        }
        release(f_.btnWaitForCall);
        f_.SetStatusText(2, msg(MsgOffLine));
        f_.Con1->setEnabled(true);
        // All link timers are disarmed and a pending callback request dropped, so nothing from the
        // ended session fires later.
        f_.Session->link().timers().disarmAll();
        f_.Session->state().CallbackRequested = false;
        f_.btnStop->setEnabled(true);
        release(f_.findChild<QPushButton*>(QStringLiteral("btnLCDLoad")));
        f_.Page->setEnabled(true);
    }
    void hangupFinished() override
    {
        // Clears the stop request and the ended flag and drops DTR, so the next session starts
        // from a clean state.
        QApplication::restoreOverrideCursor();
        f_.StopRequested = 0;
        f_.Session->state().SessionEnded = false;
        f_.Con1->setEnabled(true);
        f_.lblFaxDefeat->setVisible(f_.FaxDefeat->isChecked());
        f_.Session->port().setDtr(false);
    }
    void startOneSecondTimer() override { f_.Timer->start(); }
    void redial() override { f_.btnStartClick(); }

private:
    TMainForm& f_;
};

} // namespace

void TMainForm::InstallModem()
{
    panellink::HayesModem& modem = Session->modem();
    // Every modem result reaches the window through these connections; they need Session to exist,
    // so this runs after the session is built.
    connect(&modem, &panellink::HayesModem::status, this, &TMainForm::ModemCommandProcessed);
    connect(&modem, &panellink::HayesModem::modemOk, this, &TMainForm::ModemModemOk);
    connect(&modem, &panellink::HayesModem::modemError, this, &TMainForm::ModemModemError);
    connect(&modem, &panellink::HayesModem::cmdTimedOut, this, &TMainForm::ModemCmdTimedOut);
    connect(&modem, &panellink::HayesModem::connected, this, &TMainForm::ModemModemConnect);
    connect(&modem, &panellink::HayesModem::noCarrier, this, &TMainForm::ModemModemNoCarrier);
    connect(&modem, &panellink::HayesModem::answerTimedOut, this, &TMainForm::ModemAnswerTimedOut);
    connect(&modem, &panellink::HayesModem::dialTimedOut, this, &TMainForm::ModemDialTimedOut);
    connect(&Session->dialSequence(), &panellink::DialSequence::finished, this,
            [this](panellink::DialSequence::Result r) {
                // A fax-defeat first call that rings out is not a failure: its pause redials.
                if (r != panellink::DialSequence::Result::Connected && !FaxDefeatFirstCall)
                    ModemConnectFailed();
            });
    // Wait for Call is made checkable because its click handler decides by the checked state
    // whether to start or stop answering.
    btnWaitForCall->setCheckable(true);
    connect(btnWaitForCall, &QPushButton::clicked, this, &TMainForm::btnWaitForCallClick);
    connect(btnCallback, &QPushButton::clicked, this, &TMainForm::btnCallbackClick);
    FaxDefeat->setCheckable(true);
    connect(FaxDefeat, &QAction::triggered, this, &TMainForm::FaxDefeatClick);

    // The CD label goes into the fax-defeat label's parent and joins that parent's layout when it
    // has one; otherwise it stays a plain child.
    CD = new QLabel(QStringLiteral("CD"), lblFaxDefeat->parentWidget());
    CD->setObjectName(QStringLiteral("CD"));
    CD->hide();
    // It blinks while the carrier is up: its room stays, so nothing around it moves.
    QSizePolicy keep = CD->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    CD->setSizePolicy(keep);
    if (QLayout* l = lblFaxDefeat->parentWidget() ? lblFaxDefeat->parentWidget()->layout() : nullptr)
        l->addWidget(CD);

    // The window owns the modem host; Utility only borrows the raw pointer for its tick machines.
    ModemHost = std::make_unique<MainFormModemHost>(*this);
    if (Utility)
        Utility->ModemHost = ModemHost.get();

    Hooks.InitializeModem = [this] { InitializeModem(); };
    // Loading restores the modem window's caption state, runs its creation step, applies the timer
    // defaults and then reads the table, in that order; with no modem window nothing happens.
    Hooks.LoadModemTable = [] {
        if (!frmModem)
            return;
        if (frmModem->RegComps())
            frmModem->RegComps()->restore();
        frmModem->FormCreate();
        frmModem->ApplyModemTimerDefaults();
        frmModem->LoadModemTable();
    };
    Hooks.RereadModemTable = [] {
        if (frmModem)
            frmModem->RereadModemTable();
    };
    Hooks.SaveModemTable = [] {
        if (frmModem)
            frmModem->SaveChangedModemTable();
    };
    // The dial log is shown on a modem failure, given the ready flag, the tracing state and this
    // window.
    Rights.ShowAndEmptyDialLog = [this] { TfrmDialLog::ShowDialLogOnModemFailure(ModemNotReady, TracingOn(), this); };
}

void TMainForm::waitLinkTicks(std::int64_t ticks)
{
    // Waits until the session clock reaches now plus ticks; the wait dispatches events, so the
    // modem's signals keep arriving during it.
    platform::waitUntilTick(Session->clock(), Session->clock().now() + ticks);
}

void TMainForm::AppendDialLog(const QString& text) { Session->appendDialLog(text); }

// ---- modem events ------------------------------------------------------------

void TMainForm::ModemCommandProcessed(int status, const QString& data)
{
    const panellink::ModemInfo& m = panellink::CommSettings().modem;
    // Result codes are logged as the modem's configured response strings, line speed is ignored
    // and the other reports are logged raw as state and data. DialCount logs then falls through to
    // AnswerCount's status update: data "30" logs "(30) " plus the seconds-remaining text and
    // shows "30 " plus that text on panel 2.
    switch (static_cast<ModemStatus>(status)) {
    case ModemStatus::ModemOK:
    case ModemStatus::ModemConnect:
    case ModemStatus::ModemBusy:
    case ModemStatus::ModemVoice:
    case ModemStatus::ModemNoCarrier:
    case ModemStatus::ModemNoDialTone:
    case ModemStatus::ModemError: AppendDialLog(panellink::responseString(static_cast<ModemStatus>(status), m)); break;
    case ModemStatus::GotLineSpeed: break;
    case ModemStatus::GotErrCorrection:
    case ModemStatus::GotDataCompression:
    case ModemStatus::DialTimeout:
    case ModemStatus::AnswerTimeout:
        AppendDialLog(QStringLiteral("State (%1) Data (%2)").arg(status).arg(data));
        break;
    case ModemStatus::CmdTimeout: AppendDialLog(msg(MsgCommandTimeout)); break;
    case ModemStatus::DialCount:
        AppendDialLog(QStringLiteral("(") + data + QStringLiteral(") ") + msg(msgtext::SecondsRemaining));
        [[fallthrough]];
    case ModemStatus::AnswerCount: SetStatusText(2, data + QLatin1Char(' ') + msg(msgtext::SecondsRemaining)); break;
    case ModemStatus::ModemRing:
        AppendDialLog(m.Ring);
        // The initialisation waits for the modem already; a wait of each
        // ring's own on top would hold its next command back (rings that
        // came while the port was closed arrive all at once).
        if (!modemInitialising_)
            waitLinkTicks(RingWait);
        break;
    case ModemStatus::ModemIsConnected: AppendDialLog(msg(MsgModemIsConnected)); break;
    case ModemStatus::ConnectFailed: AppendDialLog(msg(MsgConnectFailed)); break;
    }
}

void TMainForm::ModemModemOk()
{
    // Any OK marks the modem ready; ModemInitReport, set by InitializeModem, lets only the first
    // answer after an initialisation reach the status bar.
    ModemNotReady = 0;
    if (ModemInitReport) {
        SetStatusText(2, msg(MsgModemInitialised));
        ModemInitReport = 0;
    }
}

void TMainForm::ModemModemError()
{
    // The report is shown before the flag is set, and ModemNotReady stays 1 until a later OK.
    if (ModemInitReport) {
        SetStatusText(2, msg(MsgInitialiseError));
        ModemInitReport = 0;
    }
    ModemNotReady = 1;
}

// A command that got no answer in time counts as a modem error.
void TMainForm::ModemCmdTimedOut() { ModemModemError(); }

void TMainForm::ModemModemConnect()
{
    panellink::LinkState& s = Session->state();
    // A new connection disarms the timers and resets the session flags, so nothing from an earlier
    // session carries over.
    Session->link().timers().disarmAll();
    s.InSession = false;
    s.SessionEnded = false;
    s.ImageExchanged = false;
    SetStatusText(2, msg(MsgOnline));
    Con1->setEnabled(false);
    if (btnWaitForCall->isChecked()) {
        // The panel called. It has to prove itself with the access code like
        // any panel: the session opens closed until the code matches.
        s.CallbackRequested = false;
        s.CallbackArmed = false;
        s.CallerUnverified = true;
        callerQuestionAsked_ = false;
        // Queues the same 'V' command that StartModemDial queues for a dialled connection without
        // a callback request.
        s.PendingCommand = 'V';
        btnStart->setEnabled(false);
        btnCallback->setEnabled(false);
        btnWaitForCall->setEnabled(false);
        btnStop->setEnabled(true);
    }
}

void TMainForm::ModemModemNoCarrier() { Session->carrierLost(); }

void TMainForm::ModemAnswerTimedOut()
{
    // Unchecking before the handler makes it take its disable branch: the answer is cancelled and
    // the session buttons come back.
    btnWaitForCall->setChecked(false);
    btnWaitForCallClick();
}

void TMainForm::ModemConnectFailed()
{
    AppendDialLog(msg(MsgConnectFailed));
    for (QPushButton* b : {btnCallback, btnStart, btnWaitForCall})
        b->setEnabled(true);
    // Change Login follows Start's enabled state, as in the Wait for Call handler.
    ChangeLogin1->setEnabled(btnStart->isEnabled());
}

void TMainForm::ModemDialTimedOut()
{
    // Only a fax-defeat first call starts the pause on a dial time-out; an ordinary time-out is
    // left to the dial sequence.
    if (FaxDefeatFirstCall && Utility)
        Utility->ModemTicks.startFaxDefeatPause();
}

void TMainForm::ModemCallbackAccepted()
{
    // Without the modem window the callback delay is 5 seconds.
    Timer->start();
    if (Utility)
        Utility->ModemTicks.armCallback(frmModem ? frmModem->callbackDelaySeconds() : 5);
}

void TMainForm::ModemConfirmCaller()
{
    panellink::LinkState& s = Session->state();
    // The caller is questioned only when the identity's first Sec_Code byte is one of the two
    // values counted as no code, the session is live and unverified, and the question has not been
    // asked in this session.
    const bool noCode = s.Identity.Sec_Code[0] == 0xFF || s.Identity.Sec_Code[0] == 0xF0;
    if (!s.InSession || s.SessionEnded || !s.CallerUnverified || !noCode || callerQuestionAsked_)
        return;
    callerQuestionAsked_ = true;
    // Asked from the reply handler's refresh: queued, so the link keeps running.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The state is checked again when the queued call runs, because the session may have
            // ended or been verified since it was queued.
            panellink::LinkState& l = Session->state();
            if (!l.InSession || l.SessionEnded || !l.CallerUnverified)
                return;
            const QString question = msg(platform::own_text::CallerWithoutCode);
            if (TUtility::ShowMessageBox(question, msg(msgbox::Caption::Query),
                                         msgbox::Buttons::YesNo | msgbox::Icon::Question) != msgbox::Answer::Yes)
                return;
            // Only a Yes clears the unverified flag; the rights are then applied again.
            l.CallerUnverified = false;
            ApplyUserRights();
        },
        Qt::QueuedConnection);
}

void TMainForm::ModemSessionEnded()
{
    lblFaxDefeat->setVisible(FaxDefeat->isChecked());
    // Both fax-defeat flags are cleared so the next Start begins a fresh fax-defeat sequence.
    FaxDefeatFirstCall = 0;
    FaxDefeatRedial = 0;
    btnWaitForCall->setEnabled(has(operators::InitiateCommunications));
}

// ---- commands ------------------------------------------------------------------

void TMainForm::btnWaitForCallClick()
{
    // An operator with the translation right is warned, but the click still goes ahead.
    if (has(operators::AllowTranslationMenu))
        TUtility::ShowMessageBox(msg(msgtext::DisableTranslation), msg(msgbox::Caption::Error), msgbox::Buttons::Ok);
    panellink::HayesModem& modem = Session->modem();
    // Off a modem link the button just unchecks; checked, DTR is raised, the modem set to answer
    // and the session buttons disabled; unchecked, the answer is cancelled and the buttons come
    // back.
    if (!modemLink()) {
        btnWaitForCall->setChecked(false);
    } else if (btnWaitForCall->isChecked()) {
        TfrmLog::AddLogEntry(msg(MsgWaitForCallRequested));
        AppendDialLog(panellink::CommSettings().modem.Answer);
        Session->port().setDtr(true);
        modem.autoAnswer(1);
        for (QPushButton* b : {btnStart, btnCallback, btnStop})
            b->setEnabled(false);
        SetStatusText(2, msg(MsgWaitingForCall));
    } else {
        TfrmLog::AddLogEntry(msg(MsgWaitForCallDisabled));
        modem.cancel();
        btnWaitForCall->setChecked(false);
        for (QPushButton* b : {btnStart, btnCallback, btnStop})
            b->setEnabled(true);
    }
    // Change Login follows Start in all three branches.
    ChangeLogin1->setEnabled(btnStart->isEnabled());
}

void TMainForm::btnCallbackClick()
{
    panellink::LinkState& s = Session->state();
    // The flag is set before Start, so a dial that connects through StartModemDial queues 'C'
    // rather than 'V'.
    s.CallbackRequested = true;
    TfrmLog::AddLogEntry(msg(MsgCallbackRequestedLog));
    s.IdleReplyCount = 0;
    btnStartClick();
}

void TMainForm::FaxDefeatClick()
{
    lblFaxDefeat->setVisible(FaxDefeat->isChecked());
    SetStatusText(2, msg(FaxDefeat->isChecked() ? msgtext::FaxDefeatEnabled : msgtext::FaxDefeatDisabled));
}

void TMainForm::InitializeModem()
{
    // A link without a modem has none to initialise: the commands would go
    // to the panel, and no modem would answer them.
    if (!modemLink())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    panellink::HayesModem& modem = Session->modem();
    const panellink::ModemInfo& info = panellink::CommSettings().modem;
    // The modem gets the stored settings and, when the modem window exists, its time-outs before
    // any command is sent.
    modem.setModemInfo(info);
    if (frmModem) {
        modem.setCommandTimeout(frmModem->commandTimeoutTicks());
        modem.setDialTimeout(frmModem->dialTimeoutSeconds());
    }
    ModemInitReport = 1;
    const bool portOpen = Session->port().isOpen();
    if (portOpen) {
        // std::exchange keeps the previous flag, so an initialisation started inside another's
        // wait restores the outer one's flag instead of clearing it.
        const bool nested = std::exchange(modemInitialising_, true);
        // The waits dispatch, so the source may be chosen again meanwhile; the
        // port set up anew belongs to that choice (and its own initialisation).
        const unsigned setUp = portSetUps_;
        // Each wait ends on the modem's answer, a newer port set-up, or the port closing.
        const auto answeredOrGone = [&] {
            return !modem.commandPending() || portSetUps_ != setUp || !Session->port().isOpen();
        };
        AppendDialLog(info.Config);
        modem.configure();
        platform::waitUntil(answeredOrGone);
        // The initialisation command is only sent when the same port is still set up and open
        // after the configure step.
        if (portSetUps_ == setUp && Session->port().isOpen()) {
            SetSplashStatus(msg(MsgInitializingModem));
            AppendDialLog(info.InitCmd);
            modem.initialize();
            platform::waitUntil(answeredOrGone);
        }
        modemInitialising_ = nested;
        // A newer port set-up supersedes this run: the cursor is restored and reporting is left to
        // that set-up's own initialisation.
        if (portSetUps_ != setUp) {
            QApplication::restoreOverrideCursor();
            return;
        }
        // A port that went away under the wait took the answer with it; its own box said so.
        if (!Session->port().isOpen() && modem.commandPending())
            ModemModemError();
    } else {
        // A port that did not open (its own box said why and what to do)
        // cannot answer: waiting out both command time-outs would only hold
        // up start-up, and a second box would only repeat the first.
        ModemModemError();
    }
    if (ModemNotReady) {
        // The not-responding box is only shown while the port is open; a port that did not open
        // has already shown its own box.
        if (Session->port().isOpen())
            TUtility::ShowMessageBox(link_notices::modemNotRespondingText(
                                         msg(MsgModemNotResponding), panellink::CommSettings().port.PortName,
                                         platform::comPortDevice(panellink::CommSettings().port.PortNumber)),
                                     msg(msgbox::Caption::Error), msgbox::Buttons::Ok | msgbox::Icon::Warning);
        // A modem that is not ready leaves Start, Call-back and Stop disabled until a later
        // initialisation succeeds.
        for (QPushButton* b : {btnStart, btnCallback, btnStop})
            b->setEnabled(false);
        StopRequested = 0;
    }
    QApplication::restoreOverrideCursor();
}

void TMainForm::StartModemDial()
{
    panellink::LinkState& s = Session->state();
    panellink::HayesModem& modem = Session->modem();
    // Surrounding blanks are trimmed, so a number of spaces only counts as empty.
    const QString number = edtPhone->text().trimmed();
    if (number.isEmpty()) {
        TUtility::ShowMessageBox(msg(MsgEnterPhoneNumber), msg(msgbox::Caption::Error),
                                 msgbox::Buttons::Ok | msgbox::Icon::Information);
        edtPhone->setFocus();
        return;
    }
    // Only dialling characters reach the modem: anything else could be a command.
    if (!panellink::isDialString(number)) {
        TUtility::ShowMessageBox(platform::messageText(platform::own_text::InvalidDialString, {number}),
                                 msg(msgbox::Caption::Error), msgbox::Buttons::Ok | msgbox::Icon::Warning);
        edtPhone->setFocus();
        return;
    }
    Session->port().setDtr(true);
    if (ModemNotReady) {
        TUtility::ShowMessageBox(msg(MsgInitialiseTheModem), msg(msgbox::Caption::Error),
                                 msgbox::Buttons::Ok | msgbox::Icon::Warning);
        return;
    }
    Session->link().timers().disarmAll();
    // Without the modem window the normal dial time-out is 120 seconds.
    const int normalTimeout = frmModem ? frmModem->dialTimeoutSeconds() : 120;
    int tries = DialTries;
    // The first fax-defeat call, with neither flag set, gets the short time-out and one try; the
    // next call is the redial, with the normal time-out and three tries. Without the modem window:
    // 6 seconds and 1 try, then 120 seconds and 3 tries.
    if (FaxDefeat->isChecked() && !FaxDefeatFirstCall && !FaxDefeatRedial) {
        modem.setDialTimeout(frmModem ? frmModem->faxDefeatSeconds() : 6);
        tries = 1;
        FaxDefeatFirstCall = 1;
        control_property::setRunTimeCaption(lblFaxDefeat, FaxDefeat->text());
    } else if (FaxDefeat->isChecked()) {
        modem.setDialTimeout(normalTimeout);
        FaxDefeatFirstCall = 0;
        FaxDefeatRedial = 1;
    } else {
        modem.setDialTimeout(normalTimeout);
    }
    for (QPushButton* b : {btnStart, btnCallback, btnWaitForCall})
        b->setEnabled(false);
    // The line settles before the dial (a wait that dispatches, so the
    // modem's own events are not held up meanwhile).
    waitLinkTicks(18);

    // TDialProgress runs the whole dial sequence; Execute returns true only when a connection is
    // made.
    TDialProgress dialer(Session->dialSequence(), modem, this);
    dialer.PhoneNumber = number;
    dialer.MaxAttempts = tries;
    dialer.RetryWaitSeconds = panellink::CommSettings().dialer.DialRetryWait;
    dialer.AbortFlags = panellink::CommSettings().dialer.DialAbortFlags;
    if (dialer.Execute()) {
        SetStatusText(2, msg(MsgOnline));
        Con1->setEnabled(false);
        // The first command of the session depends on whether a callback was requested.
        s.PendingCommand = s.CallbackRequested ? 'C' : 'V';
        btnStop->setEnabled(true);
        TfrmLog::AddLogEntry(msg(MsgDialled) + QStringLiteral(" [") + number + QStringLiteral("]"));
        return;
    }
    // During a fax defeat the buttons stay disabled, because the redial follows.
    if (!FaxDefeatFirstCall && !FaxDefeatRedial)
        for (QPushButton* b : {btnStart, btnCallback, btnWaitForCall})
            b->setEnabled(true);
    // The normal time-out is restored whether or not the fax-defeat call shortened it.
    modem.setDialTimeout(normalTimeout);
    // When the dial time-out started the fax-defeat pause, the status shows that the fax is being
    // defeated and the first-call flag is kept for the pause's redial.
    if (FaxDefeatFirstCall && Utility && Utility->ModemTicks.ModemState == panellink::ModemTicks::FaxDefeatPause) {
        SetStatusText(2, msg(msgtext::DefeatingFax));
        return; // the pause redials; its flag stays until then
    }
    // A first fax-defeat call that ended any other way is hung up, and both flags are cleared.
    if (FaxDefeatFirstCall && Utility)
        Utility->ModemTicks.startHangup();
    FaxDefeatFirstCall = 0;
    FaxDefeatRedial = 0;
    // The operator learns how the last try ended; a dial cancelled by hand needs no word.
    const panellink::DialSequence& dial = Session->dialSequence();
    // Only a failed dial gets a status message with the last outcome and the attempt count; any
    // other result clears panel 2.
    SetStatusText(2, dial.result() == panellink::DialSequence::Result::Failed
                         ? link_notices::dialFailedStatus(msg(MsgConnectFailed), dialOutcomeText(dial.lastOutcome()),
                                                          dial.attempt(), dial.tries())
                         : QString());
}
