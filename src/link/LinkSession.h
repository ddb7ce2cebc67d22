#pragma once
#include "link/Frame.h"
#include "link/FrameReceiver.h"
#include "link/LinkState.h"
#include "link/LinkTimers.h"
#include "link/LiveStatus.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace platform {
class SerialLink;
class TickClock;
} // namespace platform

namespace panellink {

class LinkHost;
class ImageTransfer;
class TraceLog;

// Tick counts of the link's timers (18.2 ticks a second).
namespace ticks {
constexpr platform::Ticks StartDelay = 18;
constexpr platform::Ticks RequestDirect = 36;
constexpr platform::Ticks RequestModemTransfer = 72;
constexpr platform::Ticks RequestModemPoll = 36;
constexpr platform::Ticks RequestModemOther = 90;
constexpr platform::Ticks AfterReplyDirect = 5;
constexpr platform::Ticks AfterReplyModem = 10;
constexpr platform::Ticks Silence = 364;
constexpr platform::Ticks QuitGrace = 182;
constexpr platform::Ticks IdleAccepted = 5460;
constexpr platform::Ticks IdleNotAccepted = 1092;
constexpr platform::Ticks StopBusy = 364;
} // namespace ticks

// The half-duplex polling loop with the panel: the transmitter run by the
// timer triggers, the receiver fed by the port, the reply handlers and the
// end of a session. Everything runs on one thread, one event at a time.
class LinkSession {
public:
    LinkSession(platform::SerialLink& port, platform::TickClock& clock, LinkHost& host, TraceLog& trace);

    LinkState& state() { return state_; }
    const LinkState& state() const { return state_; }
    LinkTimers& timers() { return timers_; }
    void setConnectionType(ConnectionType t) { state_.connectionType = t; }
    void setImageTransfer(ImageTransfer* transfer) { imageTransfer_ = transfer; }

    // The port's data event: reads what waits and feeds it through the assembly.
    void onBytesAvailable();
    // Runs every trigger that has run out; call it often (the program's
    // tick timer, or a test after stepping the clock).
    void service();
    // The transmitter, for one trigger that ran out.
    void onTrigger(LinkTrigger trigger);

    // The link's part of Start on a direct link and of Stop.
    void beginDirectSession();
    void requestStop();

    // Queues a request, abandoning the one in flight. A live view's poll
    // (M, Y, X, L, K, or none) never displaces an override that waits for
    // its reply: it becomes what follows the override instead.
    void setPanelRequest(char letter);
    // Queues an override built whole by a live view. It goes out at the next
    // transmit (an override in flight is answered first) and its log lines
    // reach the host when the panel confirms it.
    void queueOverride(live::OverrideRequest request);
    bool overrideWaiting() const;

    void endComms();
    void closeSession();

    // Fills the frame with the closing 's' of a write (access code as it stands).
    void buildForceCrcRequest();

    // Handles one checked reply; public so the dispatch can be driven directly.
    void dispatch(const ReplyFrame& reply);

    const TransmitFrame& lastFrame() const { return frame_; }

private:
    void chooseNextRequest();
    void buildRequest();
    void send();
    void armAfterRequest(char sent);

    void onIdentify(const ReplyFrame& r);
    void onClock(const ReplyFrame& r);
    void onEventLogChunk(const ReplyFrame& r);
    void onImageReply(const ReplyFrame& r);
    void onForceCrc(const ReplyFrame& r);
    void onPoll();
    void onOverrideReply();
    void queueFollowUp(char reply, char next);

    bool isModem() const { return state_.connectionType == ConnectionType::Modem; }
    bool isDirect() const { return state_.connectionType == ConnectionType::Direct; }

    platform::SerialLink& port_;
    LinkHost& host_;
    TraceLog& trace_;
    LinkTimers timers_;
    LinkState state_;
    FrameReceiver receiver_;
    TransmitFrame frame_;
    ImageTransfer* imageTransfer_ = nullptr;
    std::optional<live::OverrideRequest> queuedOverride_; // waits in PendingCommand
    std::optional<live::OverrideRequest> sentOverride_;   // went out, not yet confirmed
    std::optional<char> afterOverride_;                   // a view's poll asked for meanwhile
    char stoppedTransfer_ = 0; // the read or write (image or events) Stop gave up, told when the session ends
};

// "dd/mm/yyyy hh:mm:ss" of a panel clock record.
QString formatPanelClock(const ClockRecord& clock);

// The set-clock record made from the PC clock; daylight-saving bytes and
// option bits come from the configuration for 1A and 1B and stay as the
// panel last reported them for 1C.
ClockRecord makeSetClockRecord(const QDateTime& now, std::uint8_t panelDataVersion, const ClockRecord& previous,
                               const std::array<int, 6>& dlsFields, std::uint8_t optionBits);

} // namespace panellink
