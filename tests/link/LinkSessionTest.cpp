/*
 * Tests of the link session against the simulated panel on a stepped tick clock: identify replies
 * that open or refuse a session, the spacing of requests after replies, the ends by silence,
 * idleness and Stop, the clock read and set, live status polling, chunked event-log transfer under
 * injected faults, which replies reach an image transfer or the checksum handler, and the trace
 * file. Most tests build a fresh SimHarness and usually connect it. They then advance time with
 * step or stepUntil, or feed bytes directly through port.inject or panel.sendUnsolicited. Finally
 * they check the link state, the host's recorded calls, and the requests the panel recorded.
 */
#include "SimHarness.h"

#include "link/ImageTransfer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace panellink;
using panelsim::Fault;
using panelsim::SimulatedPanel;

namespace {

// Copies the characters without the terminator, so "VR" becomes {'V','R'} and compares directly
// with sentLetters().
std::vector<char> letters(const char* s) { return std::vector<char>(s, s + std::strlen(s)); }

// Every request the panel saw was well formed.
void expectCleanRequests(const SimulatedPanel& panel)
{
    // Both conditions must hold: no frame the panel failed to parse, and every parsed request with
    // its layout accepted.
    EXPECT_EQ(panel.badFrames(), 0);
    for (const auto& r : panel.requests())
        EXPECT_TRUE(r.layoutOk) << "request " << r.letter;
}

} // namespace

// ---- identify --------------------------------------------------------------

TEST(Identify, KnownDataVersionsOpenASession)
{
    // traced is the number of " [" groups expected in the trace, one for each reported checksum,
    // so it stays 5 even for the six-block 1C.
    struct Case { std::uint8_t dv; int choice; int zoneGroups; const char* shown; int traced; };
    const Case cases[] = {
        {0x1A, 0, 10, "1A", 5},
        {0x1B, 1, 20, "1B", 5},
        {0x1C, 2, 20, "1C", 5}, // six blocks, but only five checksums are reported
    };
    for (const auto& c : cases) {
        SimHarness h(c.dv);
        TempDir dir;
        h.trace.setEnabled(true);
        h.trace.setPath(dir.file("QMX64.LOG"));
        // Firmware 204 is expected to be shown as "2.04", two decimal places.
        h.panel.setFirmwareVersion(204);
        // The access code is set to distinct bytes so the trace can be searched for its first two,
        // 09 and 08, printed as hex.
        h.panel.setAccessCode({9, 8, 7, 6, 5, 4, 3, 2});
        ASSERT_TRUE(h.connect()) << int(c.dv);

        const auto& st = h.link.state();
        EXPECT_TRUE(st.InSession);
        EXPECT_EQ(h.host.createdImage, c.dv);
        EXPECT_EQ(h.host.choice, c.choice);
        EXPECT_EQ(h.host.zoneGroups, c.zoneGroups);
        EXPECT_EQ(h.host.dataVersion, QString(c.shown));
        EXPECT_EQ(h.host.firmware, QString("2.04"));
        EXPECT_EQ(st.Identity.imageSize, h.panel.image().size());
        EXPECT_EQ(st.Identity.Sec_Code, (std::array<std::uint8_t, 8>{9, 8, 7, 6, 5, 4, 3, 2}));
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(st.Identity.blockCrc[k], h.panel.blockChecksums()[k]);
        // A successful connect sends exactly the identify request and then the clock read, nothing
        // else.
        EXPECT_EQ(h.sentLetters(), letters("VR"));
        EXPECT_EQ(h.host.messages, std::vector<int>{26});

        // The trace line names the reported checksums and never the access code.
        const QByteArray log = dir.read("QMX64.LOG");
        EXPECT_EQ(log.count(" ["), c.traced) << log.constData();
        EXPECT_FALSE(log.contains("[0908]")) << log.constData();
        expectCleanRequests(h.panel);
    }
}

// 0x1D is not one of the three supported data versions, so identify is answered but no image is
// created.
TEST(Identify, UnknownDataVersionEndsWithoutSession)
{
    SimHarness h(0x1D);
    h.link.beginDirectSession();
    h.step(40);
    const auto& st = h.link.state();
    EXPECT_FALSE(st.InSession);
    EXPECT_TRUE(st.SessionEnded);
    EXPECT_EQ(h.host.createdImage, -1);
    EXPECT_EQ(h.host.count("box 42/43"), 1);
    EXPECT_EQ(h.host.count("disableSessionButtons"), 1);
    // The transmit trigger must be disarmed, or the link would keep repeating V after refusing the
    // panel; the later 500 ticks confirm that only the first V ever went out.
    EXPECT_FALSE(h.link.timers().armed(LinkTrigger::Xmt));
    h.step(500);
    EXPECT_EQ(h.sentLetters(), letters("V")); // nothing more goes out
}

