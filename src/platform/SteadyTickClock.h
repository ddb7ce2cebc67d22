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
    Nanoticks preciseNow() const override { return nanotickAt(counted()); }
    int msecsUntil(Ticks t) const override { return msecsUntilPrecise(t * NanoticksPerTick); }
    int msecsUntilPrecise(Nanoticks m) const override
    {
        const std::int64_t leftNs = startOfNanotick(m) - counted();
        return leftNs > 0 ? static_cast<int>(leftNs / 1'000'000) + 1 : 0; // rounded up: never early
    }
    void beginTickNow() override { late_ += counted() - startOfNanotick(now() * NanoticksPerTick); }

private:
    // 18.2 ticks a second: 182 in 10^10 ns, or 182 nanoticks in 10 ns,
    // counted in whole numbers so that the start of a tick falls in that
    // tick. A nanotick is shorter than a nanosecond, so the nanotick of a
    // moment begins in the same nanosecond.
    static constexpr std::int64_t TicksPerUnit = 182;
    static constexpr std::int64_t NsPerUnit = 10'000'000'000;
    static constexpr std::int64_t NsPerNanotickUnit = NsPerUnit / NanoticksPerTick;
    static Ticks tickAt(std::int64_t ns) { return ns * TicksPerUnit / NsPerUnit; }
    static Nanoticks nanotickAt(std::int64_t ns) { return ns * TicksPerUnit / NsPerNanotickUnit; }
    static std::int64_t startOfNanotick(Nanoticks m)
    {
        return (m * NsPerNanotickUnit + TicksPerUnit - 1) / TicksPerUnit;
    }
    // The time the ticks count: what has passed less what late starts took.
    std::int64_t counted() const { return elapsed_() - late_; }

    QElapsedTimer timer_;
    Nanoseconds elapsed_;
    std::int64_t late_ = 0;
};

} // namespace platform
