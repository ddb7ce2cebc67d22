// The live views' polling and overrides against the simulated panel.
#include "SimHarness.h"

#include <gtest/gtest.h>

#include <cstring>

using panellink::live::OverrideRequest;

namespace {

int countOf(const panelsim::SimulatedPanel& panel, char letter)
{
    const auto l = panel.requestLetters();
    return static_cast<int>(std::count(l.begin(), l.end(), letter));
}

OverrideRequest armAreaA()
{
    OverrideRequest r;
    r.block[1] = 0x11; // area A, and the arm mark
    r.logLines << "Area A Armed by PC";
    return r;
}

OverrideRequest bypassZone9()
{
    OverrideRequest r;
    r.block[6] = 0x01;
    r.logLines << "Zone 9 Bypassed by PC";
    return r;
}

// Steps until the request just sent is `letter` and its reply is still on its way.
bool untilInFlight(SimHarness& h, char letter, int nth = 1)
{
    int seen = 0;
    std::size_t checked = h.sent.size();
    return h.stepUntil([&] {
        for (; checked < h.sent.size(); ++checked)
            if (h.sent[checked].letter == letter)
                ++seen;
        return seen >= nth && h.link.state().ActiveCommand == letter && h.panel.hasPending();
    }, 2000);
}

struct LiveLink : ::testing::Test {
    SimHarness h;
    void SetUp() override
    {
        ASSERT_TRUE(h.connect());
        h.panel.clearRecord();
        h.sent.clear();
    }
    void startMode(int mode, char first)
    {
        h.link.state().RealTimeMode = mode;
        h.link.state().InputPollCount = 0;
        h.link.setPanelRequest(first);
    }
};

} // namespace

// An override pressed while a poll is in flight reaches the panel exactly
// once, its log lines come with the panel's reply, and the polling resumes.
TEST_F(LiveLink, OverrideSurvivesThePollInFlight)
{
    struct Case {
        int mode;
        char first;
        char inFlight;
        int nth;
        char resumes;
    };
    const Case cases[] = {
        {1, 'M', 'M', 2, 'M'}, // monitor, a status request in flight
        {2, 'M', 'M', 1, 'Y'}, // inputs, the status request whose reply queues Y
        {2, 'M', 'Y', 6, 'Y'}, // inputs, the sixth Y whose reply queues M
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " in flight " << c.inFlight << c.nth);
        SimHarness h;
        ASSERT_TRUE(h.connect());
        h.panel.clearRecord();
        h.sent.clear();
        h.link.state().RealTimeMode = c.mode;
        h.link.setPanelRequest(c.first);
        ASSERT_TRUE(untilInFlight(h, c.inFlight, c.nth));
        h.link.queueOverride(c.mode == 1 ? armAreaA() : bypassZone9());
        h.step(300);
        EXPECT_EQ(countOf(h.panel, 'p'), 1);
        ASSERT_EQ(h.host.confirmedOverrides.size(), 1u);
        EXPECT_EQ(h.host.confirmedOverrides[0].size(), 1);
        // The panel acted on it and the views read it back.
        if (c.mode == 1)
            EXPECT_EQ(h.link.state().MiscStatus[1], 0x20);
        else
            EXPECT_EQ(h.link.state().MiscStatus[12], 0x01);
        const auto l = h.panel.requestLetters();
        const auto p = std::find(l.begin(), l.end(), 'p');
        ASSERT_NE(p, l.end());
        ASSERT_NE(p + 1, l.end());
        EXPECT_EQ(*(p + 1), c.resumes);
        EXPECT_EQ(h.host.count(c.mode == 1 ? "resetOverrides" : "resetOverridesInputs"), 1);
    }
}

TEST_F(LiveLink, LogLinesWaitForTheConfirmingReply)
{
    startMode(1, 'M');
    h.step(20);
    h.panel.addFault({panelsim::Fault::Kind::Drop, 'p', 1});
    h.link.queueOverride(armAreaA());
    ASSERT_TRUE(h.stepUntil([&] { return countOf(h.panel, 'p') == 1; }, 100));
    h.step(30); // the reply was lost: nothing is logged yet
    EXPECT_TRUE(h.host.confirmedOverrides.empty());
    // Sent again when the transmit timer runs out; that reply confirms it, once.
    ASSERT_TRUE(h.stepUntil([&] { return !h.host.confirmedOverrides.empty(); }, 200));
    h.step(100);
    EXPECT_EQ(countOf(h.panel, 'p'), 2);
    EXPECT_EQ(h.host.confirmedOverrides.size(), 1u);
    EXPECT_EQ(h.link.state().ActiveCommand, 'M');
}

TEST_F(LiveLink, SwitchingViewsWhileAnOverrideWaitsSendsItFirst)
{
    startMode(2, 'M');
    ASSERT_TRUE(untilInFlight(h, 'Y', 2));
    h.link.queueOverride(bypassZone9());
    // The operator goes to the tampers view before the override went out.
    h.link.state().RealTimeMode = 3;
    h.link.setPanelRequest('X');
    h.step(100);
    const auto l = h.panel.requestLetters();
    const auto p = std::find(l.begin(), l.end(), 'p');
    ASSERT_NE(p, l.end());
    ASSERT_NE(p + 1, l.end());
    EXPECT_EQ(*(p + 1), 'X');
    EXPECT_EQ(countOf(h.panel, 'p'), 1);
    EXPECT_EQ(h.host.confirmedOverrides.size(), 1u);
}

TEST_F(LiveLink, AnotherOverrideWhileOneIsInFlightFollowsIt)
{
    startMode(1, 'M');
    h.step(20);
    h.link.queueOverride(armAreaA());
    ASSERT_TRUE(untilInFlight(h, 'p'));
    OverrideRequest second;
    second.block[3] = 0x02;
    second.logLines << "Output 2 turned ON at PC";
    h.link.queueOverride(second);
    h.step(100);
    EXPECT_EQ(countOf(h.panel, 'p'), 2);
    EXPECT_EQ(h.panel.lastOverride()[3], 0x02);
    ASSERT_EQ(h.host.confirmedOverrides.size(), 2u);
    EXPECT_EQ(h.host.confirmedOverrides[1], QStringList{"Output 2 turned ON at PC"});
    EXPECT_EQ(h.link.state().ActiveCommand, 'M');
}

TEST_F(LiveLink, StopAbandonsAnOverrideNotYetSent)
{
    startMode(1, 'M');
    ASSERT_TRUE(untilInFlight(h, 'M'));
    h.link.queueOverride(armAreaA());
    h.link.setPanelRequest('q');
    h.step(100);
    EXPECT_EQ(countOf(h.panel, 'p'), 0);
    EXPECT_TRUE(h.host.confirmedOverrides.empty());
    EXPECT_TRUE(h.link.state().SessionEnded);
}
