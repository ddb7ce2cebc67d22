#include "link/TriggerWakeup.h"

namespace panellink {

TriggerWakeup::TriggerWakeup(LinkTimers& timers, const platform::TickClock& clock, std::function<bool()> running)
    : timers_(timers), clock_(clock), running_(std::move(running))
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    timers_.setArmedListener([this] { schedule(); });
}

void TriggerWakeup::schedule()
{
    const std::optional<platform::Nanoticks> due = timers_.nextDeadline();
    if (!due || !running_()) {
        timer_.stop();
        return;
    }
    // Every received frame byte arms the triggers again, those of one read
    // for the same moment: a wake-up already set for it stays as it is.
    if (timer_.isActive() && due_ == *due)
        return;
    due_ = *due;
    timer_.start(clock_.msecsUntilPrecise(*due));
}

} // namespace panellink
