#pragma once
#include <cstdint>
#include <functional>

namespace platform {

// Link time is counted in ticks of 1/18.2 s.
constexpr double TicksPerSecond = 18.2;
constexpr int TickMilliseconds = 55; // 1000 / 18.2, rounded

using Ticks = std::int64_t;

// Time within a tick, for a wait timed from the moment something happened
// rather than from the tick it happened in: billionths of a tick, finer
// than a nanosecond (about 0.055 ns).
using Nanoticks = std::int64_t;
constexpr Nanoticks NanoticksPerTick = 1'000'000'000;

// The source of ticks for the link's timers. The program drives it from a Qt
// timer; tests step a VirtualClock so no test sleeps.
class TickClock {
public:
    virtual ~TickClock() = default;
    virtual Ticks now() const = 0;
    // The present in nanoticks, on the count the ticks are made of: tick t
    // begins at t * NanoticksPerTick.
    virtual Nanoticks preciseNow() const { return now() * NanoticksPerTick; }
    // Milliseconds of real time until now() reaches t (0 when it has).
    virtual int msecsUntil(Ticks t) const
    {
        const Ticks left = t - now();
        return left > 0 ? static_cast<int>(left * TickMilliseconds) : 0;
    }
    // Milliseconds of real time until preciseNow() reaches m (0 when it has), rounded up.
    virtual int msecsUntilPrecise(Nanoticks m) const
    {
        const Nanoticks left = m - preciseNow();
        return left > 0 ? static_cast<int>((left * TickMilliseconds + NanoticksPerTick - 1) / NanoticksPerTick) : 0;
    }
    // The link runs for a trigger that fell due: the tick it runs in begins
    // now. A wake-up that came late then stretches that one tick instead of
    // shortening what the link does in it (a request and its reply within a
    // tick of the request going out). now() stays as it is, and no tick
    // gets shorter, so no count runs out sooner than its ticks.
    virtual void beginTickNow() {}
};

// A clock that moves only when told, from 0 on.
class VirtualClock : public TickClock {
public:
    Ticks now() const override { return at_ / NanoticksPerTick; }
    Nanoticks preciseNow() const override { return at_; }
    // Whole ticks on: the place within the tick stays.
    void advance(Ticks n) { at_ += n * NanoticksPerTick; }
    // To the start of tick t.
    void set(Ticks t) { at_ = t * NanoticksPerTick; }
    // On by a part of a tick, or by any span in nanoticks.
    void advancePrecise(Nanoticks m) { at_ += m; }

private:
    Nanoticks at_ = 0;
};

} // namespace platform
