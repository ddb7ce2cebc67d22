// The Hayes driver and the dial sequence against the simulated modem, with
// the simulated panel at the far end, on the virtual clock.
#include "SimHarness.h"
#include "link/modem/DialLog.h"
#include "link/modem/DialSequence.h"
#include "link/modem/HayesModem.h"
#include "modem-sim/SimulatedModem.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using panellink::DialSequence;
using panellink::HayesModem;
using panellink::ModemStatus;
using Outcome = panelsim::SimulatedModem::DialOutcome;

namespace {

// Holds one HayesModem::status emission, its code and its text. The defaulted == lets whole
// recorded sequences be compared with EXPECT_EQ.
struct StatusLine {
    int status;
    QString data;
    bool operator==(const StatusLine&) const = default;
};

// The tool's port wired to the simulated modem; the link runs over the
// modem's data line.
class ModemLine {
public:
    // Members are built in declaration order, and the initialiser list follows it. The simulated
    // modem line is built on the panel, the driver on the port and clock, and the link on the
    // driver's data line rather than on the port.
    ModemLine() : line(panel), modem(port, clock), link(modem.dataLine(), clock, host, trace)
    {
        port.open(QStringLiteral("modem"), {});
        // Every byte the program writes to the port is kept in `written` and handed to the
        // simulated modem, stamped with the current virtual time.
        port.setSink([this](const QByteArray& b) {
            written += b;
            line.receive(b, clock.now());
        });
        modem.setEnabled(true);
        // The dead-modem test relies on this 182: after configure, 181 ticks pass quietly and the
        // 182nd reports the time-out.
        modem.setCommandTimeout(182);
        // The first status of a dial is a count starting at this value, "30".
        modem.setDialTimeout(30);
        link.setConnectionType(panellink::ConnectionType::Modem);
        // The link is fed from the modem's data line, so it only hears what the driver passes
        // through.
        QObject::connect(&modem.dataLine(), &platform::SerialLink::bytesArrived, [this] { link.onBytesAvailable(); });
        QObject::connect(&modem, &HayesModem::status, [this](int s, const QString& d) { statuses.push_back({s, d}); });
    }

    // For each tick, the clock moves first, then the simulated modem's bytes due at the new time
    // reach the port. Only then do the driver's tick and the link's service run, so both see this
    // tick's bytes.
    void step(platform::Ticks ticks)
    {
        for (platform::Ticks i = 0; i < ticks; ++i) {
            clock.advance(1);
            const QByteArray due = line.takeDue(clock.now());
            if (!due.isEmpty())
                port.inject(due);
            modem.tick();
            link.service();
        }
    }
    // Checks the condition before each step and stops after `limit` steps. The returned value is a
    // final check of the condition.
    bool stepUntil(const std::function<bool()>& done, platform::Ticks limit = 5000)
    {
        for (platform::Ticks i = 0; i < limit && !done(); ++i)
            step(1);
        return done();
    }
    // True if any recorded status carries this code, whatever its text.
    bool saw(ModemStatus s) const
    {
        return std::any_of(statuses.begin(), statuses.end(), [s](const StatusLine& l) { return l.status == int(s); });
    }

