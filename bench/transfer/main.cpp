// bench/transfer: a full read and a full write of a 1C image, and a read of
// the event log, against the simulated panel over a pseudo-terminal whose
// line is paced both ways at 9600 baud. Prints each measured time divided by
// the least time the protocol allows: every byte both ways at 10 bits at
// 9600 baud, plus 4 tick periods for every gap between a reply and the next
// request (the transmit trigger's count of 5 ticks, which on a clock of
// whole ticks runs out after 4 to 5 periods; the link times it from the
// reply's last byte, so that it is 4 periods however late in its tick that
// byte was read).
//
// A ratio below 1 means the least time is not a bound: the bench says so
// and fails; so does a ratio above the goal.
#include "config/model/SectionRegistry.h"
#include "image/PanelImage.h"
#include "link/LinkHost.h"
#include "link/LinkSession.h"
#include "link/PanelImageTransfer.h"
#include "link/TraceLog.h"
#include "link/TransferHost.h"
#include "link/TriggerWakeup.h"
#include "panel-sim/LinePacer.h"
#include "panel-sim/PseudoTerminal.h"
#include "panel-sim/SimulatedPanel.h"
#include "platform/QtSerialLink.h"
#include "platform/SteadyTickClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <functional>
#include <random>
#include <thread>

namespace {

constexpr int Baud = panelsim::PseudoTerminal::PacedBaud;
constexpr double SecondsPerByte = double(panelsim::LinePacer::BitsPerByte) / Baud;
// The shortest wait between a reply's last byte and the next request.
constexpr double LeastAfterReplyWait = (panellink::ticks::AfterReplyDirect - 1) / platform::TicksPerSecond;
// The program adds at most this much to the least time.
constexpr double Goal = 1.10;

// The panel on the master side of a pseudo-terminal, served in its own thread.
class PanelServer {
public:
    explicit PanelServer(std::uint8_t dv) : panel_(dv)
    {
        panel_.setReplyDelay(0);
        std::mt19937 rng(7);
        for (auto& b : panel_.image())
            b = static_cast<char>(rng());
        panel_.recomputeChecksums();
        if (!pty_.open("bench/transfer"))
            return;
        panelsim::PseudoTerminal::Handlers h;
        h.received = [this](const QByteArray& bytes, panelsim::Ticks now) { panel_.receive(bytes, now); };
        h.due = [this](panelsim::Ticks now) { return panel_.takeDue(now); };
        thread_ = std::thread([this, h] { pty_.serveUntil(h, Baud, stop_); });
    }
    ~PanelServer()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    const std::string& device() const { return pty_.deviceName(); }

private:
    panelsim::SimulatedPanel panel_;
    panelsim::PseudoTerminal pty_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

// The port, remembering each frame it sent and how much had come back by then.
class TimedPort : public platform::QtSerialLink {
public:
    struct Frame {
        char letter;
        int bytes;
        qint64 atNs;
        qint64 receivedBefore;
    };
    std::vector<Frame> sent;
    qint64 receivedBytes = 0;
    QElapsedTimer clock;

