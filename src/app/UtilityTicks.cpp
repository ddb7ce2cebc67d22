// The link's tick machines that live on the message-table window. Until the
// modem session is in place they only serve the shell's own countdown.
#include "app/SplashScreenPointer.h"
#include "app/Utility.h"

#include <QLabel>

bool TUtility::CommsTick()
{
    return true;
}

void TUtility::ModemInitTick()
{
    // Idle state: count down the first-run language wait.
    if (LanguageSetupCountdown > 0)
        --LanguageSetupCountdown;
    if (SplashScreen)
        if (auto* status = SplashScreen->findChild<QLabel*>("lblLoadState"))
            status->setText(status->text() + ".");
}