    platform::VirtualClock clock;
    platform::SerialLinkDouble port;
    panelsim::SimulatedPanel panel{0x1C};
    panelsim::SimulatedModem line;
    HayesModem modem;
    RecordingHost host;
    panellink::TraceLog trace;
    panellink::LinkSession link;
    QByteArray written;
    std::vector<StatusLine> statuses;
};

// On a direct link the link's line reads the port itself and the modem's
// parser hears none of its bytes; on a modem link the parser hears all of
// them. Each switch of the port settings takes effect from the next byte.
TEST(HayesModemTest, TheModemHearsThePortOnlyOnAModemLink)
{
    // Counts readAll calls so the direct-link steps can show the port is read exactly once per
    // arrival, by the link.
    struct CountingPort : platform::SerialLinkDouble {
        int reads = 0;
        QByteArray readAll() override
        {
            ++reads;
            return SerialLinkDouble::readAll();
        }
    } port;
    platform::VirtualClock clock;
    HayesModem modem(port, clock);
    port.open(QStringLiteral("line"), {});
    QByteArray heard; // what the link reads from its line
    QObject::connect(&modem.dataLine(), &platform::SerialLink::bytesArrived,
                     [&] { heard += modem.dataLine().readAll(); });
    QSignalSpy ok(&modem, &HayesModem::modemOk);
    const QByteArray answer = "\r\nOK\r\n";
    const QByteArray frame = panelsim::SimulatedPanel::buildReply('N', 0, 0, {});

    struct Step {
        bool modemLink;
        QByteArray bytes;
        QByteArray heard; // by the link
        int oks;          // the parser's, so far
    };
    // On the direct link, the link hears the OK answer and the panel frame as they came, and the
    // parser hears nothing. On the modem link, after initialize, the parser takes the OK and the
    // link hears nothing. Back on direct, the OK count stays at 1.
    const Step steps[] = {
        {false, answer + frame, answer + frame, 0},
        {true, answer, {}, 1},
        {false, answer + frame, answer + frame, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.modemLink ? "modem link" : "direct link");
        modem.setEnabled(s.modemLink);
        if (s.modemLink)
            modem.initialize(); // a command that waits for OK
        heard.clear();
        port.reads = 0;
        port.inject(s.bytes);
        EXPECT_EQ(heard, s.heard);
        EXPECT_EQ(ok.count(), s.oks);
        if (!s.modemLink)
            EXPECT_EQ(port.reads, 1) << "read once, by the link";
    }
}

TEST(HayesModemTest, InitialisationAnswersOkOrTimesOutWhenTheModemIsDead)
{
    ModemLine m;
    QSignalSpy ok(&m.modem, &HayesModem::modemOk);
    m.modem.initialize();
    // Initialisation writes its string ending in a carriage return and then waits. The simulated
    // modem's OK ends the wait within 100 ticks.
    EXPECT_EQ(m.written, QByteArray("ATS10=200\r"));
    ASSERT_TRUE(m.stepUntil([&] { return !m.modem.commandPending(); }, 100));
    EXPECT_EQ(ok.count(), 1);

    ModemLine dead;
    dead.line.setDead(true);
    QSignalSpy timedOut(&dead.modem, &HayesModem::cmdTimedOut);
    dead.modem.configure();
    dead.step(181);
    EXPECT_EQ(timedOut.count(), 0);
    dead.step(1);
    EXPECT_EQ(timedOut.count(), 1);
    EXPECT_TRUE(dead.saw(ModemStatus::CmdTimeout));
}

TEST(HayesModemTest, ADialConnectsAndTheLinkIdentifiesThePanelThatSpeaksFirst)
{
    ModemLine m;
    QSignalSpy connected(&m.modem, &HayesModem::connected);
    // The dial command is ATDT, then the number as given (space included), then a carriage return.
    ASSERT_TRUE(m.modem.dial(QStringLiteral("0123 456")));
    EXPECT_EQ(m.written, QByteArray("ATDT0123 456\r"));
    ASSERT_TRUE(m.stepUntil([&] { return m.modem.isOnline(); }, 200));
    EXPECT_EQ(connected.count(), 1);
    // The first status of the dial is the count at the dial time-out set in ModemLine.
    EXPECT_EQ(m.statuses.front(), (StatusLine{int(ModemStatus::DialCount), "30"}));
    EXPECT_TRUE(m.saw(ModemStatus::ModemConnect));

    // Queues 'V' once online. The first request the simulated panel receives must be that letter,
    // so the queued command goes out first over the modem link.
    m.link.state().PendingCommand = 'V';
    ASSERT_TRUE(m.stepUntil([&] { return m.link.state().InSession; }, 400));
    EXPECT_EQ(m.panel.requests().front().letter, 'V');
}

TEST(HayesModemTest, NumbersThatAreNotDialStringsAreNeverSent)
{
    ModemLine m;
    // Each of these numbers is refused, and none of them writes anything to the port.
    for (const char* number : {"123;ATH", "12\r34", "", "  ", "55+++"}) {
        EXPECT_FALSE(m.modem.dial(QString::fromLatin1(number))) << number;
    }
    EXPECT_TRUE(m.written.isEmpty());
    // Digits, comma, hyphen, '=', '#', '*' and 'W' are all accepted in a dial string.
    EXPECT_TRUE(m.modem.dial(QStringLiteral("9,01-23=4#*W5")));
}

TEST(HayesModemTest, AnUnansweredDialCountsTheSecondsDownAndTimesOut)
{
    ModemLine m;
    m.line.setDialOutcome(Outcome::NoAnswer);
    // With a 3-second dial time-out the driver reports 3, 2, 1 and then the time-out, with no
    // other status between, and returns to Idle.
    m.modem.setDialTimeout(3);
    QSignalSpy timedOut(&m.modem, &HayesModem::dialTimedOut);
    m.modem.dial(QStringLiteral("1"));
    ASSERT_TRUE(m.stepUntil([&] { return timedOut.count() > 0; }, 100));
    const std::vector<StatusLine> expected{{int(ModemStatus::DialCount), "3"},
                                           {int(ModemStatus::DialCount), "2"},
                                           {int(ModemStatus::DialCount), "1"},
                                           {int(ModemStatus::DialTimeout), ""}};
    EXPECT_EQ(m.statuses, expected);
    EXPECT_EQ(m.modem.mode(), HayesModem::Mode::Idle);
}

TEST(HayesModemTest, WaitForCallAnswersAfterTheRingsAndConnects)
{
    ModemLine m;
    // Answers on the first ring. The simulated line must see exactly one answer before the driver
    // goes online.
    m.modem.autoAnswer(1);
    m.line.callIn(m.clock.now());
    ASSERT_TRUE(m.stepUntil([&] { return m.modem.isOnline(); }, 400));
    EXPECT_EQ(m.line.answers(), 1);
    EXPECT_TRUE(m.written.endsWith("ATD\r")); // the answer string as configured
    EXPECT_TRUE(m.saw(ModemStatus::ModemRing));
}

TEST(HayesModemTest, CarrierLossInTheDataEndsTheCallAndKeepsTheDataBeforeIt)
{
    ModemLine m;
    QSignalSpy lost(&m.modem, &HayesModem::noCarrier);
    m.modem.dial(QStringLiteral("1"));
    ASSERT_TRUE(m.stepUntil([&] { return m.modem.isOnline(); }, 200));
    // Thirty ticks let the panel's first frame reach the link. After that every bytesArrived
    // handler is dropped, so the test reads the data line itself.
    m.step(30); // the panel's first frame reaches the link
    // From here the test reads the data line itself.
    QObject::disconnect(&m.modem.dataLine(), &platform::SerialLink::bytesArrived, nullptr, nullptr);
    // "NO CARR" is only part of the marker, so all ten bytes reach the data line. Completing "NO
    // CARRIER" with CRLF then fires noCarrier once, marks the carrier absent and takes the driver
    // offline.
    m.port.inject("abcNO CARR");
    EXPECT_EQ(m.modem.dataLine().readAll(), QByteArray("abcNO CARR")); // not yet the whole marker
    m.port.inject("IER\r\n");
    EXPECT_EQ(lost.count(), 1);
    EXPECT_EQ(m.modem.dataLine().carrier(), platform::Carrier::Absent);
    EXPECT_FALSE(m.modem.isOnline());
}

TEST(HayesModemTest, EventsThatArriveWhileAHandlerWaitsReachTheProgramInOrderAndOnce)
{
    ModemLine m;
    std::vector<int> order;
    bool waiting = false;
    // The ring handler steps 80 ticks inside itself and marks the end of that wait with -1. The
    // connect status must be recorded between the ring and that mark, and only once, so events
    // raised during the nested wait are neither held back until after it nor repeated.
    QObject::connect(&m.modem, &HayesModem::status, [&](int s, const QString&) {
        order.push_back(s);
        if (s == int(ModemStatus::ModemRing) && !waiting) {
            // As the ring handler's wait does: time passes and bytes arrive.
            waiting = true;
            m.step(80);
            order.push_back(-1);
            waiting = false;
        }
    });
    QSignalSpy connected(&m.modem, &HayesModem::connected);
    m.modem.autoAnswer(1);
    m.line.callIn(m.clock.now());
    ASSERT_TRUE(m.stepUntil([&] { return connected.count() > 0; }, 400));
    const auto ring = std::find(order.begin(), order.end(), int(ModemStatus::ModemRing));
    const auto connect = std::find(order.begin(), order.end(), int(ModemStatus::ModemConnect));
    const auto waitEnd = std::find(order.begin(), order.end(), -1);
    ASSERT_NE(connect, order.end());
    // The connection made during the ring's wait is known inside that wait.
    EXPECT_LT(ring, connect);
    EXPECT_LT(connect, waitEnd);
    EXPECT_EQ(std::count(order.begin(), order.end(), int(ModemStatus::ModemConnect)), 1);
    EXPECT_EQ(connected.count(), 1);
}

TEST(DialSequenceTest, RetriesAfterTheWaitOrAbortsByTheDiallingOptions)
{
    // Each case gives the far end's answer, the abort flags and the number of dials expected. With
    // no matching flag, a busy line is dialled 3 times, the 3 passed to start. A matching OnBusy
    // or OnNoDialTone flag stops after the first dial. OnNoCarrier does not stop an unanswered
    // call, which is still dialled 3 times.
    struct Case {
        Outcome outcome;
        std::uint8_t abortFlags;
        int expectedDials;
    };
    for (const Case c : {Case{Outcome::Busy, 0, 3}, Case{Outcome::Busy, panellink::dial_abort::OnBusy, 1},
                         Case{Outcome::NoDialTone, panellink::dial_abort::OnNoDialTone, 1},
                         Case{Outcome::NoAnswer, panellink::dial_abort::OnNoCarrier, 3}}) {
        ModemLine m;
        m.modem.setDialTimeout(2);
        m.line.setDialOutcome(c.outcome);
        DialSequence dialer(m.modem, m.clock);
        dialer.start(QStringLiteral("77"), 3, 1, c.abortFlags);
        ASSERT_TRUE(m.stepUntil(
            [&] {
                // The sequence is ticked inside the condition, once per step, because
                // ModemLine::step does not tick it.
                dialer.tick();
                return dialer.result() != DialSequence::Result::Running;
            },
            2000));
        EXPECT_EQ(dialer.result(), DialSequence::Result::Failed);
        EXPECT_EQ(int(m.line.dialled().size()), c.expectedDials);
    }

    ModemLine m;
    DialSequence dialer(m.modem, m.clock);
    dialer.start(QStringLiteral("77"), 3, 1, 0);
    ASSERT_TRUE(m.stepUntil([&] { return dialer.result() != DialSequence::Result::Running; }, 400));
    EXPECT_EQ(dialer.result(), DialSequence::Result::Connected);
}

} // namespace