// A reply that is too short is ignored, while one whose count exceeds its data still opens a
// session once the data-version byte is valid.
TEST(Identify, ShortOrOverlongRepliesAreHandledSafely)
{
    SimHarness h;
    h.link.beginDirectSession();
    // Too short to hold the identity: ignored, V repeats.
    h.panel.setSilent(true);
    h.step(19);
    h.panel.setSilent(false);
    h.panel.sendUnsolicited('V', 0, 28, QByteArray(10, 0x1B), h.clock.now());
    h.step(3);
    EXPECT_FALSE(h.link.state().InSession);
    EXPECT_EQ(h.host.createdImage, -1);
    // A count far beyond the data: the terminator stays inside the buffer.
    QByteArray data(28, 0);
    // Index 2 alone is set to 0x1B, and that is enough for the session to open on these 28
    // zero-based bytes.
    data[2] = 0x1B;
    h.panel.sendUnsolicited('V', 0, 255, data, h.clock.now());
    h.step(3);
    EXPECT_TRUE(h.link.state().InSession);
}

// ---- timer schedule --------------------------------------------------------

TEST(Schedule, FirstIdentifyAfterStartThenRepeatsWithoutEnd)
{
    SimHarness h;
    h.panel.setSilent(true);
    h.link.beginDirectSession();
    // Nothing is sent in ticks 0 to 17; the first V appears on tick 18 exactly.
    h.step(17);
    EXPECT_TRUE(h.sent.empty());
    h.step(1);
    ASSERT_EQ(h.sent.size(), 1u);
    EXPECT_EQ(h.sent[0].at, 18);
    h.step(2000);
    // Every 36 ticks, and the unanswered Start never ends by itself.
    for (std::size_t i = 1; i < h.sent.size(); ++i) {
        EXPECT_EQ(h.sent[i].at - h.sent[i - 1].at, 36);
        EXPECT_EQ(h.sent[i].letter, 'V');
    }
    // 2000 ticks at one V per 36 ticks gives about 55 sends, so more than 50 proves the repeat
    // kept running.
    EXPECT_GT(h.sent.size(), 50u);
    EXPECT_FALSE(h.link.state().SessionEnded);
}

TEST(Schedule, NextRequestFourTickPeriodsAfterAReply)
{
    SimHarness h;
    // With a 3-tick reply delay, V goes at 18 and is answered at 21, so R goes at 25. R is
    // answered at 28, so the first N goes at 32.
    h.panel.setReplyDelay(3);
    ASSERT_TRUE(h.connect());
    h.step(20);
    ASSERT_GE(h.sent.size(), 4u);
    EXPECT_EQ(h.sent[0].at, 18);
    EXPECT_EQ(h.sent[1].at, 18 + 3 + 4); // R
    EXPECT_EQ(h.sent[2].at, 25 + 3 + 4); // first poll
    EXPECT_EQ(h.sent[2].letter, 'N');
}

// The gap is timed from the moment the reply's last byte is read, not from
// its tick: wherever in the tick that moment falls, the next request goes out
// exactly four tick periods later.
TEST(Schedule, TheGapAfterAReplyDoesNotDependOnWhereInItsTickTheReplyIsRead)
{
    using platform::NanoticksPerTick;
    // The phases are the start of a tick, a quarter in, nineteen twentieths in, and the last
    // nanotick before the next tick.
    for (const platform::Nanoticks phase : {platform::Nanoticks(0), NanoticksPerTick / 4, NanoticksPerTick * 19 / 20,
                                             NanoticksPerTick - 1}) {
        SCOPED_TRACE(phase);
        SimHarness h;
        ASSERT_TRUE(h.connect());
        h.panel.setSilent(true);
        const std::size_t before = h.sent.size();
        ASSERT_TRUE(h.stepUntil([&] { return h.sent.size() > before; }, 100)); // a poll goes out unanswered
        // The reply lands at the chosen offset inside the tick, so the gap below is measured from
        // that precise moment.
        h.clock.advancePrecise(phase);
        h.port.inject(SimulatedPanel::buildReply('N', 0, 0, {}));
        const std::size_t answered = h.sent.size();

        // One nanotick short of four tick periods, service() must not send yet; the next nanotick
        // must release exactly one N.
        h.clock.advancePrecise(4 * NanoticksPerTick - 1);
        h.link.service();
        EXPECT_EQ(h.sent.size(), answered) << "not sooner than four tick periods";
        h.clock.advancePrecise(1);
        h.link.service();
        ASSERT_EQ(h.sent.size(), answered + 1);
        EXPECT_EQ(h.sent.back().letter, 'N');
    }
}

