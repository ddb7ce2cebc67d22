#pragma once
// A Hayes modem with a simulated panel at the far end of its line, as the
// tool's serial port sees it: AT commands and responses in command mode, a
// dial that connects to the panel (which speaks first), incoming calls for
// wait-for-call and call-back, a fax-defeat first call, carrier loss.
#include "SimulatedPanel.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <vector>

namespace panelsim {

class SimulatedModem {
public:
    enum class DialOutcome { Connect, Busy, NoAnswer, NoDialTone };

    explicit SimulatedModem(SimulatedPanel& panel) : panel_(panel) {}

    // Bytes from the tool at `now`, and what the tool receives by `now`.
    void receive(const QByteArray& bytes, Ticks now);
    QByteArray takeDue(Ticks now);
    bool carrier() const { return online_; }

    // Knobs.
    void setDialOutcome(DialOutcome o) { outcome_ = o; }
    // The first dial is let ring unanswered (a fax machine's line sharer
    // answers only a second call that follows soon after).
    void setFaxDefeat(bool on) { faxDefeat_ = on; }
    void setEcho(bool on) { echo_ = on; }
    void setConnectDelay(Ticks t) { connectDelay_ = t; }
    void setRingInterval(Ticks t) { ringInterval_ = t; }
    // After answering the call-back request the panel hangs up and calls
    // back after this delay.
    void setCallbackDelay(Ticks t) { callbackDelay_ = t; }
    void callIn(Ticks now);
    void dropCarrier(Ticks now);
    // Ignores every command (a modem that is switched off).
    void setDead(bool dead) { dead_ = dead; }

    // What happened.
    const std::vector<QByteArray>& commands() const { return commands_; }
    const std::vector<QString>& dialled() const { return dialled_; }
    int answers() const { return answers_; }
    int hangups() const { return hangups_; }
    bool ringing() const { return ringing_; }

private:
    void command(const QByteArray& line, Ticks now);
    void dial(const QString& number, Ticks now);
    void answer(Ticks now);
    void connect(Ticks now);
    void hangUp();
    void say(const QByteArray& response, Ticks at);
    void watchPanel(Ticks now);

    SimulatedPanel& panel_;
    DialOutcome outcome_ = DialOutcome::Connect;
    bool faxDefeat_ = false;
    bool faxCallMade_ = false;
    bool echo_ = true;
    bool dead_ = false;
    Ticks connectDelay_ = 36;
    Ticks ringInterval_ = 36;
    Ticks callbackDelay_ = 0;

    bool online_ = false;
    bool onlineCommand_ = false; // escaped with "+++" while the call stays up
    bool dialling_ = false;
    bool ringing_ = false;
    int ringsLeft_ = 0;
    Ticks nextRing_ = 0;
    Ticks connectAt_ = -1;
    Ticks callBackAt_ = -1;
    Ticks hangUpAt_ = -1;
    std::size_t requestsSeen_ = 0;
    QByteArray line_;
    QByteArray escape_;

    struct Out {
        Ticks due;
        QByteArray bytes;
    };
    std::deque<Out> out_;
    std::vector<QByteArray> commands_;
    std::vector<QString> dialled_;
    int answers_ = 0;
    int hangups_ = 0;
};

} // namespace panelsim
