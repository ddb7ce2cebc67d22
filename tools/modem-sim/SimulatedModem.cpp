#include "SimulatedModem.h"

#include <algorithm>

namespace panelsim {
namespace {
constexpr int RingsPerCall = 10;
} // namespace

void SimulatedModem::say(const QByteArray& response, Ticks at)
{
    out_.push_back({at, "\r\n" + response + "\r\n"});
}

void SimulatedModem::receive(const QByteArray& bytes, Ticks now)
{
    if (dead_)
        return;
    if (online_ && !onlineCommand_) {
        // The escape sequence takes the modem back to commands, the call up.
        escape_ = (escape_ + bytes).right(3);
        if (escape_ == "+++") {
            onlineCommand_ = true;
            escape_.clear();
            say("OK", now + 18);
            return;
        }
        panel_.receive(bytes, now);
        return;
    }
    if (dialling_) {
        // Any character abandons a dial.
        dialling_ = false;
        connectAt_ = -1;
        say("NO CARRIER", now + 1);
        return;
    }
    for (const char c : bytes) {
        if (c != '\r' && c != '\n') {
            line_ += c;
            continue;
        }
        if (c == '\r' && !line_.isEmpty()) {
            const QByteArray l = line_;
            line_.clear();
            if (echo_)
                out_.push_back({now, l + "\r"});
            command(l.trimmed().toUpper(), now);
        }
    }
}

void SimulatedModem::command(const QByteArray& line, Ticks now)
{
    // A modem looks for "AT"; whatever came before it on the line is dropped.
    const qsizetype at = line.indexOf("AT");
    if (at < 0) {
        commands_.push_back(line);
        return; // not a command
    }
    commands_.push_back(line.mid(at));
    const QByteArray body = line.mid(at + 2);
    if (body.startsWith('D')) {
        QByteArray number = body.mid(1);
        if (number.startsWith('T') || number.startsWith('P'))
            number = number.mid(1);
        if (number.isEmpty() && ringing_)
            answer(now);
        else
            dial(QString::fromLatin1(number), now);
    } else if (body.startsWith('A')) {
        if (ringing_)
            answer(now);
        else
            say("NO CARRIER", now + 1);
    } else if (body.startsWith('H')) {
        hangUp();
        say("OK", now + 1);
    } else {
        if (onlineCommand_ && body.startsWith('O'))
            onlineCommand_ = false;
        say("OK", now + 1);
    }
}

void SimulatedModem::dial(const QString& number, Ticks now)
{
    dialled_.push_back(number);
    if (faxDefeat_ && !faxCallMade_) {
        faxCallMade_ = true; // rings unanswered until the tool gives up
        dialling_ = true;
        return;
    }
    switch (outcome_) {
    case DialOutcome::Connect:
        dialling_ = true;
        connectAt_ = now + connectDelay_;
        break;
    case DialOutcome::Busy: say("BUSY", now + 18); break;
    case DialOutcome::NoDialTone: say("NO DIALTONE", now + 18); break;
    case DialOutcome::NoAnswer: dialling_ = true; break;
    }
}

void SimulatedModem::answer(Ticks now)
{
    ++answers_;
    ringing_ = false;
    dialling_ = true;
    connectAt_ = now + connectDelay_;
}

void SimulatedModem::connect(Ticks now)
{
    dialling_ = false;
    connectAt_ = -1;
    online_ = true;
    onlineCommand_ = false;
    escape_.clear();
    requestsSeen_ = panel_.requests().size();
    say("CONNECT 300", now);
    // On a modem line the panel speaks first: its frame starts the tool's transmitter.
    panel_.sendUnsolicited('N', 0, 0, QByteArray(), now + 9);
}

void SimulatedModem::hangUp()
{
    if (online_ || dialling_)
        ++hangups_;
    online_ = false;
    onlineCommand_ = false;
    dialling_ = false;
    connectAt_ = -1;
    // A caller's rings go on whatever this side does on hook.
}

void SimulatedModem::callIn(Ticks now)
{
    ringing_ = true;
    ringsLeft_ = RingsPerCall;
    nextRing_ = now;
}

void SimulatedModem::dropCarrier(Ticks now)
{
    if (!online_)
        return;
    hangUp();
    say("NO CARRIER", now);
}

void SimulatedModem::watchPanel(Ticks now)
{
    // The panel ends the call once it has answered a call-back request, and
    // calls back after its delay.
    const auto& requests = panel_.requests();
    for (; requestsSeen_ < requests.size(); ++requestsSeen_)
        if (requests[requestsSeen_].letter == 'C' && callbackDelay_ > 0)
            hangUpAt_ = now + 18;
}

QByteArray SimulatedModem::takeDue(Ticks now)
{
    if (connectAt_ >= 0 && now >= connectAt_)
        connect(connectAt_);
    if (online_)
        watchPanel(now);
    if (hangUpAt_ >= 0 && now >= hangUpAt_) {
        hangUpAt_ = -1;
        dropCarrier(now);
        callBackAt_ = now + callbackDelay_;
    }
    if (callBackAt_ >= 0 && now >= callBackAt_) {
        callBackAt_ = -1;
        callIn(now);
    }
    if (ringing_ && now >= nextRing_) {
        if (ringsLeft_-- > 0) {
            say("RING", now);
            nextRing_ = now + ringInterval_;
        } else {
            ringing_ = false;
        }
    }
    QByteArray bytes;
    // The panel's bytes reach the tool only while the call is up.
    const QByteArray fromPanel = panel_.takeDue(now);
    if (online_ && !onlineCommand_)
        bytes += fromPanel;
    std::stable_sort(out_.begin(), out_.end(), [](const Out& a, const Out& b) { return a.due < b.due; });
    while (!out_.empty() && out_.front().due <= now) {
        bytes += out_.front().bytes;
        out_.pop_front();
    }
    return bytes;
}

} // namespace panelsim