// The port hears from the link how much of a reply is still on its way, so
// it can gather the rest before it wakes the program again.
TEST(Schedule, ThePortHearsHowMuchOfAReplyIsStillToCome)
{
    SimHarness h;
    ASSERT_TRUE(h.connect());
    EXPECT_TRUE(h.port.expectations().isEmpty()) << "whole replies leave nothing to come";
    // After these 4 bytes, 23 - 4 = 19 are still due; after 10 more, 9 are, hence the expectations
    // {19, 9}.
    h.port.inject(QByteArray("\x1B\xA6\x15R", 4)); // a clock reply of 23 bytes begins
    h.port.inject(QByteArray(10, '\0'));
    EXPECT_EQ(h.port.expectations(), QList<int>({19, 9}));
}

// The bytes of one read re-arm the safety and transmit triggers once, for the
// moments each of them arms them for when read one by one: the transmit gap
// from the moment the read came, the silence from its tick.
TEST(Schedule, AReadReArmsTheTriggersOnceForTheMomentsItsBytesDo)
{
    using platform::NanoticksPerTick;
    const QByteArray record = SimulatedPanel::buildReply('M', 0, 25, QByteArray(25, '\0'));
    // The same record is delivered whole in one read, then one byte per read.
    for (const qsizetype piece : {record.size(), qsizetype(1)}) {
        SCOPED_TRACE(piece);
        SimHarness h;
        ASSERT_TRUE(h.connect());
        h.panel.setSilent(true);
        const std::size_t before = h.sent.size();
        ASSERT_TRUE(h.stepUntil([&] { return h.sent.size() > before; }, 100)); // a poll waits for its reply
        int notices = 0;
        h.link.timers().setArmedListener([&] { ++notices; });
        // Moving a third of a tick into the tick separates the precise read moment from its tick
        // start.
        h.clock.advancePrecise(NanoticksPerTick / 3);
        const platform::Nanoticks heard = h.clock.preciseNow();
        for (qsizetype at = 0; at < record.size(); at += piece)
            h.port.inject(record.mid(at, piece));
        EXPECT_EQ(h.host.count("showMiscStatus"), 1);
        // Bytes from the ninth of a frame on arm them; a read of them arms once.
        EXPECT_EQ(notices, piece == 1 ? record.size() - 8 : 1);
        ASSERT_TRUE(h.link.timers().nextDeadline());
        // The transmit deadline is four tick periods from the precise moment the bytes were heard,
        // not from the tick start.
        EXPECT_EQ(*h.link.timers().nextDeadline() - heard, 4 * NanoticksPerTick);
        // The safety trigger holds the full Silence count, counted from the tick.
        EXPECT_EQ(h.link.timers().remaining(LinkTrigger::Safe), panellink::ticks::Silence);
    }
}

// A read whose reply ends the session leaves the triggers disarmed, though
// the frame before it in the same read armed them.
TEST(Schedule, AReadThatEndsTheSessionLeavesTheTriggersDisarmed)
{
    // The N and q replies are delivered in pieces of 64 bytes, then byte by byte.
    for (const qsizetype piece : {qsizetype(64), qsizetype(1)}) {
        SCOPED_TRACE(piece);
        SimHarness h;
        ASSERT_TRUE(h.connect());
        h.panel.setSilent(true);
        // Stop queues the quit request; the wait ends once 'q' is the last thing sent.
        h.link.requestStop();
        ASSERT_TRUE(h.stepUntil([&] { return !h.sent.empty() && h.sent.back().letter == 'q'; }, 100));
        // The N reply arms the triggers before the q reply in the same bytes ends the session.
        const QByteArray read = SimulatedPanel::buildReply('N', 0, 0, {}) + SimulatedPanel::buildReply('q', 0, 0, {});
        for (qsizetype at = 0; at < read.size(); at += piece)
            h.port.inject(read.mid(at, piece));
        ASSERT_TRUE(h.link.state().SessionEnded);
        for (auto t : {LinkTrigger::Xmt, LinkTrigger::Safe, LinkTrigger::Busy})
            EXPECT_FALSE(h.link.timers().armed(t));
    }
}

