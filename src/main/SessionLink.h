#pragma once
#include "link/LinkHost.h"
#include "link/LinkSession.h"
#include "link/PanelImageTransfer.h"
#include "link/TraceLog.h"
#include "link/TransferHost.h"
#include "link/TriggerWakeup.h"
#include "link/modem/DialLog.h"
#include "link/modem/DialSequence.h"
#include "link/modem/HayesModem.h"

#include <QObject>
#include <memory>

class QTimer;
class TMainForm;

namespace platform {
class SerialLink;
class TickClock;
} // namespace platform

// The main window's link objects: the serial port, the tick clock that
// drives the link's timers, the session and the image transfer. It answers
// what the link and the transfer ask of the window.
class SessionLink : public QObject, public panellink::LinkHost, public panellink::TransferHost {
    Q_OBJECT
public:
    // Takes ownership of port and clock.
    SessionLink(TMainForm* form, platform::SerialLink* port, platform::TickClock* clock);
    ~SessionLink() override;

    // The port itself; the link reads and writes it through the modem's data
    // line, which passes everything through on a direct link.
    platform::SerialLink& port() { return *port_; }
    panellink::HayesModem& modem() { return modem_; }
    panellink::DialSequence& dialSequence() { return dialSequence_; }
    const platform::TickClock& clock() const { return *clock_; }
    panellink::LinkSession& link() { return link_; }
    panellink::LinkState& state() { return link_.state(); }
    panellink::PanelImageTransfer& transfer() { return transfer_; }
    panellink::TraceLog& trace() { return trace_; }
    // The program's tick, which runs the link's timers: a single shot at the
    // moment the first armed trigger falls due, only while the port is open.
    QTimer* tickTimer() { return &wakeup_.timer(); }
    // Sets the tick for the first armed trigger, or stops it when none waits.
    void scheduleTick();
    // The modem's and the dial sequence's time-outs and counts.
    void tickModem();

    // Appends a line to the dial log; a log that stops taking lines is
    // reported once, as the system log reports its own failures.
    void appendDialLog(const QString& text);

    // The modem lost the call: the session ends as any session does, status
    // panel 2 says so at once, and a transfer it cut off is reported.
    void carrierLost();

    // Queues a request through the main window's rule (abandons the one in
    // flight); a transfer abandoned this way gives the editor back.
    void setPanelRequest(char letter);
    // A read or write holds the notebook and its buttons until it ends.
    bool holdsEditing() const { return holdsEditing_; }

    // LinkHost
    void applyUserRights() override;
    void releaseImage() override;
    bool createImage(std::uint8_t dataVersion) override;
    void setDataVersionChoice(int choice) override;
    void setZoneGroupCount(int count) override;
    void showPanelVersion(const QString& firmware, const QString& dataVersion) override;
    void showStatusMessage(int messageNumber) override;
    void showMessage(int textNumber, int captionNumber, int type) override;
    void setProgress(int percent) override;
    void showClock(const QString& text) override;
    std::array<int, 6> dlsFields() const override;
    void raiseDlsWarning() override;
    std::uint8_t systemOptionBits() const override;
    void setSystemOptionBits(std::uint8_t bits) override;
    void eventLogRetrieved() override;
    void eventLogCleared() override;
    void closeSessionControls() override;
    void directSessionEnded() override;
    void offlineControls() override;
    void disableSessionButtons() override;
    void callbackAccepted() override;
    void modemSessionEnded() override;
    void startModemHangup() override;
    // The live views (live/MainFormLive.cpp).
    void showMiscStatus() override;
    void showInputStatus() override;
    void showTamperStatus() override;
    bool keypadMonitorOpen() const override;
    void showKeypadStatus() override;
    void showKeyBuffer() override;
    void resetOverrides() override;
    void resetOverridesInputs() override;
    void overrideConfirmed(const QStringList& logLines) override;
    void transferNotCompleted(char letter, panellink::TransferCutOff by) override;

    // TransferHost
    void setEditingEnabled(bool on) override;
    void showAllPages() override;
    void pageChangeAfterRead() override;
    void setConfigDataVersion(std::uint8_t dataVersion) override;
    void setConfigPresent() override;
    void enableCommsControlsByRights() override;
    void setNoticePending(bool on) override;

private:
    // The port's device went away: the port is closed; the session ends as
    // any session does, and the operator is told. Start opens it again.
    void portLost(const QString& reason);
    // Ends the session for a reason the caller reports; the transfer it cut
    // off ('E', 'e', 's', 'F'), 0 when none, goes into the caller's box.
    char endCommsCuttingOff();
    void showWarning(const QString& text);
    void queueBox(const QString& text, const QString& caption, int type);

    TMainForm* form_;
    std::unique_ptr<platform::SerialLink> port_;
    std::unique_ptr<platform::TickClock> clock_;
    panellink::HayesModem modem_;
    panellink::DialSequence dialSequence_;
    panellink::DialLog dialLog_;
    QTimer* modemTick_; // made in the constructor
    bool modemNeedsTicks() const;
    panellink::TraceLog trace_;
    panellink::LinkSession link_;
    panellink::PanelImageTransfer transfer_;
    panellink::TriggerWakeup wakeup_;
    bool holdsEditing_ = false;
    bool reportingLoss_ = false;
    char cutOffByLoss_ = 0;
};
