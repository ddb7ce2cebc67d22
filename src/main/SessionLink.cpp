#include "main/SessionLink.h"

#include "editor/ConfigNotebook.h"

#include "app/SaveFailures.h"
#include "app/Utility.h"
#include "config/files/ConfigState.h"
#include "image/PanelImage.h"
#include "link/CommSettings.h"
#include "main/LinkNotices.h"
#include "main/MainForm.h"
#include "main/TfrmDialLog.h"
#include "operators/OperatorState.h"
#include "operators/Rights.h"
#include "platform/MessageCodes.h"
#include "platform/MessageTexts.h"
#include "platform/PortAvailability.h"
#include "platform/SerialLink.h"
#include "platform/TickClock.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

constexpr int MsgDisconnected = 25;

bool has(int right)
{
    return operators::Operators().currentHas(right);
}

void release(QPushButton* b)
{
    if (b && b->isCheckable())
        b->setChecked(false);
}

} // namespace

SessionLink::SessionLink(TMainForm* form, platform::SerialLink* port, platform::TickClock* clock)
    : QObject(form), form_(form), port_(port), clock_(clock), modem_(*port_, *clock_), dialSequence_(modem_, *clock_),
      link_(modem_.dataLine(), *clock_, *this, trace_),
      transfer_(link_.state(), trace_, *this),
      // The program wakes for the link only when a trigger falls due.
      wakeup_(link_.timers(), *clock_, [this] { return port_->isOpen(); })
{
    link_.setImageTransfer(&transfer_);
    wakeup_.timer().setObjectName(QStringLiteral("ComPortTick"));
    connect(&wakeup_.timer(), &QTimer::timeout, form, &TMainForm::ComPortTriggerTimer);
    // The link reads the port through the modem, which passes everything
    // through on a direct link.
    connect(&modem_.dataLine(), &platform::SerialLink::bytesArrived, form, &TMainForm::ComPortTriggerAvail);
    connect(port_.get(), &platform::SerialLink::lost, this, &SessionLink::portLost);
    // A modem at work (a command, a dial, a wait for a call, a call up) is
    // ticked at the link's rate until it is idle again.
    modemTick_ = new QTimer(this);
    modemTick_->setInterval(platform::TickMilliseconds);
    // The link's own triggers keep their single-shot tick.
    connect(modemTick_, &QTimer::timeout, this, [this] {
        tickModem();
        if (!modemNeedsTicks())
            modemTick_->stop();
    });
    connect(&modem_, &panellink::HayesModem::working, this, [this] {
        if (port_->isOpen() && !modemTick_->isActive())
            modemTick_->start();
    });
}

void SessionLink::tickModem()
{
    modem_.tick();
    dialSequence_.tick();
}

bool SessionLink::modemNeedsTicks() const
{
    return port_->isOpen() && modem_.enabled() &&
        (modem_.mode() != panellink::HayesModem::Mode::Idle || modem_.commandPending() ||
         dialSequence_.result() == panellink::DialSequence::Result::Running);
}

void SessionLink::scheduleTick()
{
    wakeup_.schedule();
}

void SessionLink::portLost(const QString& reason)
{
    const panellink::PortSettings& port = panellink::CommSettings().port;
    const QString device = platform::comPortDevice(port.PortNumber);
    form_->ClosePort();
    // The session ends as any session does; a transfer it cuts off is
    // told in the same box.
    const char cutOff = endCommsCuttingOff();
    form_->SetStatusText(0, platform::messageText(platform::own_text::PortLostPanel, {port.PortName}));
    form_->SetStatusText(2, link_notices::lostStatus(port.PortName, device, reason));
    QString text = link_notices::lostText(port.PortName, device, reason);
    if (cutOff)
        text += QStringLiteral("\n") + link_notices::notCompletedText(cutOff);
    showWarning(text);
}

void SessionLink::carrierLost()
{
    const char cutOff = endCommsCuttingOff();
    // The hang-up that follows takes some seconds: until then nothing may still read "Connected".
    form_->SetStatusText(2, link_notices::carrierLostStatus(modem_.modemInfo().Carrier));
    if (cutOff)
        showWarning(link_notices::carrierLostText(cutOff));
}

