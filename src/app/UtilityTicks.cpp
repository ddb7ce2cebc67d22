// The link's tick machines that live on the message-table window. Until the
// modem session is in place they only serve the shell's own countdown.
#include "app/Utility.h"

bool TUtility::CommsTick()
{
    return true;
}

void TUtility::ModemInitTick()
{
    // Idle state: count down the first-run language wait.
    if (LanguageSetupCountdown > 0)
        --LanguageSetupCountdown;
}
