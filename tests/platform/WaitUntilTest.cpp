// Waits on a real event loop with nothing else to wake them: a wait for
// time wakes itself, and the end of the program ends every wait.
#include "platform/SteadyTickClock.h"
#include "platform/WaitUntil.h"
#include "support/RealTimeWait.h"

#include <QTimer>
#include <gtest/gtest.h>

TEST(WaitUntil, AWaitForTimeEndsOnTimeWithNoOtherEvent)
{
    platform::SteadyTickClock clock;
    QTimer guard; // ends a wait that stalls
    guard.setSingleShot(true);
    guard.start(EventuallyMs);
    const platform::Ticks deadline = clock.now() + 4;
    platform::waitUntilTick(clock, deadline);
    EXPECT_TRUE(guard.isActive()) << "the wait slept until another event came";
    EXPECT_GE(clock.now(), deadline);
}

TEST(WaitUntil, TheEndOfTheProgramEndsTheWaitsUnderItAndTheOnesToCome)
{
    QTimer guard;
    guard.setSingleShot(true);
    guard.start(EventuallyMs);
    // The handler that ends the program runs inside a wait that nothing else ends.
    QTimer::singleShot(0, [] { platform::endAllWaits(); });
    platform::waitUntil([&] { return !guard.isActive(); });
    EXPECT_TRUE(guard.isActive());
    platform::waitUntil([] { return false; });
    platform::resumeWaits();
    EXPECT_FALSE(platform::waitsEnded());
}
