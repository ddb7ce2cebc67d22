// The line's lamps on a stepped clock of milliseconds: every byte shows, a
// burst or a request with its prompt reply costs one paint, lamps stay lit
// while the link polls, and a flash is never lost for being short.
#include "link/LineLamps.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using panellink::LineLamps;
constexpr LineLamps::Lamp Rx = LineLamps::Receive;
constexpr LineLamps::Lamp Tx = LineLamps::Transmit;

// The lamps driven as the program drives them: a flash that makes a frame
// due by now runs it at once, else frames run when due, as the frame timer
// runs them. Records each frame that changed what the lamps show.
struct Line {
    LineLamps lamps;
    std::int64_t now = 0;
    struct Paint {
        std::int64_t at;
        bool rx, tx;
    };
    std::vector<Paint> paints;

    void frame()
    {
        if (lamps.frame(now))
            paints.push_back({now, lamps.shown(Rx), lamps.shown(Tx)});
    }
    void flash(LineLamps::Lamp lamp)
    {
        if (lamps.flash(lamp, now) && *lamps.due() <= now)
            frame();
    }
    // Time passes to `until`, each frame running when it falls due.
    void runTo(std::int64_t until)
    {
        while (lamps.due() && *lamps.due() <= until) {
            now = std::max(now, *lamps.due());
            frame();
        }
        now = until;
    }
    // A request, and its reply's bytes `replyAfter` ms on, one a millisecond.
    void exchange(std::int64_t replyAfter, int replyBytes = 9)
    {
        flash(Tx);
        runTo(now + replyAfter);
        for (int i = 0; i < replyBytes; ++i) {
            flash(Rx);
            runTo(now + 1);
        }
    }
};

} // namespace

TEST(LineLamps, ARequestAndAPromptReplyLightInOnePaintAndGoOutTogetherInAnother)
{
    Line l;
    l.exchange(10);
    const std::int64_t lastByte = l.now - 1;
    l.runTo(5000);
    ASSERT_EQ(l.paints.size(), 2u);
    EXPECT_EQ(l.paints[0].at, 10) << "lit as the reply begins";
    EXPECT_TRUE(l.paints[0].rx && l.paints[0].tx);
    EXPECT_EQ(l.paints[1].at, lastByte + LineLamps::HoldMs);
    EXPECT_FALSE(l.paints[1].rx || l.paints[1].tx);
    EXPECT_FALSE(l.lamps.due()) << "nothing more to wake for";
}

TEST(LineLamps, ALoneByteLightsItsLampAtTheEndOfAFrame)
{
    for (const LineLamps::Lamp lamp : {Rx, Tx}) {
        Line l;
        l.flash(lamp);
        l.runTo(LineLamps::FrameMs - 1);
        EXPECT_TRUE(l.paints.empty()) << "waiting for the other lamp, a frame at most";
        l.runTo(1000);
        ASSERT_EQ(l.paints.size(), 2u);
        EXPECT_EQ(l.paints[0].at, LineLamps::FrameMs);
        EXPECT_EQ(l.paints[0].rx, lamp == Rx);
        EXPECT_EQ(l.paints[0].tx, lamp == Tx);
        EXPECT_EQ(l.paints[1].at, LineLamps::HoldMs);
    }
}

// A reply of many bytes, read in many pieces: one paint to light, one to go out.
TEST(LineLamps, ABurstOfBytesCostsNoPaintOnceItsLampIsLit)
{
    Line l;
    l.exchange(10, 40);
    l.runTo(5000);
    EXPECT_EQ(l.paints.size(), 2u);
}

// Polling at the program's pace (a reply, then four tick periods) keeps
// both lamps lit: no paint for any request after the first, and a paint
// out once the panel falls silent.
TEST(LineLamps, LampsStayLitWhileTheLinkPollsAndGoOutWhenThePanelFallsSilent)
{
    // A prompt panel lights both lamps in one paint; one a couple of ticks
    // slow lights the transmit lamp first.
    for (const auto [replyAfter, lighting] : {std::pair{8, 1u}, std::pair{118, 2u}}) {
        SCOPED_TRACE(replyAfter);
        Line l;
        for (int round = 0; round < 20; ++round) {
            const std::int64_t start = l.now;
            l.exchange(replyAfter);
            l.runTo(start + replyAfter + 9 + 220);
        }
        ASSERT_EQ(l.paints.size(), lighting);
        EXPECT_TRUE(l.paints.back().rx && l.paints.back().tx);
        // Silent: the request repeats every 36 ticks; each flashes the
        // transmit lamp alone.
        const std::int64_t silentFrom = l.now;
        for (int round = 0; round < 3; ++round) {
            l.flash(Tx);
            l.runTo(l.now + 1978);
        }
        // Out (the first silent request finds the lamps still lit), then
        // each later request on and off.
        ASSERT_EQ(l.paints.size(), lighting + 1 + 2 * 2);
        EXPECT_FALSE(l.paints[lighting].rx || l.paints[lighting].tx);
        EXPECT_LE(l.paints[lighting].at, silentFrom + LineLamps::HoldMs);
        for (std::size_t i = lighting; i < l.paints.size(); ++i)
            EXPECT_FALSE(l.paints[i].rx);
    }
}

// A flash shorter than a frame, or one whose frame came late (a busy
// program), still shows: the lamp is painted lit once, then dark.
TEST(LineLamps, AFlashIsShownEvenWhenItEndedBeforeItsFrame)
{
    Line l;
    l.flash(Tx);
    l.now = 2000; // the frame comes long after the hold is over
    l.frame();
    ASSERT_EQ(l.paints.size(), 1u);
    EXPECT_TRUE(l.paints[0].tx);
    ASSERT_TRUE(l.lamps.due());
    EXPECT_EQ(*l.lamps.due(), 2000 + LineLamps::FrameMs) << "out again a frame later, not at once";
    l.runTo(5000);
    ASSERT_EQ(l.paints.size(), 2u);
    EXPECT_FALSE(l.paints[1].tx);
}

TEST(LineLamps, NoTwoFramesWithinAFrameTime)
{
    Line l;
    l.exchange(10);
    l.runTo(l.now + LineLamps::HoldMs); // out
    ASSERT_EQ(l.paints.size(), 2u);
    l.flash(Tx);
    l.flash(Rx); // both lit at once: no wait for the other, but a frame apart
    EXPECT_EQ(*l.lamps.due(), l.paints.back().at + LineLamps::FrameMs);
    l.runTo(l.now + 1000);
    ASSERT_EQ(l.paints.size(), 4u);
    EXPECT_GE(l.paints[2].at - l.paints[1].at, LineLamps::FrameMs);
}

TEST(LineLamps, ClearPutsEveryLampOutAtOnce)
{
    Line l;
    l.exchange(10);
    l.lamps.clear();
    EXPECT_FALSE(l.lamps.shown(Rx) || l.lamps.shown(Tx));
    EXPECT_FALSE(l.lamps.due());
    l.flash(Rx);
    EXPECT_TRUE(l.lamps.due()) << "lights again afterwards";
}