TEST(Schedule, SilenceEndsTheSessionAfterTwentySeconds)
{
    SimHarness h;
    ASSERT_TRUE(h.connect());
    h.step(30);
    h.panel.setSilent(true);
    // Replies stopped at this tick, so the session's end is measured from the last byte heard.
    const platform::Ticks lastByte = h.clock.now(); // polls were answered until now
    ASSERT_TRUE(h.stepUntil([&] { return h.link.state().SessionEnded; }, 1000));
    // The end comes 364 ticks after the last reply, with 10 ticks allowed either way.
    EXPECT_NEAR(h.clock.now() - lastByte, 364, 10);
    EXPECT_EQ(h.host.count("directSessionEnded"), 1);
    EXPECT_EQ(h.host.count("disableSessionButtons"), 1);
    // No command is left pending and all three triggers are disarmed, so nothing is sent after the
    // end.
    EXPECT_EQ(h.link.state().PendingCommand, 0);
    for (auto t : {LinkTrigger::Xmt, LinkTrigger::Safe, LinkTrigger::Busy})
        EXPECT_FALSE(h.link.timers().armed(t));
}

TEST(Schedule, IdleQuitAfterSixtyOrThreeHundredSeconds)
{
    for (const bool accepted : {false, true}) {
        SimHarness h;
        // The hook runs when the host applies user rights and, inside a session, decides whether
        // the site code counts as accepted.
        h.host.onApplyUserRights = [&] {
            if (h.link.state().InSession)
                h.link.state().SiteCodeAccepted = accepted;
        };
        ASSERT_TRUE(h.connect());
        // Entry 1 is the clock request R that connect sends, so the idle time is counted from it.
        const platform::Ticks clockRequest = h.sent.at(1).at;
        ASSERT_TRUE(h.stepUntil([&] { return !h.sent.empty() && h.sent.back().letter == 'q'; }, 6000));
        // Without acceptance the quit comes 1092 ticks after R; with it, 5460 ticks, five times as
        // long.
        EXPECT_EQ(h.sent.back().at - clockRequest, accepted ? 5460 : 1092);
        h.step(10);
        EXPECT_TRUE(h.link.state().SessionEnded);
        EXPECT_EQ(h.host.count("disableSessionButtons"), 1);
        expectCleanRequests(h.panel);
    }
}

TEST(Schedule, LiveViewRequestsKeepTheSessionOpen)
{
    SimHarness h;
    ASSERT_TRUE(h.connect());
    // Live view mode 3 requesting 'X' keeps sending for 3000 ticks, well past the 1092-tick idle
    // quit, and the session stays open.
    h.link.state().RealTimeMode = 3;
    h.link.setPanelRequest('X');
    h.step(3000);
    EXPECT_FALSE(h.link.state().SessionEnded);
    EXPECT_GT(h.host.count("showTamperStatus"), 100);
}

// Unsolicited N replies with no session are counted; nine leave the counter at 9, and the tenth
// resets it to 0 and ends the session once.
TEST(Schedule, TenthPollReplyOutsideASessionEndsIt)
{
    SimHarness h;
    for (int i = 0; i < 9; ++i)
        h.panel.sendUnsolicited('N', 0, 0, {}, h.clock.now());
    h.step(2);
    EXPECT_EQ(h.link.state().IdleReplyCount, 9);
    EXPECT_EQ(h.host.count("directSessionEnded"), 0);
    h.panel.sendUnsolicited('N', 0, 0, {}, h.clock.now());
    h.step(2);
    EXPECT_EQ(h.link.state().IdleReplyCount, 0);
    EXPECT_EQ(h.host.count("directSessionEnded"), 1);
}

TEST(Schedule, ModemTimings)
{
    SimHarness h(0x1B, ConnectionType::Modem);
    h.panel.setReplyDelay(1);
    // On a modem nothing is sent until the panel speaks, even with V already pending.
    h.link.state().PendingCommand = 'V';
    // On a modem the panel's first frame starts the transmitter: the count
    // of 10 ticks runs out 9 tick periods after the frame's last byte, read
    // at the start of tick 1.
    h.panel.sendUnsolicited('N', 0, 0, {}, h.clock.now());
    h.step(200);
    ASSERT_GE(h.sent.size(), 3u);
    EXPECT_EQ(h.sent[0].letter, 'V');
    EXPECT_EQ(h.sent[0].at, 1 + 9);
    // Each later request also follows its reply by 1 + 9 ticks: 1 tick of reply delay, then the
    // 9-tick count.
    EXPECT_EQ(h.sent[1].at - h.sent[0].at, 1 + 9);
    h.panel.setSilent(true);
    const std::size_t before = h.sent.size();
    h.step(200);
    ASSERT_GE(h.sent.size(), before + 2);
    EXPECT_EQ(h.sent[before + 1].at - h.sent[before].at, 36); // unanswered poll
}

