#include "platform/WaitUntil.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace platform {

namespace {
std::function<void()> g_step;
}

void waitUntil(const std::function<bool()>& condition)
{
    while (!condition()) {
        if (g_step) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (!condition())
                g_step();
        } else {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
    }
}

void dispatchPending()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

ScopedWaitStep::ScopedWaitStep(std::function<void()> step) : previous_(std::move(g_step))
{
    g_step = std::move(step);
}

ScopedWaitStep::~ScopedWaitStep()
{
    g_step = std::move(previous_);
}

} // namespace platform
