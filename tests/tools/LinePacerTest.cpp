#include "panel-sim/LinePacer.h"

#include <gtest/gtest.h>

using panelsim::LinePacer;
using namespace std::chrono_literals;

namespace {

const LinePacer::Time T0 = LinePacer::Time{} + 1s;
// At 9600 baud a byte of 10 bits takes 1041666.67 ns.
constexpr auto Byte = 1041666ns;

} // namespace

TEST(LinePacer, EachByteOfABurstIsDueWhenItsLastBitIsThrough)
{
    LinePacer line(9600);
    line.put("abcd", T0);
    EXPECT_EQ(line.take(T0), QByteArray());
    EXPECT_EQ(line.take(T0 + Byte - 1us), QByteArray());
    EXPECT_EQ(line.take(T0 + Byte), QByteArray("a"));
    EXPECT_EQ(line.dueOf(T0, 1), T0 + Byte);
    ASSERT_TRUE(line.nextDue());
    EXPECT_EQ(*line.nextDue(), line.dueOf(T0, 2));
    // The fourth byte after four byte times: 4 x 10 bits at 9600 baud, to the nanosecond.
    EXPECT_EQ(line.dueOf(T0, 4) - T0, 4166666ns);
    EXPECT_EQ(line.take(line.dueOf(T0, 4)), QByteArray("bcd"));
    EXPECT_FALSE(line.nextDue());
}

TEST(LinePacer, ALateCallerGetsTheOverdueBytesTogetherAndTheRestStayOnTime)
{
    LinePacer line(9600);
    line.put("abcdef", T0);
    // Held up for three and a half byte times: the first three come at once...
    EXPECT_EQ(line.take(T0 + 3 * Byte + Byte / 2), QByteArray("abc"));
    // ...and the fourth is still due four byte times after the start, not one after the late turn.
    EXPECT_EQ(*line.nextDue(), line.dueOf(T0, 4));
    EXPECT_EQ(line.take(line.dueOf(T0, 4)), QByteArray("d"));
}

TEST(LinePacer, BytesHandedInWhileTheLineIsBusyQueueBehindIt)
{
    LinePacer line(9600);
    line.put("ab", T0);
    line.put("cd", T0 + Byte / 2); // written while "a" is still on the wire
    EXPECT_EQ(line.take(line.dueOf(T0, 3) - 1ns), QByteArray("ab"));
    EXPECT_EQ(line.take(line.dueOf(T0, 4)), QByteArray("cd"));

    // Once the line has gone quiet, the next burst counts from its own start.
    const LinePacer::Time later = T0 + 100ms;
    line.put("e", later);
    EXPECT_EQ(line.take(line.dueOf(later, 1) - 1ns), QByteArray());
    EXPECT_EQ(line.take(line.dueOf(later, 1)), QByteArray("e"));
}

TEST(LinePacer, AnUnpacedLineHandsBytesOnAtOnce)
{
    LinePacer line(0);
    line.put("abc", T0);
    EXPECT_EQ(line.take(T0), QByteArray("abc"));
    EXPECT_FALSE(line.nextDue());
}
