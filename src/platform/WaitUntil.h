#pragma once
#include <functional>

namespace platform {

// Every wait that keeps the program responsive is this loop: it dispatches
// window messages until the condition holds. Handlers (timers, port events,
// buttons) run inside it, so any of them may be entered while another waits.
void waitUntil(const std::function<bool()>& condition);

// Processes the messages that are pending now, once, without waiting.
void dispatchPending();

// Tests replace the passing of time inside waits: while a step is installed,
// each turn of waitUntil calls it (typically one timer tick) instead of
// sleeping until the next event arrives.
class ScopedWaitStep {
public:
    explicit ScopedWaitStep(std::function<void()> step);
    ~ScopedWaitStep();
    ScopedWaitStep(const ScopedWaitStep&) = delete;
    ScopedWaitStep& operator=(const ScopedWaitStep&) = delete;

private:
    std::function<void()> previous_;
};

} // namespace platform
