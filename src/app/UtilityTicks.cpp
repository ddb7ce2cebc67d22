// The link's tick machines that live on the message-table window: the
// modem session's comms and modem ticks, and the shell's own countdown.
#include "app/SplashScreenPointer.h"
#include "app/Utility.h"

#include <QLabel>

bool TUtility::CommsTick()
{
    return ModemHost ? ModemTicks.commsTick(*ModemHost) : true;
}

void TUtility::ModemInitTick()
{
    if (ModemHost && ModemTicks.ModemState != panellink::ModemTicks::ModemIdle) {
        ModemTicks.modemTick(*ModemHost);
        return;
    }
    // Idle state: count down the first-run language wait.
    if (LanguageSetupCountdown > 0)
        --LanguageSetupCountdown;
    if (SplashScreen)
        if (auto* status = SplashScreen->findChild<QLabel*>("lblLoadState"))
            status->setText(status->text() + ".");
}

bool TUtility::ModemInitTickHasWork() const
{
    return (ModemHost && ModemTicks.ModemState != panellink::ModemTicks::ModemIdle) || LanguageSetupCountdown > 0 ||
           SplashScreen;
}

void TUtility::StopModemSession()
{
    if (ModemHost)
        ModemHost->stopModemSession();
}