TEST(Schedule, StopInAndOutsideASession)
{
    SimHarness h;
    ASSERT_TRUE(h.connect());
    // Inside a session, Stop sends q and the session ends within 50 ticks.
    h.link.requestStop();
    h.step(50);
    EXPECT_EQ(h.sent.back().letter, 'q');
    EXPECT_TRUE(h.link.state().SessionEnded);

    SimHarness idle;
    // Outside a session, Stop ends at once, before any step, and the offline controls are shown
    // once.
    idle.link.requestStop();
    EXPECT_TRUE(idle.link.state().SessionEnded);
    EXPECT_EQ(idle.host.count("offlineControls"), 1);
}

// ---- clock -----------------------------------------------------------------

TEST(Clock, ReadShowsTheClockAndComparesDaylightSaving)
{
    // fieldsMatch makes the host's daylight-saving fields equal clock bytes 7 to 12; otherwise
    // byte 12 is off by one. 1A warns on the mismatch, 1C neither warns nor takes the option bits.
    struct Case { std::uint8_t dv; bool fieldsMatch; bool warned; bool optionsTaken; };
    const Case cases[] = {
        {0x1B, true, false, true},
        {0x1A, false, true, true},
        {0x1C, false, false, false}, // 1C keeps these in its image
    };
    for (const auto& c : cases) {
        SimHarness h(c.dv);
        const auto& clk = h.panel.clock();
        h.host.dls = {clk[7], clk[8], clk[9], clk[10], clk[11], c.fieldsMatch ? clk[12] : clk[12] + 1};
        ASSERT_TRUE(h.connect());
        EXPECT_EQ(h.host.clock, QString("05/06/2025 12:34:56"));
        EXPECT_EQ(h.host.count("dlsWarning"), c.warned ? 1 : 0) << int(c.dv);
        // Taken option bits read as 0x81; otherwise the host's bits stay 0.
        EXPECT_EQ(h.host.optionBits, c.optionsTaken ? 0x81 : 0);
    }
}

TEST(Clock, FormatsCenturyAndTime)
{
    ClockRecord c;
    // Bytes 1 and 2 are minutes little-endian: 0x059F = 1439 = 23:59. Byte 3 is 59 seconds, then
    // day 31, month 12, year 99, shown as 1999.
    c.bytes = {1, 0x9F, 0x05, 59, 31, 12, 99, 0, 0, 0, 0, 0, 0, 0}; // 1439 minutes
    EXPECT_EQ(formatPanelClock(c), QString("31/12/1999 23:59:59"));
    // Year 0 with zero minutes and seconds is shown as 2000 at midnight.
    c.bytes[6] = 0;
    c.bytes[1] = c.bytes[2] = c.bytes[3] = 0;
    EXPECT_EQ(formatPanelClock(c), QString("31/12/2000 00:00:00"));
}

TEST(Clock, SetSendsThePcClockAndReadsItBack)
{
    for (const std::uint8_t dv : {std::uint8_t(0x1B), std::uint8_t(0x1C)}) {
        SimHarness h(dv);
        h.host.dls = {1, 2, 3, 4, 5, 6};
        ASSERT_TRUE(h.connect());
        // Set after connect, so the 0x42 that follows must come from the host's current bits and
        // not from those read off the panel.
        h.host.optionBits = 0x42; // ticked after the read took the panel's bits
        const auto panelDls = h.panel.clock();
        // A pending 'r' sets the panel's clock from the PC clock.
        h.link.state().PendingCommand = 'r';
        h.step(60);
        const auto& sentClock = h.panel.clock();
        EXPECT_EQ(sentClock[0], 5);                      // Thursday, Sunday is 1
        // 23:59 packs as 1439 minutes over bytes 1 and 2.
        EXPECT_EQ(sentClock[1] | (sentClock[2] << 8), 23 * 60 + 59);
        EXPECT_EQ(sentClock[3], 30);
        EXPECT_EQ(sentClock[4], 29);
        EXPECT_EQ(sentClock[5], 2);
        EXPECT_EQ(sentClock[6], 24);
        // 1B takes bytes 7 to 12 from the host's fields and byte 13 from its option bits, while 1C
        // sends back the panel's own bytes from 7 on.
        if (dv == 0x1B) {
            EXPECT_EQ(std::vector<int>(sentClock.begin() + 7, sentClock.end()), (std::vector<int>{1, 2, 3, 4, 5, 6, 0x42}));
        } else {
            EXPECT_TRUE(std::equal(sentClock.begin() + 7, sentClock.end(), panelDls.begin() + 7));
        }
        // The set-clock reply queues a read: the new clock is shown.
        const auto l = h.sentLetters();
        const auto r = std::find(l.begin(), l.end(), 'r');
        ASSERT_NE(r, l.end());
        EXPECT_EQ(*(r + 1), 'R');
        EXPECT_EQ(h.host.clock, QString("29/02/2024 23:59:30"));
        expectCleanRequests(h.panel);
    }
}

