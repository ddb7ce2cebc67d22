// bench/transfer: a full read and a full write of a 1C image, and a read of
// the event log, against the simulated panel over a pseudo-terminal, the
// panel pacing its bytes at 9600 baud. Prints each measured time divided by the least time the
// protocol allows: every frame byte at 10 bits at 9600 baud, plus the
// link's wait of 5 ticks between a reply and the next request.
#include "config/model/SectionRegistry.h"
#include "image/PanelImage.h"
#include "link/LinkHost.h"
#include "link/LinkSession.h"
#include "link/PanelImageTransfer.h"
#include "link/TraceLog.h"
#include "link/TransferHost.h"
#include "panel-sim/SimulatedPanel.h"
#include "platform/QtSerialLink.h"
#include "platform/SteadyTickClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <random>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr double SecondsPerByte = 10.0 / 9600.0;
constexpr double AfterReplyWait = panellink::ticks::AfterReplyDirect / platform::TicksPerSecond;

// The panel on the master side of a pseudo-terminal, in its own thread.
class PanelServer {
public:
    explicit PanelServer(std::uint8_t dv) : panel_(dv)
    {
        panel_.setReplyDelay(0);
        std::mt19937 rng(7);
        for (auto& b : panel_.image())
            b = static_cast<char>(rng());
        panel_.recomputeChecksums();
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master_);
        unlockpt(master_);
        name_ = ptsname(master_);
        slave_ = open(name_.c_str(), O_RDWR | O_NOCTTY);
        termios t{};
        tcgetattr(slave_, &t);
        cfmakeraw(&t);
        tcsetattr(slave_, TCSANOW, &t);
        thread_ = std::thread([this] { run(); });
    }
    ~PanelServer()
    {
        stop_ = true;
        thread_.join();
        close(slave_);
        close(master_);
    }
    const std::string& device() const { return name_; }

private:
    static panelsim::Ticks nowTicks()
    {
        using namespace std::chrono;
        return static_cast<panelsim::Ticks>(
            duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count() * platform::TicksPerSecond / 1e9);
    }
    void run()
    {
        using clock = std::chrono::steady_clock;
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 1) > 0 && (p.revents & POLLIN)) {
                char buf[256];
                const ssize_t n = read(master_, buf, sizeof buf);
                if (n > 0)
                    panel_.receive(QByteArray(buf, static_cast<int>(n)), nowTicks());
            }
            const QByteArray out = panel_.takeDue(nowTicks());
            // One byte per 1/960 s, against absolute deadlines so sleeps do not add up.
            auto next = clock::now();
            for (const char c : out) {
                std::this_thread::sleep_until(next);
                if (write(master_, &c, 1) != 1)
                    break;
                next += std::chrono::nanoseconds(static_cast<long long>(SecondsPerByte * 1e9));
            }
        }
    }

    panelsim::SimulatedPanel panel_;
    int master_ = -1, slave_ = -1;
    std::string name_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

// The port, remembering when each frame went out and what came back.
class TimedPort : public platform::QtSerialLink {
public:
    struct Frame {
        char letter;
        int bytes;
        qint64 atNs;
    };
    std::vector<Frame> sent;
    qint64 receivedBytes = 0;
    QElapsedTimer clock;

    bool write(const QByteArray& block) override
    {
        sent.push_back({block.size() > 3 ? block[3] : char(0), static_cast<int>(block.size()), clock.nsecsElapsed()});
        return QtSerialLink::write(block);
    }
    QByteArray readAll() override
    {
        QByteArray b = QtSerialLink::readAll();
        receivedBytes += b.size();
        return b;
    }
};

struct Measure {
    double seconds = 0;
    double least = 0;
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
    if (!port.open(QString::fromStdString(server.device()), {}, &error)) {
        std::fprintf(stderr, "bench/transfer: %s\n", qPrintable(error));
        return 1;
    }
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] { link.service(); });
    tick.start();

    auto waitFor = [&](const std::function<bool()>& done, int seconds) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < seconds * 1000)
            app.processEvents(QEventLoop::AllEvents, 1);
        return done();
    };
    auto idle = [&] { return link.state().ActiveCommand == 0 && link.state().PendingCommand == 0; };

    link.beginDirectSession();
    if (!waitFor([&] { return link.state().InSession && idle(); }, 10)) {
        std::fprintf(stderr, "bench/transfer: no session\n");
        return 1;
    }

    // One transfer: from its first request to its completion; the least time
    // counts the bytes both ways and one wait per reply that a request follows.
    auto run = [&](char letter, const std::function<bool()>& start, const std::function<bool()>& done) {
        const std::size_t firstFrame = port.sent.size();
        const qint64 bytesBefore = port.receivedBytes;
        start();
        if (!waitFor(done, 120)) {
            std::fprintf(stderr, "bench/transfer: %c did not complete\n", letter);
            std::exit(1);
        }
        const qint64 end = port.clock.nsecsElapsed();
        Measure m;
        std::size_t first = firstFrame;
        while (first < port.sent.size() && port.sent[first].letter != letter)
            ++first;
        int sentBytes = 0, requests = 0;
        for (std::size_t i = first; i < port.sent.size(); ++i) {
            sentBytes += port.sent[i].bytes;
            ++requests;
        }
        // Replies are the frames received after the polls before the first request.
        const qint64 received = port.receivedBytes - bytesBefore;
        const qint64 pollReplies = static_cast<qint64>(first - firstFrame) * 9;
        m.seconds = (end - port.sent[first].atNs) / 1e9;
        m.least = (sentBytes + (received - pollReplies)) * SecondsPerByte + (requests - 1) * AfterReplyWait;
        std::printf("%-5s %3d requests %6d bytes  measured %.3f s  least %.3f s  ratio %.3f\n",
                    letter == 'E' ? "read" : letter == 'F' ? "events" : "write", requests, static_cast<int>(sentBytes + received - pollReplies),
                    m.seconds, m.least, m.seconds / m.least);
        return m;
    };

    const Measure read = run('E', [&] { return transfer.startRead(); }, [&] { return idle(); });
    // A full write: a configuration that differs everywhere, first write of the session.
    InitialiseAllSections(true);
    link.state().ImageExchanged = false;
    const Measure write = run('e', [&] { return transfer.startWrite(); }, [&] { return idle(); });
    // The event log: 1794 bytes in chunks of 64, as Retrieve queues it.
    const Measure events = run('F', [&] { link.state().PendingCommand = 'F'; return true; }, [&] { return idle(); });
    std::printf("total ratio %.3f\n", (read.seconds + write.seconds + events.seconds)
                                          / (read.least + write.least + events.least));
    tick.stop();
    port.close();
    ReleaseCurrentPanel();
    return 0;
}
