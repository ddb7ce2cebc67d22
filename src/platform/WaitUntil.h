#pragma once
#include "platform/TickClock.h"

#include <functional>

namespace platform {

// Every wait that keeps the program responsive is this loop: it dispatches
// window messages until the condition holds. Handlers (timers, port events,
// buttons) run inside it, so any of them may be entered while another waits.
// The loop sleeps until the next event: a condition that only time makes
// true needs something that wakes it (waitUntilTick does).
// Once the program is ending (endAllWaits) every wait returns at once.
void waitUntil(const std::function<bool()>& condition);

// Waits, dispatching, until clock reaches deadline. It wakes itself when the
// time comes, so it ends on time with no other event at all.
void waitUntilTick(const TickClock& clock, Ticks deadline);

// Processes the messages that are pending now, once, without waiting.
void dispatchPending();

// The program is ending: every wait, the running ones (which may lie under
// the handler that ends the program) and any to come, returns at once, so
// that the handlers under them unwind to the message loop that ends.
void endAllWaits();
bool waitsEnded();
// The windows of that program are gone: the next ones wait again.
void resumeWaits();

// Seams for tests; the program uses none of them.
namespace for_tests {

// Replaces the passing of time inside waits, so a test steps a virtual clock:
// while a step is installed, each turn of waitUntil calls it (typically one
// timer tick) instead of sleeping until the next event arrives.
class ScopedWaitStep {
public:
    explicit ScopedWaitStep(std::function<void()> step);
    ~ScopedWaitStep();
    ScopedWaitStep(const ScopedWaitStep&) = delete;
    ScopedWaitStep& operator=(const ScopedWaitStep&) = delete;

private:
    std::function<void()> previous_;
};

} // namespace for_tests

} // namespace platform
