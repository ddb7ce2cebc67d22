#pragma once
#include "platform/TickClock.h"

#include <QElapsedTimer>

namespace platform {

// Ticks of 1/18.2 s counted from construction on the monotonic clock.
class SteadyTickClock : public TickClock {
public:
    SteadyTickClock() { timer_.start(); }
    Ticks now() const override { return static_cast<Ticks>(timer_.nsecsElapsed() * TicksPerSecond / 1e9); }

private:
    QElapsedTimer timer_;
};

} // namespace platform