// ---- live polling ----------------------------------------------------------

TEST(Live, InputsModeReadsOneStatusPerSixInputs)
{
    SimHarness h;
    ASSERT_TRUE(h.connect());
    h.sent.clear();
    h.link.state().RealTimeMode = 2;
    h.link.setPanelRequest('M');
    h.step(200);
    const auto l = h.sentLetters();
    ASSERT_GE(l.size(), 9u);
    // Mode 2 sends one M, then six Y, then M again.
    EXPECT_EQ(std::vector<char>(l.begin(), l.begin() + 9), letters("MYYYYYYMY"));
    EXPECT_EQ(h.link.state().InputStatus[4], 0x04); // the panel's zone 5 in alarm
}

TEST(Live, RecordsTakeAtMostWhatTheyHold)
{
    SimHarness h;
    ASSERT_TRUE(h.connect());
    // The M reply claims 200 bytes but carries 71, and index 24 is filled. The Y reply claims 64
    // but carries 3, so index 3 is left at zero.
    h.panel.sendUnsolicited('M', 0, 200, QByteArray(71, 0x77), h.clock.now());
    h.panel.sendUnsolicited('Y', 0, 64, QByteArray(3, 0x11), h.clock.now());
    h.step(2);
    EXPECT_EQ(h.link.state().MiscStatus[24], 0x77);
    EXPECT_EQ(h.link.state().InputStatus[2], 0x11);
    EXPECT_EQ(h.link.state().InputStatus[3], 0); // not carried
    // Keypad replies count only while the monitor is open.
    h.panel.sendUnsolicited('K', 0, 42, QByteArray(42, 0x33), h.clock.now());
    h.step(2);
    EXPECT_EQ(h.link.state().KeypadStatus[0], 0);
    h.host.keypadOpen = true;
    h.link.state().SelectedKeypad = 3;
    h.link.setPanelRequest('K');
    h.step(20);
    // The selected keypad 3 shows up as the first status byte once the monitor is open and K is
    // requested.
    EXPECT_EQ(h.link.state().KeypadStatus[0], 3);
    EXPECT_GE(h.host.count("showKeypadStatus"), 1);
    expectCleanRequests(h.panel);
}

// ---- event-log transfer and the fault knobs --------------------------------

namespace {

// Queues the event-log read and steps until the host is told it was retrieved, giving up after
// limit ticks.
bool retrieve(SimHarness& h, platform::Ticks limit = 6000)
{
    h.link.state().PendingCommand = 'F';
    return h.stepUntil([&] { return h.host.count("eventLogRetrieved") > 0; }, limit);
}

bool logMatches(const SimHarness& h)
{
    // The log is compared byte for byte with the panel's own event log.
    const auto& log = h.link.state().EventLog;
    return QByteArray(reinterpret_cast<const char*>(log.data()), int(log.size())) == h.panel.eventLog();
}

} // namespace

TEST(Transfer, EventLogIsReadInChunks)
{
    SimHarness h;
    ASSERT_TRUE(h.connect());
    h.panel.clearRecord();
    ASSERT_TRUE(retrieve(h));
    std::vector<int> counts;
    for (const auto& r : h.panel.requests())
        if (r.letter == 'F')
            counts.push_back(r.n);
    // 29 chunk requests, the last asking only for the 2 bytes that remain, and the first starting
    // at the log's start.
    ASSERT_EQ(counts.size(), 29u);
    EXPECT_EQ(counts.back(), 2);
    EXPECT_EQ(h.panel.requests().front().address, h.panel.eventLogStart());
    EXPECT_TRUE(logMatches(h));
    EXPECT_EQ(h.link.state().ActiveCommand, 0);
    EXPECT_EQ(h.host.count("eventLogRetrieved"), 1);
}

