#include "platform/DemandTimer.h"

#include <QAbstractEventDispatcher>

#include <utility>

namespace platform {

DemandTimer::DemandTimer(int intervalMs, std::function<bool()> pending, QObject* parent)
    : QObject(parent), pending_(std::move(pending))
{
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &DemandTimer::tick);
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance(thread()))
        connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, &DemandTimer::poll);
}

void DemandTimer::start()
{
    enabled_ = true;
    poll();
}

void DemandTimer::stop()
{
    enabled_ = false;
    timer_.stop();
}

void DemandTimer::poll()
{
    const bool work = enabled_ && pending_();
    if (work && !timer_.isActive())
        timer_.start(); // a running one keeps its phase
    else if (!work && timer_.isActive())
        timer_.stop();
}

void DemandTimer::tick()
{
    // One tick waits in the queue at a time: a handler busy for longer than
    // the interval does not come back to a pile of them.
    if (std::exchange(queued_, true))
        return;
    QMetaObject::invokeMethod(this, &DemandTimer::deliver, Qt::QueuedConnection);
}

void DemandTimer::deliver()
{
    queued_ = false;
    if (!enabled_)
        return;
    emit timeout();
    poll();
}

} // namespace platform
