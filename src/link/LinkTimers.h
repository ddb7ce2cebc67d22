#pragma once
#include "platform/TickClock.h"

#include <array>
#include <functional>
#include <optional>

namespace panellink {

enum class LinkTrigger { Xmt = 0, Safe = 1, Busy = 2 };

// The three one-shot timer triggers, counted on a tick clock. Arming again
// restarts the count; a trigger that runs out disarms itself.
class LinkTimers {
public:
    explicit LinkTimers(platform::TickClock& clock) : clock_(clock) {}

    void arm(LinkTrigger t, platform::Ticks ticks);
    void disarm(LinkTrigger t) { slot(t).armed = false; }
    void disarmAll();
    // The three triggers made again, inactive, as every opening of the port
    // does; each gets a new handle.
    void addTriggers();
    int handle(LinkTrigger t) const { return slot(t).handle; }
    bool armed(LinkTrigger t) const { return slot(t).armed; }
    bool anyArmed() const;
    // The tick at which the first armed trigger runs out, if any is armed.
    std::optional<platform::Ticks> nextDeadline() const;
    // Told each time a trigger is armed, so that whoever drives the ticks
    // need run only while one waits.
    void setArmedListener(std::function<void()> listener) { armedListener_ = std::move(listener); }
    // Ticks left before t runs out (0 when disarmed or due).
    platform::Ticks remaining(LinkTrigger t) const;

    // The trigger that ran out first, disarmed, or nothing when none is due.
    // The link runs for a trigger taken: the clock's tick begins then, so
    // that a late wake-up does not shorten the tick the request goes out in.
    std::optional<LinkTrigger> takeExpired();

private:
    struct Slot {
        bool armed = false;
        platform::Ticks deadline = 0;
        int handle = 0;
    };
    Slot& slot(LinkTrigger t) { return slots_[static_cast<int>(t)]; }
    const Slot& slot(LinkTrigger t) const { return slots_[static_cast<int>(t)]; }

    platform::TickClock& clock_;
    std::array<Slot, 3> slots_{};
    int lastHandle_ = 0;
    std::function<void()> armedListener_;
};

} // namespace panellink