TEST(Transfer, EveryFaultKnobLeavesTheLogWhole)
{
    struct Case { const char* name; Fault fault; };
    const Case cases[] = {
        {"drop", {Fault::Kind::Drop, 'F', 3, 0}},
        {"delay past the repeat", {Fault::Kind::Delay, 'F', 2, 40}},
        {"twice", {Fault::Kind::Duplicate, 'F', 5, 0}},
        {"corrupt", {Fault::Kind::Corrupt, 'F', 3, 0}},
        {"noise first", {Fault::Kind::Noise, 'F', 4, 0}},
    };
    for (const auto& c : cases) {
        SimHarness h;
        ASSERT_TRUE(h.connect()) << c.name;
        h.panel.addFault(c.fault);
        ASSERT_TRUE(retrieve(h)) << c.name;
        // Late or doubled replies still arrive after completion; they must neither alter the log
        // nor report it a second time.
        h.step(100); // late copies arrive after the end
        EXPECT_TRUE(logMatches(h)) << c.name;
        EXPECT_EQ(h.host.count("eventLogRetrieved"), 1) << c.name;
        EXPECT_FALSE(h.link.state().SessionEnded) << c.name;
        expectCleanRequests(h.panel);
    }
}

TEST(Transfer, SilentPanelEndsTheTransferAndTheSession)
{
    SimHarness h;
    ASSERT_TRUE(h.connect());
    h.link.state().PendingCommand = 'F';
    h.step(40);
    h.panel.setSilent(true);
    ASSERT_TRUE(h.stepUntil([&] { return h.link.state().SessionEnded; }, 1000));
    // The cursor kind is cleared to 0 when the session ends, so the late chunk below has no
    // transfer to join.
    EXPECT_EQ(h.link.state().Cursor.kind, 0);
    // A chunk arriving after the end completes nothing.
    h.panel.setSilent(false);
    h.panel.sendUnsolicited('F', h.panel.eventLogStart(), 64, h.panel.eventLog().left(64), h.clock.now());
    h.step(5);
    EXPECT_EQ(h.host.count("eventLogRetrieved"), 0);
}

TEST(Transfer, StaleOrOversizedChunksAreDropped)
{
    SimHarness h;
    ASSERT_TRUE(h.connect());
    const auto before = h.link.state().EventLog;
    const std::uint16_t at = h.panel.eventLogStart();
    // No transfer prepared.
    h.panel.sendUnsolicited('F', at, 64, QByteArray(64, 0x55), h.clock.now());
    h.step(2);
    EXPECT_EQ(h.link.state().EventLog, before);

    h.panel.setSilent(true);
    h.link.state().PendingCommand = 'F';
    h.step(10); // first chunk asked, not answered
    ASSERT_EQ(h.link.state().Cursor.kind, 'F');
    h.panel.setSilent(false);
    struct Bad { std::uint16_t address; std::uint8_t n; int carried; };
    // Four bad chunks: the next address instead of the asked one, 65 bytes counted, 64 counted but
    // 10 carried, and 0 counted. None may change the log or advance Cursor.done.
    for (const Bad& b : {Bad{std::uint16_t(at + 64), 64, 64}, Bad{at, 65, 65}, Bad{at, 64, 10}, Bad{at, 0, 0}})
        h.panel.sendUnsolicited('F', b.address, b.n, QByteArray(b.carried, 0x55), h.clock.now());
    h.step(2);
    EXPECT_EQ(h.link.state().EventLog, before);
    EXPECT_EQ(h.link.state().Cursor.done, 0);
}

namespace {

// An image transfer that counts what reaches it.
class CountingTransfer : public ImageTransfer {
public:
    int replies = 0;
    // Every request asks for 32 bytes at 0x0100 out of a total of 100, and each reply that reaches
    // this transfer is counted.
    bool prepare(char, TransferCursor& c) override
    {
        c.address = 0x0100;
        c.total = 100;
        return true;
    }
    Step transmit(char letter, TransferCursor& c, TransmitFrame& f) override
    {
        c.asked = 32;
        f.set(letter, c.address, c.asked);
        return Step::Chunk;
    }
    bool reply(char, const ReplyFrame&, TransferCursor&) override
    {
        ++replies;
        return false;
    }
};

} // namespace