char SessionLink::endCommsCuttingOff()
{
    reportingLoss_ = true;
    cutOffByLoss_ = 0;
    form_->EndComms();
    reportingLoss_ = false;
    return cutOffByLoss_;
}

void SessionLink::appendDialLog(const QString& text)
{
    dialLog_.setPath(dialLogPath());
    // Told after the handler, as every failed save, so a modem event or a tick is not held up.
    if (const auto failure = dialLog_.append(text)) {
        const QString told = app::failedSaveText(dialLog_.path(), failure->reason);
        if (failure->followsOn)
            app::reportFollowOnFailedSave(told);
        else
            app::reportFailedSave(told);
    }
}

void SessionLink::showWarning(const QString& text)
{
    queueBox(text, TUtility::GetMessageText(msgbox::Caption::Warning), msgbox::Buttons::Ok | msgbox::Icon::Warning);
}

void SessionLink::queueBox(const QString& text, const QString& caption, int type)
{
    // Queued, so the link's tick goes on while the box is open.
    QMetaObject::invokeMethod(
        form_, [text, caption, type] { TUtility::ShowMessageBox(text, caption, type); }, Qt::QueuedConnection);
}

SessionLink::~SessionLink()
{
    // The port goes before the link that refers to it is gone.
    if (port_->isOpen())
        port_->close();
}

void SessionLink::setPanelRequest(char letter)
{
    const char active = link_.state().ActiveCommand;
    link_.setPanelRequest(letter);
    if (active == 'E' || active == 'e')
        setEditingEnabled(true);
    form_->ApplyEventCommandLimits(); // an event-log read abandoned here gives its buttons back
}

// ---- LinkHost ----------------------------------------------------------------

void SessionLink::applyUserRights()
{
    form_->ApplyUserRights();
    form_->ModemConfirmCaller();
}

void SessionLink::releaseImage()
{
    delete CurrentPanel;
    CurrentPanel = nullptr;
}

bool SessionLink::createImage(std::uint8_t dataVersion) { return ReplaceCurrentPanel(dataVersion) != nullptr; }

void SessionLink::setDataVersionChoice(int choice)
{
    // The panel read decides the layout of the pages: 1A, or 1B/1C.
    DataVersionChoice = choice;
    PanelFormatFlags = std::uint8_t((PanelFormatFlags & ~1) | (choice != 0 ? 1 : 0));
    form_->btnVersion->setEnabled(false);
}

void SessionLink::setZoneGroupCount(int count) { form_->ZoneGroupCount = count; }

void SessionLink::showPanelVersion(const QString& firmware, const QString& dataVersion)
{
    form_->lblPanelVersion->setText(firmware);
    form_->lblPanelVersion->show();
    form_->lblDataVersion->setText(dataVersion);
    form_->lblDataVersion->show();
}

void SessionLink::showStatusMessage(int messageNumber)
{
    form_->SetStatusText(2, TUtility::GetMessageText(messageNumber));
}

void SessionLink::showMessage(int textNumber, int captionNumber, int type)
{
    queueBox(TUtility::GetMessageText(textNumber), TUtility::GetMessageText(captionNumber), type);
}

void SessionLink::setProgress(int percent) { form_->ProgressBar->setValue(percent); }

void SessionLink::showClock(const QString& text)
{
    form_->lblFaxDefeat->hide();
    form_->lblClock->setText(text);
    form_->lblClock->show();
}

std::array<int, 6> SessionLink::dlsFields() const
{
    // The Miscellaneous page's daylight-saving fields while it has them, else
    // the values kept with the configuration.
    static const char* const names[6] = {"edtDLSSunday", "edtDLSMonth", "edtDLSHour",
                                         "edtDLESunday", "edtDLEMonth", "edtDLEHour"};
    std::array<int, 6> out{};
    for (int i = 0; i < 6; ++i) {
        if (auto* e = form_->findChild<QLineEdit*>(QString::fromLatin1(names[i])))
            out[i] = e->text().toInt();
        else
            out[i] = StoredClock[7 + i];
    }
    return out;
}

