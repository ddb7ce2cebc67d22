#pragma once
// A window timer that ticks only while there is work for it. It is enabled
// and disabled like a plain timer (start, stop, isActive); while enabled it
// runs exactly when `pending` says there is work, so an idle program is not
// woken ten times a second for nothing. Whatever gives it work needs no call
// of its own: before the event loop waits, a sleeping timer looks again, so
// it starts in the same turn of the loop and its first tick comes one
// interval after the work appeared. A ticking one looks at each tick, before
// its handler runs (which it does only while there is work), and sleeps
// once nothing is left.
// A tick is handed to its handler from the event queue, not from inside the
// timer's own event: a handler that waits (a box, a dial) then holds up
// neither the next ticks nor the steps they serve, which Qt would otherwise
// not run again until that handler returned.
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace platform {

class DemandTimerLoop;

class DemandTimer : public QObject {
    Q_OBJECT
public:
    DemandTimer(int intervalMs, std::function<bool()> pending, QObject* parent = nullptr);
    ~DemandTimer() override;

    // Enabled: it ticks whenever there is work. Disabled: never.
    void start();
    void stop();
    bool isActive() const { return enabled_; }
    // Whether it is counting towards a tick now.
    bool isTicking() const { return timer_.isActive(); }
    int interval() const { return timer_.interval(); }

    // Starts or stops the ticking by whether there is work now.
    void poll();

signals:
    void timeout();

private:
    friend class DemandTimerLoop;
    // Before the loop waits: a sleeping timer starts when work has come.
    void wakeIfWorkCame();
    void tick();
    void deliver();

    std::function<bool()> pending_;
    QPointer<DemandTimerLoop> loop_;
    QTimer timer_;
    bool enabled_ = false;
    bool queued_ = false;
};

} // namespace platform
