/*
 * Runs every responsive wait as one Qt event loop until its condition holds; a shared flag ends
 * all waits at once, and an installed test step replaces the blocking sleep.
 */
#include "platform/WaitUntil.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace platform {

namespace {
std::function<void()> g_step;
bool g_ended = false;
} // namespace

void waitUntil(const std::function<bool()>& condition)
{
    while (!g_ended && !condition()) {
        if (g_step) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            // Events just dispatched may have met the condition; a step then would move time past
            // it.
            if (!g_ended && !condition())
                g_step();
        } else {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
    }
}

void waitUntilTick(const TickClock& clock, Ticks deadline)
{
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    waitUntil([&] {
        if (clock.now() >= deadline)
            return true;
        // Rearmed each turn so the blocking loop wakes when the deadline's tick comes.
        wake.start(clock.msecsUntil(deadline));
        return false;
    });
}

void dispatchPending()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void endAllWaits()
{
    g_ended = true;
}

bool waitsEnded()
{
    return g_ended;
}

void resumeWaits()
{
    g_ended = false;
}

// Scopes nest: the destructor restores the step this one replaced.
for_tests::ScopedWaitStep::ScopedWaitStep(std::function<void()> step) : previous_(std::move(g_step))
{
    g_step = std::move(step);
}

for_tests::ScopedWaitStep::~ScopedWaitStep()
{
    g_step = std::move(previous_);
}

} // namespace platform
