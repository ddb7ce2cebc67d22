#pragma once
#include "platform/TickClock.h"

#include <QElapsedTimer>

#include <functional>

namespace platform {

// Ticks of 1/18.2 s counted from construction on the monotonic clock, their
// start moved on by each late beginTickNow().
class SteadyTickClock : public TickClock {
public:
    // Nanoseconds since some start; the monotonic clock unless a test gives its own.
    using Nanoseconds = std::function<std::int64_t()>;
    explicit SteadyTickClock(Nanoseconds elapsed = {}) : elapsed_(std::move(elapsed))
    {
        if (!elapsed_) {
            timer_.start();
            elapsed_ = [this] { return timer_.nsecsElapsed(); };
        }
    }
    SteadyTickClock(const SteadyTickClock&) = delete;
    SteadyTickClock& operator=(const SteadyTickClock&) = delete;

    Ticks now() const override { return tickAt(counted()); }
    int msecsUntil(Ticks t) const override
    {
        const std::int64_t leftNs = startOf(t) - counted();
        return leftNs > 0 ? static_cast<int>(leftNs / 1'000'000) + 1 : 0; // rounded up: never early
    }
    void beginTickNow() override { late_ += counted() - startOf(now()); }

private:
    // 18.2 ticks a second: 182 in 10^10 ns, counted in whole numbers so that
    // a tick's start falls in that tick.
    static constexpr std::int64_t TicksPerUnit = 182;
    static constexpr std::int64_t NsPerUnit = 10'000'000'000;
    static Ticks tickAt(std::int64_t ns) { return ns * TicksPerUnit / NsPerUnit; }
    static std::int64_t startOf(Ticks t) { return (t * NsPerUnit + TicksPerUnit - 1) / TicksPerUnit; }
    // The time the ticks count: what has passed less what late starts took.
    std::int64_t counted() const { return elapsed_() - late_; }

    QElapsedTimer timer_;
    Nanoseconds elapsed_;
    std::int64_t late_ = 0;
};

} // namespace platform
