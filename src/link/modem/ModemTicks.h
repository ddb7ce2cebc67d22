#pragma once
// The modem session's two small machines, stepped by the main window's
// timers: the comms tick (once a second: carrier watch, the call-back
// countdown, the return to idle after a hang-up) and the modem tick (every
// tenth of a second: the hang-up timeline and the fax-defeat pause). What
// they do to the windows and the port goes through a host.
#include <QByteArray>
#include <QString>

namespace panellink {

class ModemTickHost {
public:
    virtual ~ModemTickHost() = default;
    virtual QString message(int n) const = 0;
    virtual void setModemStatus(const QString& text) = 0; // status panel 2
    virtual bool modemLink() const = 0;
    virtual bool carrierPresent() const = 0;
    virtual void writePort(const QByteArray& bytes) = 0;
    virtual void setDtr(bool on) = 0;
    virtual QString hangupPrefix() const = 0;
    virtual bool callbackArmed() const = 0;

    // Comms tick, state 0 with the carrier low: the wait-for-call button by
    // right 1, no clock button, the panel labels hidden, the CD label shown.
    virtual void carrierLowControls() = 0;
    // The call-back delay ran out: press Wait for Call (by right 1) and wait.
    virtual void waitForCallBack() = 0;
    // Back to idle: Start, Callback and Stop by right 1, the link's buttons by rights.
    virtual void idleControls() = 0;
    virtual void enableStopButton() = 0;
    virtual void toggleCarrierLabel() = 0;
    virtual void showCarrierLabel() = 0;

    // Modem tick.
    virtual void stopModemSession() = 0;
    // Hang-up done: default cursor, the one-second timer on, Stop and
    // session flags cleared, the comms menu on, the fax-defeat label by its
    // menu item, DTR off.
    virtual void hangupFinished() = 0;
    virtual void startOneSecondTimer() = 0;
    // The fax-defeat pause is over: Start again (the redial).
    virtual void redial() = 0;
};

struct ModemTicks {
    // Comms tick states.
    enum { CarrierWatch = 0, CallbackCountdown = 1, AfterHangup = 2, BackToIdle = 3 };
    // Modem tick states.
    enum { ModemIdle = 0, HangupPrefix = 1, HangupCommand = 2, HangupSettle = 3, FaxDefeatPause = 4 };

    int CommsState = CarrierWatch;
    int CommsStepCountdown = 0;
    int CallbackSeconds = 0;
    int StopButtonCountdown = 0;
    int ModemState = ModemIdle;
    int ModemStepCountdown = 0;
    int FaxDefeatCountdown = 0;

    // True to keep the one-second timer running.
    bool commsTick(ModemTickHost& host);
    // Idle (state 0) does nothing here: the shell's countdown is the caller's.
    void modemTick(ModemTickHost& host);

    // What EndComms and the transmitter start: state 1 with 20 tenths.
    void startHangup();
    // The fax-defeat pause of ten seconds.
    void startFaxDefeatPause();
    // The panel accepted a call-back: count its delay once the hang-up is done.
    void armCallback(int delaySeconds);

private:
    bool commonTail(ModemTickHost& host);
};

} // namespace panellink
