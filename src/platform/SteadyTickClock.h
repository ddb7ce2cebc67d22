#pragma once
#include "platform/TickClock.h"

#include <QElapsedTimer>

namespace platform {

// Ticks of 1/18.2 s counted from construction on the monotonic clock.
class SteadyTickClock : public TickClock {
public:
    SteadyTickClock() { timer_.start(); }
    Ticks now() const override { return static_cast<Ticks>(timer_.nsecsElapsed() * TicksPerSecond / 1e9); }
    int msecsUntil(Ticks t) const override
    {
        const double leftNs = double(t) * 1e9 / TicksPerSecond - double(timer_.nsecsElapsed());
        return leftNs > 0 ? static_cast<int>(leftNs / 1e6) + 1 : 0; // rounded up: never early
    }

private:
    QElapsedTimer timer_;
};

} // namespace platform
