#include "platform/DemandTimer.h"

#include <QAbstractEventDispatcher>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

// The demand timers of one thread, looked at each time its event loop is
// about to wait. One connection to the loop serves them all: the loop waits
// after every event it handles, and each connection of its own would cost
// each timer a slot call every time.
class DemandTimerLoop : public QObject {
public:
    explicit DemandTimerLoop(QAbstractEventDispatcher* loop) : QObject(loop)
    {
        setObjectName(Name);
        connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, &DemandTimerLoop::aboutToWait);
    }
    // The one of the thread's loop, made with the first timer.
    static DemandTimerLoop* of(QThread* thread)
    {
        QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance(thread);
        if (!loop)
            return nullptr;
        if (auto* found = dynamic_cast<DemandTimerLoop*>(loop->findChild<QObject*>(Name, Qt::FindDirectChildrenOnly)))
            return found;
        return new DemandTimerLoop(loop);
    }
    void add(DemandTimer* t) { timers_.push_back(t); }
    void remove(DemandTimer* t) { timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end()); }

private:
    static constexpr QLatin1StringView Name{"DemandTimerLoop"};
    void aboutToWait()
    {
        // By index: a timer's look may make or end another timer.
        for (std::size_t i = 0; i < timers_.size(); ++i)
            timers_[i]->wakeIfWorkCame();
    }
    std::vector<DemandTimer*> timers_;
};

DemandTimer::DemandTimer(int intervalMs, std::function<bool()> pending, QObject* parent)
    : QObject(parent), pending_(std::move(pending)), loop_(DemandTimerLoop::of(thread()))
{
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &DemandTimer::tick);
    if (loop_)
        loop_->add(this);
}

DemandTimer::~DemandTimer()
{
    if (loop_)
        loop_->remove(this);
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

void DemandTimer::wakeIfWorkCame()
{
    // A ticking timer looks again at its tick, before its handler runs; only
    // a sleeping one can be late for work given since.
    if (enabled_ && !timer_.isActive())
        poll();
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
    // The work may have gone since the timer last looked: then it sleeps, and the handler does not run.
    if (pending_())
        emit timeout();
    poll();
}

} // namespace platform
