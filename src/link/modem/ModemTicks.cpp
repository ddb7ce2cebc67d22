/*
 * Steps two countdown machines that share one struct. modemTick walks a hang-up through an opening
 * pause, the prefix, the session stop and a settle, then hands over to commsTick by setting
 * AfterHangup and starting the one-second timer. commsTick raises DTR and sends AT, then either
 * counts down a call-back delay or returns to idle; otherwise it watches the carrier. Every effect
 * on the windows or the port goes through the host, and commsTick's result tells the caller
 * whether to keep its timer running.
 */
#include "link/modem/ModemTicks.h"

#include "platform/MessageCodes.h"

namespace panellink {
namespace {
constexpr int MsgCallbackRequested = 200;
constexpr int StopButtonCycle = 10;
constexpr int SecondsAfterHangup = 4;
constexpr int SecondsBackToIdle = 5;
const QByteArray Attention = "AT\r";
} // namespace

void ModemTicks::startHangup()
{
    ModemState = HangupPrefix;
    // There are 20 ticks before the prefix is written, 50 before the session stops and 20 to
    // settle: in tenths of a second, that is 2, 5 and 2 seconds.
    ModemStepCountdown = 20;
}

void ModemTicks::startFaxDefeatPause()
{
    ModemState = FaxDefeatPause;
    // Counts in tenths, but the status shows whole seconds by integer division, so the first tick
    // (99) shows as 9.
    FaxDefeatCountdown = 100;
}

void ModemTicks::armCallback(int delaySeconds)
{
    // Only stores the delay; the countdown starts once the hang-up ends and AfterHangup finds
    // callbackArmed() true.
    CommsState = CarrierWatch;
    CallbackSeconds = delaySeconds;
}

bool ModemTicks::commonTail(ModemTickHost& host)
{
    // A zero count rearms the cycle, so from a fresh start the Stop button is enabled on the
    // eleventh call, and then once every eleven calls.
    if (StopButtonCountdown == 0)
        StopButtonCountdown = StopButtonCycle;
    else if (--StopButtonCountdown == 0)
        host.enableStopButton();
    if (host.modemLink() && host.carrierPresent())
        host.toggleCarrierLabel();
    return true;
}

bool ModemTicks::commsTick(ModemTickHost& host)
{
    switch (CommsState) {
    case CarrierWatch:
        if (!host.carrierPresent()) {
            host.carrierLowControls();
            return false;
        }
        return commonTail(host);
    case CallbackCountdown:
        if (CallbackSeconds == 0)
            return commonTail(host);
        --CallbackSeconds;
        host.setModemStatus(QString::number(CallbackSeconds) + QLatin1Char(' ') +
                            host.message(msgtext::SecondsRemaining));
        if (CallbackSeconds > 0)
            return true;
        // Falls back to watching the carrier before waiting for the call, and returns false so the
        // one-second timer stops.
        CommsState = CarrierWatch;
        if (host.callbackArmed())
            host.waitForCallBack();
        return false;
    case AfterHangup:
        if (CommsStepCountdown == 0)
            return commonTail(host);
        if (--CommsStepCountdown > 0)
            return true;
        host.setDtr(true);
        CommsStepCountdown = SecondsBackToIdle;
        host.writePort(Attention);
        if (host.callbackArmed()) {
            host.setModemStatus(host.message(MsgCallbackRequested));
            CommsState = CallbackCountdown;
        } else {
            CommsState = BackToIdle;
        }
        return true;
    case BackToIdle:
        // Runs five ticks after AfterHangup's reset: counts 5 to 2 return true and the fifth tick
        // finishes; a count already at zero finishes at once.
        if (CommsStepCountdown > 0 && --CommsStepCountdown > 0)
            return true;
        host.setModemStatus(QString());
        host.idleControls();
        CommsState = CarrierWatch;
        host.showCarrierLabel();
        return false;
    }
    return commonTail(host);
}

void ModemTicks::modemTick(ModemTickHost& host)
{
    switch (ModemState) {
    case ModemIdle:
        return;
    case HangupPrefix:
        if (ModemStepCountdown == 0) {
            ModemState = ModemIdle;
            return;
        }
        if (--ModemStepCountdown > 0)
            return;
        if (!host.hangupPrefix().isEmpty())
            host.writePort(host.hangupPrefix().toLatin1());
        ModemStepCountdown = 50;
        ModemState = HangupCommand;
        return;
    case HangupCommand:
        if (ModemStepCountdown > 0 && --ModemStepCountdown > 0)
            return;
        host.stopModemSession();
        ModemState = HangupSettle;
        ModemStepCountdown = 20;
        return;
    case HangupSettle:
        if (ModemStepCountdown > 0 && --ModemStepCountdown > 0)
            return;
        ModemState = ModemIdle;
        CommsStepCountdown = SecondsAfterHangup;
        CommsState = AfterHangup;
        host.hangupFinished();
        host.startOneSecondTimer();
        return;
    case FaxDefeatPause:
        if (FaxDefeatCountdown > 0)
            --FaxDefeatCountdown;
        host.setModemStatus(host.message(msgtext::DefeatingFax) + QLatin1Char(' ') +
                            QString::number(FaxDefeatCountdown / 10) + QLatin1Char(' ') +
                            host.message(msgtext::SecondsRemaining));
        if (FaxDefeatCountdown == 0) {
            ModemState = ModemIdle;
            host.setModemStatus(QString());
            host.redial();
        }
        return;
    }
}

} // namespace panellink
