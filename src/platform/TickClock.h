#pragma once
#include <cstdint>
#include <functional>

namespace platform {

// Link time is counted in ticks of 1/18.2 s.
constexpr double TicksPerSecond = 18.2;
constexpr int TickMilliseconds = 55; // 1000 / 18.2, rounded

using Ticks = std::int64_t;

// The source of ticks for the link's timers. The program drives it from a Qt
// timer; tests step a VirtualClock so no test sleeps.
class TickClock {
public:
    virtual ~TickClock() = default;
    virtual Ticks now() const = 0;
    // Milliseconds of real time until now() reaches t (0 when it has).
    virtual int msecsUntil(Ticks t) const
    {
        const Ticks left = t - now();
        return left > 0 ? static_cast<int>(left * TickMilliseconds) : 0;
    }
    // The link runs for a trigger that fell due: the tick it runs in begins
    // now. A wake-up that came late then stretches that one tick instead of
    // shortening what the link does in it (a request and its reply within a
    // tick of the request going out). now() stays as it is, and no tick
    // gets shorter, so no count runs out sooner than its ticks.
    virtual void beginTickNow() {}
};

class VirtualClock : public TickClock {
public:
    Ticks now() const override { return now_; }
    void advance(Ticks n) { now_ += n; }
    void set(Ticks t) { now_ = t; }

private:
    Ticks now_ = 0;
};

} // namespace platform
