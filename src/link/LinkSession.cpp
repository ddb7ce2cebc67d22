#include "link/LinkSession.h"

#include "link/ImageTransfer.h"
#include "link/LinkHost.h"
#include "link/TraceLog.h"
#include "platform/MessageCodes.h"
#include "platform/SerialLink.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace panellink {

namespace {

constexpr int MsgConnected = 26;
constexpr int MsgDataFileIncompatible = 42;
constexpr int MsgIncorrectDataVersion = 43;
constexpr std::uint8_t MaxReadChunk = 64;
constexpr int InputPollsPerStatus = 6;
constexpr int StrayPollLimit = 10;

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Copies what the reply carries into a record, never more than it holds;
// bytes the reply does not carry read as zero.
template <std::size_t N>
void copyRecord(std::array<std::uint8_t, N>& record, const ReplyFrame& r)
{
    record.fill(0);
    std::memcpy(record.data(), r.data, std::min(N, r.carried));
}

// Firmware version times 100 shown as "##.00".
QString formatFirmware(std::uint16_t v)
{
    const int whole = v / 100;
    return (whole ? QString::number(whole) : QString()) + QString::asprintf(".%02d", v % 100);
}

} // namespace

QString formatPanelClock(const ClockRecord& c)
{
    const int y = c.year();
    const int year = (y >= 90 && y <= 99) ? 1900 + y : 2000 + y;
    const int total = c.minutes() * 60 + c.seconds();
    return QString::asprintf("%02d/%02d/%04d %02d:%02d:%02d", c.day(), c.month(), year, total / 3600,
                             (total / 60) % 60, total % 60);
}

ClockRecord makeSetClockRecord(const QDateTime& now, std::uint8_t panelDataVersion, const ClockRecord& previous,
                               const std::array<int, 6>& dlsFields, std::uint8_t optionBits)
{
    ClockRecord rec = previous;
    const int secs = now.time().msecsSinceStartOfDay() / 1000;
    const int minutes = secs / 60;
    rec.bytes[0] = static_cast<std::uint8_t>(now.date().dayOfWeek() % 7 + 1); // Sunday is 1
    rec.bytes[1] = static_cast<std::uint8_t>(minutes & 0xFF);
    rec.bytes[2] = static_cast<std::uint8_t>(minutes >> 8);
    rec.bytes[3] = static_cast<std::uint8_t>(secs % 60);
    rec.bytes[4] = static_cast<std::uint8_t>(now.date().day());
    rec.bytes[5] = static_cast<std::uint8_t>(now.date().month());
    rec.bytes[6] = static_cast<std::uint8_t>(now.date().year() % 100);
    if (panelDataVersion == DataVersion1A || panelDataVersion == DataVersion1B) {
        for (int i = 0; i < 6; ++i)
            rec.bytes[7 + i] = static_cast<std::uint8_t>(dlsFields[i] & 0xFF);
        rec.bytes[13] = optionBits;
    }
    return rec;
}

LinkSession::LinkSession(platform::SerialLink& port, platform::TickClock& clock, LinkHost& host,
                         TraceLog& trace)
    : port_(port), host_(host), trace_(trace), timers_(clock)
{
}

// ---- receiving -------------------------------------------------------------

void LinkSession::onBytesAvailable()
{
    // The transmit gap after a reply is timed from the moment its last byte
    // is read, not from the tick that moment falls in: a byte read late in
    // its tick then costs only its lateness, never a whole tick more, and the
    // gap does not change with the load of the machine.
    const platform::Nanoticks heard = timers_.preciseNow();
    const QByteArray bytes = port_.readAll();
    const bool carrier = platform::carrierAllowsReceive(port_.carrier());
    // Every frame byte re-arms the safety and transmit triggers; those of one
    // read arm them for the same moments, so they are armed once, after the
    // last of them, or before a reply is handled (which may end the session
    // and disarm them), keeping the order of the two. Whoever wakes the
    // program for them hears of it once, at the end of the read.
    const LinkTimers::Batch oneNotice(timers_);
    bool rearm = false;
    const auto rearmNow = [&] {
        if (std::exchange(rearm, false))
            timers_.armOnReceive(ticks::Silence, isModem() ? ticks::AfterReplyModem : ticks::AfterReplyDirect, heard);
    };
    for (const char c : bytes) {
        const ReceiveStep step = receiver_.feed(static_cast<std::uint8_t>(c), carrier);
        if (step.complete) {
            rearmNow();
            dispatch(receiver_.frame());
        }
        if (step.frameByte && !state_.SessionEnded)
            rearm = true;
    }
    rearmNow();
    if (const std::size_t rest = receiver_.bytesToCome())
        port_.expect(static_cast<int>(rest));
}

