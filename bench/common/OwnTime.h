#pragma once
// The time the calling thread takes for something, less the time it spent
// ready to run and waiting for a processor. On a busy machine that wait is
// the other processes', and it lands on whatever is timed at the moment: the
// kernel counts it for each thread (the second figure of
// /proc/thread-self/schedstat), and taking it out leaves the thread's own
// time on a processor and its waits for the disk, the lock or the timer it
// sleeps on, which are the program's. Where the kernel does not tell it, the
// time is the clock's.
#include <QElapsedTimer>
#include <QFile>
#include <QList>

#include <algorithm>

namespace benchtime {

// The calling thread's wait for a processor so far, in nanoseconds; -1 when it cannot be had.
inline qint64 readyWaitNs()
{
    QFile f(QStringLiteral("/proc/thread-self/schedstat"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = f.readAll().simplified().split(' ');
    bool ok = false;
    const qint64 wait = fields.size() >= 2 ? fields[1].toLongLong(&ok) : -1;
    return ok ? wait : -1;
}

// Times the calling thread from start(): on the clock, and less its wait for a processor.
class OwnTimer {
public:
    void start()
    {
        wait_ = readyWaitNs();
        clock_.start();
    }
    qint64 clockNs() const { return clock_.nsecsElapsed(); }
    // The clock's time less the wait since start(); the clock's where the wait is not told.
    qint64 ownNs() const
    {
        const qint64 clock = clock_.nsecsElapsed();
        const qint64 wait = readyWaitNs();
        if (wait_ < 0 || wait < 0)
            return clock;
        return clock - std::clamp<qint64>(wait - wait_, 0, clock);
    }
    // Whether the wait for a processor is known here, so that ownNs() leaves it out.
    static bool waitKnown() { return readyWaitNs() >= 0; }

private:
    QElapsedTimer clock_;
    qint64 wait_ = -1;
};

} // namespace benchtime
