// The main window's two timers: the one-second comms tick and the
// tenth-second tick that serves the shell's countdowns and notices. Each
// runs only while its ticks have work (see TimerHasWork, Timer1HasWork), so
// the program is not woken for nothing at rest: the one-second timer waits
// for an operator's login, the tenth-second one for a countdown or notice.
#include "main/MainForm.h"

#include "app/Utility.h"
#include "platform/MessageCodes.h"

#include <QTimer>

namespace {
constexpr int MsgDlsMismatch = 291; // "DLS values on Panel do not match PC"
} // namespace

void TMainForm::TimerTimer()
{
    if (!Utility || !Hooks.IsLoggedIn())
        return;
    Timer->stop();
    if (Utility->CommsTick())
        Timer->start();
}

void TMainForm::Timer1Timer()
{
    if (ExitCountdown > 0)
        --ExitCountdown;
    if (Utility && Hooks.IsLoggedIn())
        Utility->ModemInitTick();
    if (NoticePending) {
        // Cleared first, and the dialog queued, so the timer keeps ticking
        // while it is open and does not open it again.
        NoticePending = 0;
        QMetaObject::invokeMethod(this, [this] { Hooks.ShowNotice(); }, Qt::QueuedConnection);
    }
    if (DlsWarningCountdown > 0 && --DlsWarningCountdown == 0)
        QMetaObject::invokeMethod(
            this,
            [] {
                TUtility::ShowMessageBox(TUtility::GetMessageText(MsgDlsMismatch),
                                         TUtility::GetMessageText(msgbox::Caption::Warning), msgbox::Buttons::Ok);
            },
            Qt::QueuedConnection);
}

bool TMainForm::TimerHasWork() const
{
    return Utility && Hooks.IsLoggedIn();
}

bool TMainForm::Timer1HasWork() const
{
    // Each term is one step of Timer1Timer that would act.
    return ExitCountdown > 0 || (Utility && Hooks.IsLoggedIn() && Utility->ModemInitTickHasWork()) || NoticePending ||
           DlsWarningCountdown > 0;
}