void LinkSession::dispatch(const ReplyFrame& r)
{
    switch (r.letter) {
    case 'V':
        onIdentify(r);
        break;
    case 'R':
        onClock(r);
        break;
    case 'r':
        state_.PendingCommand = 'R';
        state_.ActiveCommand = 0;
        break;
    case 'E':
    case 'e':
        onImageReply(r);
        break;
    case 'F':
        onEventLogChunk(r);
        break;
    case 's':
        onForceCrc(r);
        break;
    case 'f':
        state_.ActiveCommand = 0;
        host_.eventLogCleared();
        break;
    case 'M':
        copyRecord(state_.MiscStatus, r);
        host_.showMiscStatus();
        host_.showInputStatus();
        state_.InputPollCount = 0;
        if (state_.RealTimeMode == 2)
            queueFollowUp('M', 'Y');
        break;
    case 'Y':
        copyRecord(state_.InputStatus, r);
        host_.showInputStatus();
        if (++state_.InputPollCount >= InputPollsPerStatus)
            queueFollowUp('Y', 'M');
        break;
    case 'X':
        copyRecord(state_.TamperStatus, r);
        host_.showTamperStatus();
        break;
    case 'K':
        if (host_.keypadMonitorOpen()) {
            copyRecord(state_.KeypadStatus, r);
            host_.showKeypadStatus();
        }
        break;
    case 'L':
        if (host_.keypadMonitorOpen()) {
            copyRecord(state_.KeyRing, r);
            host_.showKeyBuffer();
        }
        break;
    case 'p':
        onOverrideReply();
        break;
    case 'C':
        state_.CallbackArmed = true;
        host_.callbackAccepted();
        state_.ActiveCommand = 0;
        endComms();
        break;
    case 'q':
        state_.ActiveCommand = 0;
        endComms();
        break;
    case 'N':
        onPoll();
        break;
    default:
        break;
    }
}

void LinkSession::onIdentify(const ReplyFrame& r)
{
    // A reply too short to hold the identity is dropped like a garbled frame.
    if (r.carried < PanelIdentity::ReplySize)
        return;
    host_.releaseImage();
    state_.Cursor.clear();
    receiver_.terminateData(r.n);

    PanelIdentity& id = state_.Identity;
    id.panelVersion = le16(r.data);
    id.dataVersion = r.data[2];
    id.imageStart = le16(r.data + 3);
    id.imageSize = le16(r.data + 5);
    id.eventLogStart = le16(r.data + 7);
    host_.setZoneGroupCount(20);
    state_.SiteCodeAccepted = false;

    if (!isKnownDataVersion(id.dataVersion) || !host_.createImage(id.dataVersion)) {
        state_.ActiveCommand = 0;
        endComms();
        host_.showMessage(MsgDataFileIncompatible, MsgIncorrectDataVersion,
                          msgbox::Buttons::Ok | msgbox::Icon::Warning);
        return;
    }
    const int choice = id.dataVersion - DataVersion1A;
    if (id.dataVersion == DataVersion1A)
        host_.setZoneGroupCount(10);
    for (std::size_t k = 0; k < PanelIdentity::ChecksumCount; ++k)
        id.blockCrc[k] = le16(r.data + 10 + 2 * k);
    std::memcpy(id.Sec_Code.data(), r.data + 20, id.Sec_Code.size());

    host_.setDataVersionChoice(choice);
    state_.InSession = true;
    stoppedTransfer_ = 0; // a new session has given nothing up yet

    // Only the checksums the panel reports: the bytes after them are the
    // access code, which never goes into the trace.
    QString line = QStringLiteral("V Panel :");
    const int traced = std::min<int>(blockCountFor(id.dataVersion), PanelIdentity::ChecksumCount);
    for (int k = 0; k < traced; ++k)
        line += QString::asprintf(" [%04X]", id.blockCrc[k]);
    trace_.write(line);

    host_.showPanelVersion(formatFirmware(id.panelVersion), QString::asprintf("%02X", id.dataVersion));
    host_.applyUserRights();
    state_.SessionEnded = false;
    host_.setProgress(0);
    host_.showStatusMessage(MsgConnected);
    state_.ActiveCommand = 0;
    state_.PendingCommand = 'R';
}

