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
    // What received frame bytes do: `safe` counted from now (as arm), and the
    // transmit trigger's `xmt` ticks timed from the moment `heard` (a
    // preciseNow() of the clock) rather than from its tick: it runs out
    // exactly xmt - 1 tick periods after `heard`, the least the count ever
    // takes on a clock of whole ticks (armed at the very end of a tick), so
    // how late in its tick the byte was read changes nothing. One notice to
    // the listener for the two.
    void armOnReceive(platform::Ticks safe, platform::Ticks xmt, platform::Nanoticks heard);
    platform::Nanoticks preciseNow() const { return clock_.preciseNow(); }
    void disarm(LinkTrigger t) { slot(t).armed = false; }
    void disarmAll();
    // The three triggers made again, inactive, as every opening of the port
    // does; each gets a new handle.
    void addTriggers();
    int handle(LinkTrigger t) const { return slot(t).handle; }
    bool armed(LinkTrigger t) const { return slot(t).armed; }
    bool anyArmed() const;
    // When the first armed trigger runs out (a preciseNow()), if any is armed.
    std::optional<platform::Nanoticks> nextDeadline() const;
    // Told each time a trigger is armed, so that whoever drives the ticks
    // need run only while one waits.
    void setArmedListener(std::function<void()> listener) { armedListener_ = std::move(listener); }
    // While one lives, arming tells the listener nothing; once the last
    // ends, it tells it once if anything was armed meanwhile.
    class Batch {
    public:
        explicit Batch(LinkTimers& timers) : timers_(timers) { ++timers_.batches_; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        LinkTimers& timers_;
    };
    // Ticks left before t runs out (0 when disarmed or due).
    platform::Ticks remaining(LinkTrigger t) const;

    // The trigger that ran out first, disarmed, or nothing when none is due.
    // The link runs for a trigger taken: the clock's tick begins then, so
    // that a late wake-up does not shorten the tick the request goes out in.
    std::optional<LinkTrigger> takeExpired();

private:
    struct Slot {
        bool armed = false;
        platform::Nanoticks deadline = 0;
        int handle = 0;
    };
    platform::Nanoticks deadlineIn(platform::Ticks ticks) const;
    static platform::Nanoticks deadlineFrom(platform::Ticks ticks, platform::Nanoticks at);
    void setDeadline(LinkTrigger t, platform::Nanoticks deadline);
    void tellArmed();
    Slot& slot(LinkTrigger t) { return slots_[static_cast<int>(t)]; }
    const Slot& slot(LinkTrigger t) const { return slots_[static_cast<int>(t)]; }

    platform::TickClock& clock_;
    std::array<Slot, 3> slots_{};
    int lastHandle_ = 0;
    std::function<void()> armedListener_;
    int batches_ = 0;
    bool armedInBatch_ = false;
};

} // namespace panellink