void SessionLink::raiseDlsWarning() { DlsWarningCountdown = 2; }

std::uint8_t SessionLink::systemOptionBits() const { return StoredClock[13]; }

void SessionLink::setSystemOptionBits(std::uint8_t bits) { StoredClock[13] = bits; }

void SessionLink::eventLogRetrieved() { form_->EventLogRetrieved(); }

void SessionLink::eventLogCleared() { form_->EventLogCleared(); }

void SessionLink::closeSessionControls()
{
    form_->lblPanelVersion->hide();
    form_->lblDataVersion->hide();
    form_->lblClock->hide();
    release(form_->btnDownload);
    release(form_->btnUpload);
    release(form_->btnSync);
    form_->btnEVRetrieve->setEnabled(false);
    form_->btnKeypad->setEnabled(false);
    form_->btnEVLoad->setEnabled(has(operators::GetEvents));
    form_->EVLoad->setEnabled(has(operators::GetEvents));
    form_->btnEVSave->setEnabled(has(operators::AllowEventsSave));
    form_->EVSave->setEnabled(has(operators::AllowEventsSave));
    form_->btnEVPrint->setEnabled(has(operators::PrintEvents));
    form_->EVPrint->setEnabled(has(operators::PrintEvents));
    form_->ProgressBar->setValue(0);
    // A transfer cut off by the end of the session gives the editor back.
    setEditingEnabled(true);
    form_->ApplyEventCommandLimits();
}

void SessionLink::directSessionEnded()
{
    form_->lblFaxDefeat->hide();
    form_->SetStatusText(2, TUtility::GetMessageText(MsgDisconnected));
    form_->Con1->setEnabled(has(operators::InitiateCommunications));
}

void SessionLink::offlineControls()
{
    form_->ZoneGroupCount = 20;
    form_->btnStart->setEnabled(true);
    form_->btnStop->setEnabled(true);
    form_->ChangeLogin1->setEnabled(form_->btnStart->isEnabled());
    form_->Page->setEnabled(true);
}

void SessionLink::disableSessionButtons() { form_->EnableCommsControls(false, false); }

void SessionLink::callbackAccepted() { form_->ModemCallbackAccepted(); }

void SessionLink::modemSessionEnded() { form_->ModemSessionEnded(); }

void SessionLink::startModemHangup()
{
    if (Utility)
        Utility->ModemTicks.startHangup();
}

void SessionLink::transferNotCompleted(char letter, panellink::TransferCutOff by)
{
    if (reportingLoss_) {
        cutOffByLoss_ = letter;
        return;
    }
    form_->SetStatusText(2, link_notices::notCompletedText(letter));
    showWarning(by == panellink::TransferCutOff::Stop ? link_notices::stoppedText(letter)
                                                      : link_notices::silentPanelText(letter));
}

// ---- TransferHost ------------------------------------------------------------

void SessionLink::setEditingEnabled(bool on)
{
    holdsEditing_ = !on;
    // The data version is the panel's once it identified itself: the end of
    // a transfer gives the choice back to nobody.
    if (!on)
        form_->btnVersion->setEnabled(false);
    // The notebook and its buttons take what the rights and the tab give them.
    form_->ApplyEditingControls();
}

void SessionLink::pageChangeAfterRead()
{
    PageChangeFromRead = 1;
    form_->PageChange();
}

void SessionLink::showAllPages() { form_->Hooks.ShowAllPages(); }

void SessionLink::setConfigDataVersion(std::uint8_t dataVersion) { ConfigDataVersion = dataVersion; }

void SessionLink::setConfigPresent() { ConfigPresent = true; }

void SessionLink::enableCommsControlsByRights() { form_->EnableCommsControls(true, false); }

void SessionLink::setNoticePending(bool on) { NoticePending = on ? 1 : 0; }