void LinkSession::onClock(const ReplyFrame& r)
{
    copyRecord(state_.PanelClock.bytes, r);
    host_.showClock(formatPanelClock(state_.PanelClock));
    const std::uint8_t dv = state_.Identity.dataVersion;
    if (dv == DataVersion1A || dv == DataVersion1B) {
        const auto fields = host_.dlsFields();
        bool same = true;
        for (int i = 0; i < 6; ++i)
            same = same && fields[i] == state_.PanelClock.dls(i);
        if (!same)
            host_.raiseDlsWarning();
        host_.setSystemOptionBits(state_.PanelClock.optionBits());
    }
    state_.ActiveCommand = 0;
}

void LinkSession::onEventLogChunk(const ReplyFrame& r)
{
    TransferCursor& c = state_.Cursor;
    if (state_.ActiveCommand != 'F' || !c.accepts('F', r.address, r.n) || r.n > r.carried
        || c.dataOffset + r.n > state_.EventLog.size())
        return;
    std::memcpy(state_.EventLog.data() + c.dataOffset, r.data, r.n);
    c.address = static_cast<std::uint16_t>(c.address + r.n);
    c.done = static_cast<std::uint16_t>(c.done + r.n);
    c.dataOffset += r.n;
    if (c.total != 0)
        host_.setProgress(c.done * 100 / c.total);
    if (c.done >= c.total) {
        c.clear();
        state_.ActiveCommand = 0;
        trace_.write(QStringLiteral("Transfer Events Complete"));
        host_.eventLogRetrieved();
    }
}

void LinkSession::onImageReply(const ReplyFrame& r)
{
    TransferCursor& c = state_.Cursor;
    if (!imageTransfer_ || state_.ActiveCommand != r.letter || !c.accepts(r.letter, r.address, r.n))
        return;
    if (r.letter == 'E' && r.n > r.carried)
        return;
    if (imageTransfer_->reply(r.letter, r, c)) {
        c.clear();
        state_.ActiveCommand = 0;
    }
}

void LinkSession::onForceCrc(const ReplyFrame& r)
{
    // Only the reply to the closing 's' of a write (which is still the active
    // 'e' when the write queued it) or to an 's' queued on its own.
    if (!state_.ForceCrcOutstanding || (state_.ActiveCommand != 'e' && state_.ActiveCommand != 's'))
        return;
    PanelIdentity& id = state_.Identity;
    if (isKnownDataVersion(id.dataVersion)) {
        if (r.carried < 2 * PanelIdentity::ChecksumCount)
            return;
        for (std::size_t k = 0; k < PanelIdentity::ChecksumCount; ++k)
            id.blockCrc[k] = le16(r.data + 2 * k);
    }
    state_.ForceCrcOutstanding = false;
    state_.Cursor.clear();
    host_.applyUserRights();
    state_.ActiveCommand = 0;
}

// A polling reply queues its follow-up only when nothing else waits and
// nothing other than its own request is in flight, so an operator's request
// (an override above all) is never overwritten by the polling.
void LinkSession::queueFollowUp(char reply, char next)
{
    if (state_.PendingCommand != 0)
        return;
    if (state_.ActiveCommand != 0 && state_.ActiveCommand != reply)
        return;
    state_.PendingCommand = next;
    state_.ActiveCommand = 0;
}

void LinkSession::onOverrideReply()
{
    // Whatever happened to the queue since, the panel has done what was sent.
    if (sentOverride_) {
        const QStringList lines = std::move(sentOverride_->logLines);
        sentOverride_.reset();
        if (!lines.isEmpty())
            host_.overrideConfirmed(lines);
    }
    // A late or repeated reply must not disturb what is queued now (a quit).
    if (state_.ActiveCommand != 'p')
        return;
    state_.ActiveCommand = 0;
    const int mode = state_.RealTimeMode;
    if (mode == 1)
        host_.resetOverrides();
    else if (mode == 2)
        host_.resetOverridesInputs();
    if (state_.PendingCommand != 0)
        return; // another override waits; it is followed up in its turn
    const char next = afterOverride_ ? *afterOverride_ : mode == 1 ? 'M' : mode == 2 ? 'Y' : 0;
    afterOverride_.reset();
    state_.PendingCommand = next;
}

void LinkSession::onPoll()
{
    if (state_.InSession)
        return;
    if (++state_.IdleReplyCount >= StrayPollLimit) {
        state_.IdleReplyCount = 0;
        endComms();
    }
}

// ---- transmitting ----------------------------------------------------------

void LinkSession::service()
{
    while (const auto t = timers_.takeExpired())
        onTrigger(*t);
}

