// The timer that ticks only while there is work for it, on a real event loop
// with a one-millisecond interval.
#include "platform/DemandTimer.h"
#include "platform/WaitUntil.h"
#include "support/RealTimeWait.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs the loop, letting it wait, until done or the generous bound has passed.
bool loopUntil(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    QTimer wake; // so that a wait that nothing else ends comes back to the check
    wake.start(10);
    platform::waitUntil([&] { return done() || t.elapsed() > EventuallyMs; });
    return done();
}

struct Work {
    int left = 0;
    int ticks = 0;
};

} // namespace

TEST(DemandTimer, TicksWhileThereIsWorkAndSleepsWhenItIsDone)
{
    Work w;
    platform::DemandTimer timer(1, [&] { return w.left > 0; });
    QObject::connect(&timer, &platform::DemandTimer::timeout, [&] {
        ++w.ticks;
        --w.left;
    });
    timer.start();
    EXPECT_TRUE(timer.isActive());
    EXPECT_FALSE(timer.isTicking()) << "nothing to do";

    // Work given without a word to the timer: the loop's wait wakes it.
    w.left = 3;
    ASSERT_TRUE(loopUntil([&] { return w.ticks == 3; }));
    EXPECT_FALSE(timer.isTicking()) << "asleep right after the last tick";
    bool later = false;
    QTimer::singleShot(20, [&] { later = true; });
    ASSERT_TRUE(loopUntil([&] { return later; }));
    EXPECT_EQ(w.ticks, 3);

    // Work given by a handler the loop runs.
    QTimer::singleShot(0, [&] { w.left = 1; });
    ASSERT_TRUE(loopUntil([&] { return w.ticks == 4; }));
    EXPECT_FALSE(timer.isTicking());

    // Work that went before its tick came: the handler does not run, and the timer sleeps.
    w.left = 1;
    timer.poll();
    ASSERT_TRUE(timer.isTicking());
    w.left = 0;
    later = false;
    QTimer::singleShot(20, [&] { later = true; });
    ASSERT_TRUE(loopUntil([&] { return later; }));
    EXPECT_EQ(w.ticks, 4);
    EXPECT_FALSE(timer.isTicking());
}

TEST(DemandTimer, DisabledItNeverTicksAndEnabledItLooksForWorkAtOnce)
{
    Work w;
    platform::DemandTimer timer(1, [&] { return w.left > 0; });
    QObject::connect(&timer, &platform::DemandTimer::timeout, [&] { ++w.ticks; });
    w.left = 1;
    bool later = false;
    QTimer::singleShot(20, [&] { later = true; });
    ASSERT_TRUE(loopUntil([&] { return later; }));
    EXPECT_EQ(w.ticks, 0) << "never enabled";
    timer.start();
    EXPECT_TRUE(timer.isTicking());
    timer.stop();
    EXPECT_FALSE(timer.isActive());
    EXPECT_FALSE(timer.isTicking());
    later = false;
    QTimer::singleShot(20, [&] { later = true; });
    ASSERT_TRUE(loopUntil([&] { return later; }));
    EXPECT_EQ(w.ticks, 0);
}

TEST(DemandTimer, AHandlerThatWaitsDoesNotHoldUpTheNextTicks)
{
    Work w;
    w.left = 3;
    platform::DemandTimer timer(1, [&] { return w.left > 0; });
    QObject::connect(&timer, &platform::DemandTimer::timeout, [&] {
        ++w.ticks;
        --w.left;
        // The first tick's handler waits (a box, a dial) for the ticks after it.
        if (w.ticks == 1) {
            EXPECT_TRUE(loopUntil([&] { return w.ticks == 3; })) << "the timer stalled under its own handler";
        }
    });
    timer.start();
    ASSERT_TRUE(loopUntil([&] { return w.ticks == 3; }));
}
