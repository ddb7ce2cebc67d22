#pragma once
#include "link/LinkTimers.h"

#include <QTimer>

#include <functional>

namespace panellink {

// Wakes whoever drives the link when its first armed trigger falls due: one
// single-shot precise timer, set again whenever a trigger is armed, so that
// nothing wakes the program while no trigger waits. The timer's timeout is
// the link's tick; after it, the driver runs the link and calls schedule().
class TriggerWakeup {
public:
    // `running`: whether the link may run now (its port is open).
    TriggerWakeup(LinkTimers& timers, const platform::TickClock& clock, std::function<bool()> running);
    TriggerWakeup(const TriggerWakeup&) = delete;
    TriggerWakeup& operator=(const TriggerWakeup&) = delete;

    // Sets the timer for the moment the first armed trigger runs out, or
    // stops it when none is armed or the link may not run.
    void schedule();
    QTimer& timer() { return timer_; }

private:
    LinkTimers& timers_;
    const platform::TickClock& clock_;
    std::function<bool()> running_;
    QTimer timer_;
    platform::Nanoticks due_ = 0; // the moment the timer is set for while it runs
};

} // namespace panellink