void LinkSession::onTrigger(LinkTrigger trigger)
{
    if (trigger == LinkTrigger::Safe) {
        endComms();
        return;
    }
    if (trigger == LinkTrigger::Busy) {
        if (!state_.InSession) {
            endComms();
            return;
        }
        timers_.arm(LinkTrigger::Safe, ticks::QuitGrace);
        state_.ActiveCommand = 0;
        state_.PendingCommand = 'q';
    }

    if (state_.ActiveCommand == 0)
        chooseNextRequest();
    if (state_.ActiveCommand != 0)
        timers_.arm(LinkTrigger::Busy, state_.SiteCodeAccepted ? ticks::IdleAccepted : ticks::IdleNotAccepted);
    buildRequest();
    send();
    if (!state_.SessionEnded)
        armAfterRequest(frame_.command());
    else if (isModem())
        host_.startModemHangup();
}

void LinkSession::chooseNextRequest()
{
    TransferCursor& c = state_.Cursor;
    c.clear();
    if (state_.InSession) {
        char next = state_.PendingCommand;
        state_.PendingCommand = 0;
        if (next == 'E' || next == 'e') {
            if (!imageTransfer_ || !imageTransfer_->prepare(next, c)) {
                c.clear();
                next = 0;
            } else {
                c.kind = next;
            }
        } else if (next == 'F') {
            c.kind = 'F';
            c.address = state_.Identity.eventLogStart;
            c.total = static_cast<std::uint16_t>(EventLogSize);
        }
        if (next == 'p') {
            // The block goes out as the view built it; it is confirmed by its reply.
            if (queuedOverride_)
                state_.OverrideBlock = queuedOverride_->block;
            sentOverride_ = queuedOverride_ ? std::move(*queuedOverride_) : live::OverrideRequest{state_.OverrideBlock, {}};
            queuedOverride_.reset();
        }
        state_.ActiveCommand = next;
        state_.ForceCrcOutstanding = false;
    } else if (state_.CallbackRequested) {
        state_.ActiveCommand = 'C';
    } else {
        state_.PendingCommand = 'V';
        state_.ActiveCommand = 'V';
    }
    c.done = 0;
    host_.setProgress(0);
}

void LinkSession::buildRequest()
{
    TransferCursor& c = state_.Cursor;
    const char a = state_.ActiveCommand;
    switch (a) {
    case 0:
        frame_.set('N', 0, 0);
        break;
    case 'V':
    case 'R':
    case 'f':
    case 'M':
    case 'Y':
    case 'X':
    case 'L':
    case 'q':
        frame_.set(a, 0, 0);
        break;
    case 'C': {
        const std::uint8_t t = 'T';
        frame_.set('C', 0, 0, &t, 1);
        break;
    }
    case 'K':
        frame_.set('K', 0, 1, &state_.SelectedKeypad, 1);
        break;
    case 'p':
        frame_.set('p', 0, static_cast<std::uint8_t>(state_.OverrideBlock.size()), state_.OverrideBlock.data(),
                   state_.OverrideBlock.size());
        break;
    case 'r':
        state_.PanelClock = makeSetClockRecord(host_.currentDateTime(), state_.Identity.dataVersion,
                                               state_.PanelClock, host_.dlsFields(), host_.systemOptionBits());
        frame_.set('r', 0, ClockRecord::Size, state_.PanelClock.bytes.data(), ClockRecord::Size);
        break;
    case 's':
        buildForceCrcRequest();
        break;
    case 'F':
        if (c.kind == 'F' && c.done < c.total) {
            c.asked = static_cast<std::uint8_t>(std::min<int>(c.total - c.done, MaxReadChunk));
            frame_.set('F', c.address, c.asked);
        } else {
            c.clear();
            state_.ActiveCommand = 0;
            frame_.set('N', 0, 0);
        }
        break;
    case 'E':
    case 'e':
        if (imageTransfer_ && c.kind == a) {
            switch (imageTransfer_->transmit(a, c, frame_)) {
            case ImageTransfer::Step::Chunk:
                break;
            case ImageTransfer::Step::CompletedPoll:
                c.clear();
                state_.ActiveCommand = 0;
                frame_.set('N', 0, 0);
                break;
            case ImageTransfer::Step::CompletedForceCrc:
                buildForceCrcRequest();
                break;
            }
        } else {
            c.clear();
            state_.ActiveCommand = 0;
            frame_.set('N', 0, 0);
        }
        break;
    default:
        break; // no layout: the previous frame goes out again
    }
}

void LinkSession::buildForceCrcRequest()
{
    const auto& code = state_.Identity.Sec_Code;
    frame_.set('s', 0, static_cast<std::uint8_t>(code.size()), code.data(), code.size());
    state_.ForceCrcOutstanding = true;
    trace_.write(QStringLiteral("Force CRC Generation on Panel"));
}