    bool write(const QByteArray& block) override
    {
        sent.push_back({block.size() > 3 ? block[3] : char(0), static_cast<int>(block.size()), clock.nsecsElapsed(),
                        receivedBytes});
        return QtSerialLink::write(block);
    }
    QByteArray readAll() override
    {
        QByteArray b = QtSerialLink::readAll();
        receivedBytes += b.size();
        return b;
    }
};

struct Bench {
    panellink::LinkSession& link;
    panellink::PanelImageTransfer& transfer;
};

struct TransferCase {
    const char* name;
    char letter; // of the transfer's requests; the time runs from the first one
    std::function<void(Bench&)> start;
};

const TransferCase Cases[] = {
    {"read", 'E', [](Bench& b) { b.transfer.startRead(); }},
    // A configuration that differs everywhere, the first write of the session.
    {"write", 'e',
     [](Bench& b) {
         InitialiseAllSections(true);
         b.link.state().ImageExchanged = false;
         b.transfer.startWrite();
     }},
    // The event log: 1794 bytes in chunks of 64, as Retrieve queues it.
    {"events", 'F', [](Bench& b) { b.link.state().PendingCommand = 'F'; }},
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InitialiseAllSections(true);
    PanelServer server(0x1C);

    TimedPort port;
    port.clock.start();
    platform::SteadyTickClock ticks;
    panellink::LinkHost host;
    panellink::TransferHost transferHost;
    panellink::TraceLog trace;
    panellink::LinkSession link(port, ticks, host, trace);
    panellink::PanelImageTransfer transfer(link.state(), trace, transferHost);
    link.setImageTransfer(&transfer);
    link.setConnectionType(panellink::ConnectionType::Direct);
    QObject::connect(&port, &platform::SerialLink::bytesArrived, [&] { link.onBytesAvailable(); });
    QString error;
    if (server.device().empty() || !port.open(QString::fromStdString(server.device()), {}, &error)) {
        std::fprintf(stderr, "bench/transfer: no line to the panel %s\n", qPrintable(error));
        return 1;
    }
    // The link is woken as the program wakes it: once, when its first trigger falls due.
    panellink::TriggerWakeup wakeup(link.timers(), ticks, [&] { return port.isOpen(); });
    QObject::connect(&wakeup.timer(), &QTimer::timeout, [&] {
        link.service();
        wakeup.schedule();
    });

    // Waits as the program waits, asleep until the next event (a spinning
    // wait would keep the thread busy and make every wake-up on a loaded
    // machine wait for its turn).
    auto waitFor = [&](const std::function<bool()>& done, int seconds) {
        bool timedOut = false;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [&] { timedOut = true; });
        limit.start(seconds * 1000);
        while (!done() && !timedOut)
            app.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        return done();
    };
    auto idle = [&] { return link.state().ActiveCommand == 0 && link.state().PendingCommand == 0; };

    link.beginDirectSession();
    if (!waitFor([&] { return link.state().InSession && idle(); }, 10)) {
        std::fprintf(stderr, "bench/transfer: no session\n");
        return 1;
    }

    Bench bench{link, transfer};
    int failures = 0;
    double measuredTotal = 0, leastTotal = 0;
    for (const TransferCase& c : Cases) {
        const std::size_t before = port.sent.size();
        c.start(bench);
        if (!waitFor(idle, 120)) {
            std::fprintf(stderr, "bench/transfer: %s did not complete\n", c.name);
            return 1;
        }
        const qint64 end = port.clock.nsecsElapsed();
        std::size_t first = before;
        while (first < port.sent.size() && port.sent[first].letter != c.letter)
            ++first;
        if (first == port.sent.size()) {
            std::fprintf(stderr, "bench/transfer: %s sent no request '%c'\n", c.name, c.letter);
            return 1;
        }
        // Every byte both ways from the first request on, and one least wait
        // after each reply that a request follows.
        qint64 bytes = port.receivedBytes - port.sent[first].receivedBefore;
        const int requests = static_cast<int>(port.sent.size() - first);
        for (std::size_t i = first; i < port.sent.size(); ++i)
            bytes += port.sent[i].bytes;
        const double measured = (end - port.sent[first].atNs) / 1e9;
        const double least = bytes * SecondsPerByte + (requests - 1) * LeastAfterReplyWait;
        const double ratio = measured / least;
        const char* verdict = ratio < 1 ? "BELOW THE LEAST: the bound is wrong" : ratio > Goal ? "OVER" : "ok";
        if (ratio < 1 || ratio > Goal)
            ++failures;
        std::printf("%-6s %3d requests %6lld bytes  measured %7.3f s  least %7.3f s  ratio %.3f (goal <= %.2f) %s\n",
                    c.name, requests, static_cast<long long>(bytes), measured, least, ratio, Goal, verdict);
        std::fflush(stdout);
        measuredTotal += measured;
        leastTotal += least;
    }
    std::printf("total ratio %.3f\n", measuredTotal / leastTotal);
    wakeup.timer().stop();
    port.close();
    ReleaseCurrentPanel();
    return failures == 0 ? 0 : 1;
}
