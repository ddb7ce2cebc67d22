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
    // An arming that leaves the first deadline where it was (a trigger armed
    // for later than another) leaves the wake-up set for it as it is.
    if (timer_.isActive() && due_ == *due)
        return;
    due_ = *due;
    timer_.start(clock_.msecsUntilPrecise(*due));
}

} // namespace panellink
