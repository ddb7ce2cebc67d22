// The link's triggers on the steady clock, its time stepped by hand: the
// gap after a reply does not depend on where in its tick the reply's last
// byte was read, and no count runs out sooner than its ticks.
#include "link/LinkSession.h"
#include "link/LinkTimers.h"
#include "platform/SteadyTickClock.h"

#include <gtest/gtest.h>

namespace {

using panellink::LinkTimers;
using panellink::LinkTrigger;

constexpr std::int64_t Ms = 1'000'000;
// The start of tick t, in nanoseconds, with no late start before it.
constexpr std::int64_t tickStart(std::int64_t t) { return (t * 10'000'000'000 + 181) / 182; }
// Four tick periods, rounded up to the nanosecond.
constexpr std::int64_t FourPeriods = tickStart(4);

struct SteppedClock {
    std::int64_t ns = 0;
    platform::SteadyTickClock clock{[this] { return ns; }};
};

} // namespace

TEST(LinkTimers, TheGapAfterAReplyIsFourTickPeriodsFromItsLastByteWhereverItFallsInItsTick)
{
    // A write exchange takes 52.3 ms of a 54.9 ms tick; the wake-up for the
    // request comes 0 or 3 ms late, and the reply's last byte is read at once,
    // late, or so late that it falls in the next tick.
    struct Case { std::int64_t lateNs, readNs; };
    const Case cases[] = {
        {0, 0}, {0, 1 * Ms}, {0, 30 * Ms}, {0, 52'300'000}, {3 * Ms, 52'300'000},
        {0, 57'300'000}, {0, tickStart(1) - 1}, {3 * Ms, tickStart(1) + 10 * Ms},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "late " << k.lateNs << " ns, read " << k.readNs << " ns after");
        SteppedClock c;
        LinkTimers timers(c.clock);
        timers.arm(LinkTrigger::Xmt, panellink::ticks::AfterReplyDirect);
        c.ns = tickStart(5) + k.lateNs;
        ASSERT_EQ(timers.takeExpired(), LinkTrigger::Xmt); // the request goes out
        c.ns += k.readNs;                                     // its reply's last byte is read
        timers.armOnReceive(panellink::ticks::Silence, panellink::ticks::AfterReplyDirect, c.clock.preciseNow());
        // The program is woken for it 220 ms on: four tick periods, rounded up.
        EXPECT_EQ(c.clock.msecsUntilPrecise(*timers.nextDeadline()), 220);
        const std::int64_t read = c.ns;
        c.ns = read + FourPeriods - 1;
        EXPECT_FALSE(timers.takeExpired()) << "never sooner than four tick periods";
        EXPECT_GT(c.clock.msecsUntilPrecise(*timers.nextDeadline()), 0);
        c.ns = read + FourPeriods;
        EXPECT_EQ(timers.takeExpired(), LinkTrigger::Xmt) << "and no later";
    }
}

TEST(LinkTimers, ALateStartStretchesOneTickAndShortensNone)
{
    SteppedClock c;
    LinkTimers timers(c.clock);
    timers.arm(LinkTrigger::Safe, 364);
    timers.arm(LinkTrigger::Xmt, 2);
    c.ns = tickStart(2) + 3 * Ms;
    ASSERT_EQ(timers.takeExpired(), LinkTrigger::Xmt);
    EXPECT_EQ(c.clock.now(), 2) << "the tick the link runs in stays the same";
    c.ns = tickStart(3) + 3 * Ms - 1;
    EXPECT_EQ(c.clock.now(), 2) << "that tick began when the link ran";
    c.ns += 1;
    EXPECT_EQ(c.clock.now(), 3);
    // The safety count runs out 364 tick periods after it was armed, and 3 ms later.
    c.ns = tickStart(364) + 3 * Ms - 1;
    EXPECT_FALSE(timers.takeExpired());
    c.ns += 1;
    EXPECT_EQ(timers.takeExpired(), LinkTrigger::Safe);
}

TEST(LinkTimers, NoTriggerDueMovesNoTick)
{
    SteppedClock c;
    LinkTimers timers(c.clock);
    timers.arm(LinkTrigger::Xmt, 5);
    c.ns = tickStart(4) + 10 * Ms;
    EXPECT_FALSE(timers.takeExpired());
    c.ns = tickStart(5);
    EXPECT_EQ(c.clock.now(), 5);
    EXPECT_EQ(timers.takeExpired(), LinkTrigger::Xmt);
}
