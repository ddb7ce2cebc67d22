// The link's triggers on the steady clock, its time stepped by hand: a
// wake-up that comes late does not cost the exchange after it a tick, and
// no count runs out sooner than its ticks.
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

struct SteppedClock {
    std::int64_t ns = 0;
    platform::SteadyTickClock clock{[this] { return ns; }};
};

} // namespace

TEST(LinkTimers, ALateWakeUpDoesNotCostTheExchangeAfterItATick)
{
    // A write exchange takes 52.3 ms of a 54.9 ms tick; the wake-up for the
    // request comes 0 to 5 ms late.
    for (const std::int64_t lateMs : {0, 1, 3, 5}) {
        SCOPED_TRACE(lateMs);
        SteppedClock c;
        LinkTimers timers(c.clock);
        timers.arm(LinkTrigger::Xmt, panellink::ticks::AfterReplyDirect);
        c.ns = tickStart(5) + lateMs * Ms;
        ASSERT_EQ(timers.takeExpired(), LinkTrigger::Xmt);
        const platform::Ticks sent = c.clock.now();
        c.ns += 52'300'000; // the request out, the reply's last byte in
        timers.arm(LinkTrigger::Xmt, panellink::ticks::AfterReplyDirect);
        EXPECT_EQ(timers.nextDeadline(), sent + panellink::ticks::AfterReplyDirect);
        // The next request goes out no sooner than 4 tick periods after the reply.
        c.ns += tickStart(4) - 1;
        EXPECT_FALSE(timers.takeExpired());
        EXPECT_GT(c.clock.msecsUntil(*timers.nextDeadline()), 0);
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