void LinkSession::send()
{
    const std::size_t n = frame_.finish();
    port_.write(QByteArray(reinterpret_cast<const char*>(frame_.bytes()), static_cast<qsizetype>(n)));
}

void LinkSession::armAfterRequest(char sent)
{
    if (isDirect()) {
        timers_.arm(LinkTrigger::Xmt, ticks::RequestDirect);
    } else if (isModem()) {
        const platform::Ticks t = (sent == 'E' || sent == 'F') ? ticks::RequestModemTransfer
            : sent == 'N'                                      ? ticks::RequestModemPoll
                                                               : ticks::RequestModemOther;
        timers_.arm(LinkTrigger::Xmt, t);
    }
}

// ---- commands and the end of a session -------------------------------------

void LinkSession::beginDirectSession()
{
    state_.InSession = false;
    state_.SessionEnded = false;
    state_.ImageExchanged = false;
    state_.PendingCommand = 'V';
    timers_.arm(LinkTrigger::Xmt, ticks::StartDelay);
}

namespace {
// The image read or write, or the event-log read, that the request in flight
// or the one queued belongs to.
char unfinishedTransfer(const LinkState& s)
{
    if (s.ActiveCommand == 'E' || s.ActiveCommand == 'e' || s.ActiveCommand == 's' || s.ActiveCommand == 'F')
        return s.ActiveCommand;
    if (s.PendingCommand == 'E' || s.PendingCommand == 'e' || s.PendingCommand == 'F')
        return s.PendingCommand;
    return 0;
}
} // namespace

void LinkSession::requestStop()
{
    timers_.arm(LinkTrigger::Busy, ticks::StopBusy);
    if (state_.InSession) {
        // The quit displaces a read or write of the image, or a read of the
        // event log: the operator learns of it when the session has ended, in
        // the one report that end makes.
        if (const char given = unfinishedTransfer(state_))
            stoppedTransfer_ = given;
        timers_.arm(LinkTrigger::Safe, ticks::QuitGrace);
        state_.PendingCommand = 'q';
        state_.ActiveCommand = 0;
    } else {
        endComms();
    }
}

namespace {
bool isLivePoll(char letter)
{
    return letter == 0 || letter == 'M' || letter == 'Y' || letter == 'X' || letter == 'L' || letter == 'K';
}
} // namespace

bool LinkSession::overrideWaiting() const
{
    return state_.PendingCommand == 'p' || state_.ActiveCommand == 'p';
}

void LinkSession::setPanelRequest(char letter)
{
    if (overrideWaiting() && isLivePoll(letter)) {
        afterOverride_ = letter;
        return;
    }
    if (letter != 'p') {
        queuedOverride_.reset();
        afterOverride_.reset();
    }
    state_.PendingCommand = letter;
    state_.ActiveCommand = 0;
}

void LinkSession::queueOverride(live::OverrideRequest request)
{
    queuedOverride_ = std::move(request);
    state_.PendingCommand = 'p';
    // An override in flight is answered first; a poll in flight gives way.
    if (state_.ActiveCommand != 'p')
        state_.ActiveCommand = 0;
}

void LinkSession::closeSession()
{
    state_.SessionEnded = true;
    if (state_.connectionType != ConnectionType::None)
        timers_.disarm(LinkTrigger::Xmt);
    state_.ImageExchanged = false;
    state_.PendingCommand = 0;
    // A reply still on its way must find no transfer to complete.
    state_.Cursor.clear();
    state_.ForceCrcOutstanding = false;
    queuedOverride_.reset();
    sentOverride_.reset();
    afterOverride_.reset();
    host_.applyUserRights();
    host_.closeSessionControls();
}

void LinkSession::endComms()
{
    // Stop and the quit clear the request in flight before they end the
    // session; one still in flight here was cut off.
    const char a = state_.ActiveCommand;
    char cutOff = (a == 'E' || a == 'e' || a == 's' || a == 'F') ? a : 0;
    TransferCutOff by = TransferCutOff::SessionEnd;
    if (const char stopped = std::exchange(stoppedTransfer_, 0); stopped && !cutOff) {
        cutOff = stopped;
        by = TransferCutOff::Stop;
    }
    state_.ActiveCommand = 0;
    closeSession();
    if (isModem()) {
        host_.modemSessionEnded();
        host_.startModemHangup();
    } else {
        if (isDirect())
            host_.directSessionEnded();
        timers_.disarmAll();
        host_.offlineControls();
        // However the session ended (Stop, silence, the idle quit), no panel
        // function stays enabled without a panel.
        if (isDirect())
            host_.disableSessionButtons();
    }
    if (cutOff)
        host_.transferNotCompleted(cutOff, by);
}

} // namespace panellink