TEST(Transfer, ImageRepliesReachOnlyThePreparedTransfer)
{
    SimHarness h;
    CountingTransfer transfer;
    h.link.setImageTransfer(&transfer);
    ASSERT_TRUE(h.connect());
    const QByteArray chunk(32, 0x01);
    // With no 'E' prepared, even a reply that matches exactly is not passed on.
    h.panel.sendUnsolicited('E', 0x0100, 32, chunk, h.clock.now()); // nothing prepared
    h.step(2);
    EXPECT_EQ(transfer.replies, 0);

    h.panel.setSilent(true);
    h.link.state().PendingCommand = 'E';
    h.step(10);
    h.panel.setSilent(false);
    // The wrong letter, one byte more than asked, and 8 bytes against a count of 32 are all
    // filtered out before the transfer sees them.
    h.panel.sendUnsolicited('e', 0x0100, 32, {}, h.clock.now());      // other kind
    h.panel.sendUnsolicited('E', 0x0100, 33, chunk + "x", h.clock.now()); // more than asked
    h.panel.sendUnsolicited('E', 0x0100, 32, chunk.left(8), h.clock.now()); // fewer bytes than counted
    h.step(2);
    EXPECT_EQ(transfer.replies, 0);
    h.panel.sendUnsolicited('E', 0x0100, 32, chunk, h.clock.now());
    h.step(2);
    EXPECT_EQ(transfer.replies, 1);

    // Queuing another request abandons the read: its late reply is stale.
    h.link.setPanelRequest('R');
    h.panel.sendUnsolicited('E', 0x0100, 32, chunk, h.clock.now());
    h.step(2);
    EXPECT_EQ(transfer.replies, 1);
}

TEST(Transfer, ChecksumReplyOnlyForTheClosingRequest)
{
    SimHarness h;
    ASSERT_TRUE(h.connect());
    const auto before = h.link.state().Identity.blockCrc;
    QByteArray crcs(10, 0x12);
    // With no closing request outstanding, an 's' reply leaves the session's checksums as they
    // were.
    h.panel.sendUnsolicited('s', 0, 10, crcs, h.clock.now());
    h.step(2);
    EXPECT_EQ(h.link.state().Identity.blockCrc, before);

    // The write's closing request goes out while 'e' is still active.
    h.link.state().ActiveCommand = 'e';
    h.link.buildForceCrcRequest();
    h.panel.sendUnsolicited('s', 0, 10, crcs, h.clock.now());
    h.step(2);
    // The ten 0x12 bytes fill five 16-bit checksums, so entry 4 becomes 0x1212. The write then
    // finishes: no command active and no force request outstanding.
    EXPECT_EQ(h.link.state().Identity.blockCrc[4], 0x1212);
    EXPECT_EQ(h.link.state().ActiveCommand, 0);
    EXPECT_FALSE(h.link.state().ForceCrcOutstanding);
}

TEST(Transfer, QueuedForceCrcCarriesTheAccessCode)
{
    SimHarness h;
    ASSERT_TRUE(h.connect());
    h.link.state().Identity.Sec_Code = {4, 4, 4, 4, 0xFF, 0xFF, 0xFF, 0xFF};
    // A queued 's' carries the session's access code to the panel, and its reply refreshes the
    // checksums.
    h.link.setPanelRequest('s');
    h.step(20);
    EXPECT_EQ(h.panel.accessCode(), (std::array<std::uint8_t, 8>{4, 4, 4, 4, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(h.link.state().Identity.blockCrc[0], h.panel.blockChecksums()[0]);
    expectCleanRequests(h.panel);
}

// ---- trace log -------------------------------------------------------------

TEST(Trace, WritesOnlyWhileOnWithItsPrefix)
{
    TempDir dir;
    TraceLog t;
    t.setPath(dir.file("QMX64.LOG"));
    // Tracing is off, so nothing is written and no file is created.
    t.write("off");
    EXPECT_FALSE(QFile::exists(dir.file("QMX64.LOG")));
    t.setEnabled(true);
    t.setTimeSource([] { return QDateTime(QDate(2024, 3, 7), QTime(9, 5, 1)); });
    t.write("one");
    t.write("two");
    // Each line is the time as dd/MM/yyyy hh:mm:ss, then " - ", the text and a newline, appended
    // in order.
    EXPECT_EQ(dir.read("QMX64.LOG"), QByteArray("07/03/2024 09:05:01 - one\n07/03/2024 09:05:01 - two\n"));
    t.setPath(dir.file("missing/QMX64.LOG"));
    t.write("lost"); // cannot be opened: the line is lost, nothing breaks
}