// append returns nothing on success and a failure otherwise. A failure carries a reason and
// followsOn, which is false for the first failure of a run and true for each one after it. Any
// append that succeeds ends the run, so the next failure is a first again. The failing paths are a
// directory, which cannot be opened as a file, and a device that takes no bytes.
TEST(DialLog, AppendsEachLineAndMarksTheFailuresAfterTheFirstOfARun)
{
    QTemporaryDir dir;
    panellink::DialLog log;
    log.setPath(dir.filePath("DIAL.LOG"));
    EXPECT_FALSE(log.append("ATDT123").has_value());
    EXPECT_FALSE(log.append("CONNECT").has_value());
    QFile f(log.path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("ATDT123\nCONNECT\n"));

    // A file that cannot be opened, and a device that takes no bytes (a full disk).
    for (const QString& failing : {dir.path(), QStringLiteral("/dev/full")}) {
        log.setPath(failing);
        const auto first = log.append("OK");
        ASSERT_TRUE(first.has_value()) << failing.toStdString();
        EXPECT_FALSE(first->reason.isEmpty());
        EXPECT_FALSE(first->followsOn);
        const auto next = log.append("OK");
        ASSERT_TRUE(next.has_value());
        EXPECT_TRUE(next->followsOn) << "the run goes on";
        log.setPath(dir.filePath("DIAL.LOG"));
        EXPECT_FALSE(log.append("OK").has_value());
        log.setPath(failing);
        const auto again = log.append("OK");
        ASSERT_TRUE(again.has_value());
        EXPECT_FALSE(again->followsOn) << "a line taken ended the run";
        log.setPath(dir.filePath("DIAL.LOG"));
        EXPECT_FALSE(log.append("OK").has_value());
    }
}
