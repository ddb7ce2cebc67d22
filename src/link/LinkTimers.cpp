/*
 * Keeps the three link triggers as armed flags with deadlines in nanoticks on the shared tick
 * clock, and hands out whichever runs out first. Arming goes through setDeadline and then
 * tellArmed, which either notifies the listener at once or, while a Batch lives, saves one notice
 * for the last Batch to end.
 */
#include "link/LinkTimers.h"

#include <utility>

namespace panellink {

platform::Nanoticks LinkTimers::deadlineIn(platform::Ticks ticks) const
{
    // The deadline is the end of the tick that lies `ticks` ahead of the current tick count; with
    // now 10 and ticks 3 it is 13 * NanoticksPerTick.
    return (clock_.now() + ticks) * platform::NanoticksPerTick;
}

platform::Nanoticks LinkTimers::deadlineFrom(platform::Ticks ticks, platform::Nanoticks at)
{
    // With ticks 3 the trigger runs out exactly two tick periods after `at`.
    return at + (ticks - 1) * platform::NanoticksPerTick;
}

void LinkTimers::arm(LinkTrigger t, platform::Ticks ticks)
{
    setDeadline(t, deadlineIn(ticks));
    tellArmed();
}

void LinkTimers::armOnReceive(platform::Ticks safe, platform::Ticks xmt, platform::Nanoticks heard)
{
    setDeadline(LinkTrigger::Safe, deadlineIn(safe));
    setDeadline(LinkTrigger::Xmt, deadlineFrom(xmt, heard));
    tellArmed();
}

void LinkTimers::setDeadline(LinkTrigger t, platform::Nanoticks deadline)
{
    // Re-arming keeps the slot's handle; only addTriggers renews it.
    slot(t) = Slot{true, deadline, slot(t).handle};
}

void LinkTimers::tellArmed()
{
    if (batches_ > 0)
        armedInBatch_ = true;
    else if (armedListener_)
        armedListener_();
}

LinkTimers::Batch::~Batch()
{
    // Only the outermost Batch reports, and only once, however many arms happened inside it.
    if (--timers_.batches_ == 0 && std::exchange(timers_.armedInBatch_, false))
        timers_.tellArmed();
}

bool LinkTimers::anyArmed() const
{
    return nextDeadline().has_value();
}

std::optional<platform::Nanoticks> LinkTimers::nextDeadline() const
{
    std::optional<platform::Nanoticks> first;
    for (const auto& s : slots_)
        if (s.armed && (!first || s.deadline < *first))
            first = s.deadline;
    return first;
}

void LinkTimers::disarmAll()
{
    for (auto& s : slots_)
        s.armed = false;
}

void LinkTimers::addTriggers()
{
    for (auto& s : slots_) {
        s.armed = false;
        s.handle = ++lastHandle_;
    }
}

platform::Ticks LinkTimers::remaining(LinkTrigger t) const
{
    const Slot& s = slot(t);
    if (!s.armed)
        return 0;
    const platform::Nanoticks left = s.deadline - clock_.preciseNow();
    // Rounds up to whole ticks, so 1.5 periods left reports 2.
    return left > 0 ? (left + platform::NanoticksPerTick - 1) / platform::NanoticksPerTick : 0;
}

std::optional<LinkTrigger> LinkTimers::takeExpired()
{
    const platform::Nanoticks now = clock_.preciseNow();
    int best = -1;
    for (int i = 0; i < 3; ++i) {
        const Slot& s = slots_[i];
        // Of the due triggers, the earliest deadline wins; on equal deadlines the lower index (Xmt
        // before Safe before Busy) wins.
        if (s.armed && s.deadline <= now && (best < 0 || s.deadline < slots_[best].deadline))
            best = i;
    }
    if (best < 0)
        return std::nullopt;
    clock_.beginTickNow();
    slots_[best].armed = false;
    return static_cast<LinkTrigger>(best);
}

} // namespace panellink
