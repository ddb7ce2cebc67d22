#pragma once
// A Hayes-compatible modem on a serial port. It sits between the port and the
// link: while the modem is in command mode (configuring, dialling, waiting
// for a call) it reads the port itself and turns the modem's responses into
// events; once connected it hands the data through its data line, which the
// link uses as its port. On a direct link it stands aside: the data line
// reads the port itself and the modem hears nothing.
//
// Its events are delivered in order, each after the state it reports is in
// place: a handler that waits (dispatching window messages) may receive more
// bytes, which are taken into the state at once, and their events reach the
// program from inside that wait, as the port's own events do.
#include "link/CommSettings.h"
#include "link/modem/ModemStatus.h"
#include "platform/SerialLink.h"
#include "platform/TickClock.h"

#include <QObject>

#include <deque>
#include <functional>
#include <memory>

namespace panellink {

class ModemDataLine;

class HayesModem : public QObject {
    Q_OBJECT
public:
    enum class Mode { Idle, Dialling, WaitingForRings, Answering, Online };

    HayesModem(platform::SerialLink& port, const platform::TickClock& clock, QObject* parent = nullptr);
    ~HayesModem() override;

    // The port as the link sees it.
    platform::SerialLink& dataLine();
    // Off: a direct link, whose bytes the data line reads from the port
    // itself, untouched and unseen by the modem.
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }

    void setModemInfo(const ModemInfo& info) { info_ = info; }
    const ModemInfo& modemInfo() const { return info_; }
    void setCommandTimeout(platform::Ticks ticks) { commandTimeout_ = ticks; }
    platform::Ticks commandTimeout() const { return commandTimeout_; }
    void setDialTimeout(int seconds) { dialTimeoutSeconds_ = seconds; }
    int dialTimeout() const { return dialTimeoutSeconds_; }

    // Commands that await OK (or ERROR, or the command time-out).
    void configure();
    void initialize();
    bool commandPending() const { return commandPending_; }

    // Dials the number (refused, nothing sent, when it is not a dial string).
    bool dial(const QString& number);
    // Answers by itself after `rings` rings.
    void autoAnswer(int rings);
    // Ends a dial or the wait for a call.
    void cancel();
    // Sends the hang-up command; false when the port could not take it.
    bool hangUp();

    Mode mode() const { return mode_; }
    bool isOnline() const { return mode_ == Mode::Online; }

    // Time-outs, the once-a-second counts and the carrier line; the program
    // calls it on every tick of the link.
    void tick();

signals:
    // The modem started something that needs its tick (a command, a dial, a
    // wait for a call); the tick is wanted until mode() is Idle again.
    void working();
    // Every status, with its data (the seconds left, the CONNECT text).
    void status(int status, const QString& data);
    void modemOk();
    void modemError();
    void cmdTimedOut();
    void connected();
    void noCarrier();
    void dialTimedOut();
    void answerTimedOut();
    // One dial ended without a connection: busy, no carrier, no dial tone,
    // voice or error (the dial sequence decides whether to try again).
    void dialFailed(int status);

private:
    // Whether the modem reads the port (a modem link) or the data line does.
    void listen(bool on);
    void onPortBytes();
    void takeResponses(const QByteArray& bytes);
    void watchOnlineData(const QByteArray& bytes);
    void deliverData(const QByteArray& bytes);
    void handleLine(const QByteArray& line);
    void send(const QString& command);
    void startCommand(const QString& command);
    void loseCarrier();
    void post(std::function<void()> event);
    void deliver();
    void postStatus(ModemStatus s, const QString& data = {});
    int secondsLeft() const;

    platform::SerialLink& port_;
    const platform::TickClock& clock_;
    std::unique_ptr<ModemDataLine> line_;
    QMetaObject::Connection portBytes_;
    ModemInfo info_;
    bool enabled_ = false;
    Mode mode_ = Mode::Idle;
    platform::Ticks commandTimeout_ = 182;
    int dialTimeoutSeconds_ = 120;
    bool commandPending_ = false;
    platform::Ticks commandDeadline_ = 0;
    platform::Ticks countStart_ = 0;
    int lastCount_ = -1;
    int answerAfterRings_ = 1;
    int rings_ = 0;
    QByteArray lineBuffer_;
    QByteArray onlineTail_;
    std::deque<std::function<void()>> events_;
};

} // namespace panellink
