// bench/idle: how much of a core the program uses while it waits. Each case
// brings the program's real windows into one state against the simulated
// panel, which answers as soon as the line allows (no reply delay), its line
// paced byte by byte at 9600 baud both ways as a real cable carries it, then
// lets the event loop run for a while and prints the process's CPU time over
// the wall time, the main thread's wake-ups and the window frames painted
// each second: each the median of five windows of the case's time. A case
// that talks to the panel first times the program's requests; then the bare
// poller (idle-poller), a plain QSerialPort and QTimer program against a
// panel of its own, starts beside it at that rate, reading on every
// readyRead as any Qt program does, and the program and the poller are
// measured in the same windows, side by side, so that the load of the moment
// lands on both. Such a case's goal is the median over those windows of the
// program's figure over the poller's, so what it bounds is what the program
// adds over Qt itself. A program lighter than that poller means the poller
// is no bound, and fails the bench. Beside it runs the same poller as a
// QApplication that shows the line's RX and TX lamps in a window, as a plain
// Qt program paints them (lit by a byte, out half a second after the last);
// polling, the program may cost at most 1.10 times that one. The panels and the pollers are started
// as plain child processes (ChildProcess.h), so that they leave nothing in
// the measured program's event loop.
//
//   bench/idle [--seconds N] [case...]   (default: every case, N = 30: five windows of 6 s)
//
// A case is one row of the table below: a name, a goal, the steps that
// bring the program into its state and, for a state that is a modal window,
// how to open it (the measurement then runs inside that window's loop), when
// it is ready and how to close it. Every case is printed against the floor,
// an empty event loop measured first, which no case can go below on the
// machine at hand; a case with a reference row has its goal over that row's
// figure instead. The cases run on an X display: the one in DISPLAY, else a
// virtual one (Xvfb) when it is installed; only without either offscreen,
// which paints nothing to a screen and so reads low.
#include "ChildProcess.h"
#include "ScratchProgram.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "main/MainForm.h"
#include "main/SessionLink.h"
#include "main/live/TRealForm.h"
#include "operators/TfrmLogin.h"
#include "platform/SerialLink.h"
#include "platform/WaitUntil.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Program {
    ScratchProgram& program;
    TMainForm& form() const { return program.form(); }
    panellink::LinkState& link() const { return program.form().Session->state(); }
};

struct IdleCase {
    const char* name;
    const char* what;
    // CPU time over wall time stays at or below this (over the reference's,
    // when one is named; for a case that polls, this many times the bare
    // poller's in the same windows); below 0 for a row that is only a reference.
    double goal;
    // Brings the started program into the state to measure; false when it
    // could not. Empty: the case is measured at the start-up's login.
    std::function<bool(Program&)> enter;
    // A modal window to measure in: opens it (returning when it closes),
    // tells when it is ready and closes it. Empty for the others.
    std::function<void(Program&)> open = {};
    std::function<bool(Program&)> ready = {};
    std::function<void(Program&)> close = {};
    // The row whose figure the goal is counted over; none: the goal is absolute.
    const char* reference = nullptr;
    // The request the case polls the panel with, and the data its reply
    // carries, for the bare poller beside it; 0 for a case that sends none.
    // The goal of a case that sends one is a ratio to that poller.
    char request = 0;
    int replyData = 0;
    // At most this many times the poller that shows the lamps; below 0: shown, not judged.
    double lampGoal = -1;
};

bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    QTimer wake;
    wake.start(20);
    platform::waitUntil([&] { return done() || t.elapsed() > ms; });
    return done();
}

bool portOpen(Program& p) { return p.form().Session->port().isOpen(); }

bool startSession(Program& p)
{
    p.form().btnStartClick();
    return waitFor([&] { return p.link().InSession && p.link().ActiveCommand == 0 && p.link().PendingCommand == 0; },
                   10000);
}

// A login as plain Qt builds it: the same fields and buttons with nothing of
// the program's, the reference for the program's login window.
QPointer<QDialog> bareLogin;

void execBareLogin()
{
    QDialog d(QApplication::activeWindow());
    d.setWindowTitle(QStringLiteral("Login"));
    auto* form = new QFormLayout(&d);
    auto* name = new QLineEdit(&d);
    auto* password = new QLineEdit(&d);
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Login Name"), name);
    form->addRow(QStringLiteral("Password"), password);
    form->addRow(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d));
    name->setFocus();
    bareLogin = &d;
    d.exec();
}

const IdleCase Cases[] = {
    {"offline", "at the main window, port open, no session", 0.003, portOpen},
    {"bare-login", "a bare Qt login dialog over the main window", -1, portOpen,
     [](Program&) { execBareLogin(); }, [](Program&) { return bareLogin && bareLogin->isVisible(); },
     [](Program&) { bareLogin->reject(); }},
    // No steps: measured where the start-up shows its login, nobody logged in yet.
    {"login", "the login window of the start-up", 0.001, {},
     [](Program&) { frmLogin->exec(); }, [](Program&) { return frmLogin->isVisible(); },
     [](Program&) { frmLogin->btnCancelClick(); }, "bare-login"},
    {"relogin", "the login window of Change Login", 0.001, portOpen,
     [](Program&) { frmLogin->exec(); }, [](Program&) { return frmLogin->isVisible(); },
     [](Program&) { frmLogin->btnCancelClick(); }, "bare-login"},
    // Over the poller's reads the program runs its link and lights the line's lamps.
    {"polling", "in a session with the simulated panel, polling", 2.0, startSession, {}, {}, {}, nullptr, 'N', 0, 1.10},
    // The monitor keeps the status request queued: a record each transmit tick.
    {"monitor", "the real-time monitor open in a session, refreshing", 1.3, startSession,
     [](Program& p) { p.form().btnRealTimeClick(); },
     [](Program&) { return RealForm && RealForm->isVisible() && !RealForm->VoltMsg->text().contains('?'); },
     [](Program&) { RealForm->DoneBtnClick(); }, nullptr, 'M', 25},
};

// Each figure is the median of this many windows of a case's time: a
// window that another process's burst lands in does not make the figure.
constexpr int Windows = 5;

// The panel answers as soon as the line allows, as a panel on the bench does.
const QStringList PanelArguments = {"--version", "1C", "--pace", "--reply-delay", "0"};

// How long the program's requests are timed to set its pollers' rate.
constexpr int CalibrationMs = 3000;
// How long a poller runs before it is measured, as the program settles first.
constexpr int SettleMs = 1000;

// The length of each window of a case's time, in milliseconds.
int windowMs(int seconds) { return std::max(1, seconds * 1000 / Windows); }

double cpuSeconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Times the main thread went to sleep and was woken.
long mainThreadWakeUps()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_nvcsw;
}

// Counts the frames the windows paint: one update request per window per
// frame. It watches the windows open when a measurement starts, not every
// event of the program, which would add its own cost to the program's.
class FrameCounter : public QObject {
public:
    long frames = 0;
    void watchWindows()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!watched_.contains(w)) {
                w->installEventFilter(this);
                watched_ << w;
            }
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::UpdateRequest)
            ++frames;
        return false;
    }

private:
    QList<QPointer<QWidget>> watched_;
};

struct Figures {
    double ratio = -1; // CPU time over wall time
    double wakeUpsPerSecond = 0;
    double framesPerSecond = 0;
    double requestsPerSecond = 0;
};

// The median of each figure over the windows.
Figures median(std::vector<Figures> windows)
{
    Figures m;
    const auto middle = [&](double Figures::*figure) {
        std::sort(windows.begin(), windows.end(), [&](const auto& a, const auto& b) { return a.*figure < b.*figure; });
        m.*figure = windows[windows.size() / 2].*figure;
    };
    for (double Figures::*figure : {&Figures::ratio, &Figures::wakeUpsPerSecond, &Figures::framesPerSecond,
                                     &Figures::requestsPerSecond})
        middle(figure);
    return m;
}

// What a measurement reads at each end of a window: running counts.
struct Sample {
    double cpuSeconds = 0;
    long wakeUps = 0;
    long frames = 0;
    long requests = 0;
};
using Sampler = std::function<Sample()>;

// This process: its CPU time, its main thread's wake-ups, the frames painted and the requests counted.
Sampler ownSampler(const FrameCounter& frames, const long& requests)
{
    return [&frames, &requests] {
        return Sample{cpuSeconds(CLOCK_PROCESS_CPUTIME_ID), mainThreadWakeUps(), frames.frames, requests};
    };
}

// Another process of the bench's own, read from outside: its CPU time and
// its main thread's wake-ups; empty when its clock cannot be had.
Sampler processSampler(qint64 pid)
{
    clockid_t clock{};
    if (clock_getcpuclockid(pid_t(pid), &clock) != 0)
        return {};
    const QString status = QStringLiteral("/proc/%1/task/%1/status").arg(pid);
    return [clock, status] {
        Sample s{cpuSeconds(clock)};
        // Read from this process, whose own figure it adds to: kept light.
        QFile f(status);
        static const QByteArray key = "\nvoluntary_ctxt_switches:";
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray text = f.readAll();
            if (const qsizetype at = text.indexOf(key); at >= 0)
                s.wakeUps = std::strtol(text.constData() + at + key.size(), nullptr, 10);
        }
        return s;
    };
}

// Each process's figures in each window, process by process.
using WindowFigures = std::vector<std::vector<Figures>>;

// Measures processes as they run now, all in the same windows, from inside
// whatever loop is running when `start` is called: each window reads every
// process at its start and at its end, so whatever load the machine has at
// a moment lands on all of them. `done` gets each window's figures.
class Measurement {
public:
    explicit Measurement(std::vector<Sampler> samplers) : samplers_(std::move(samplers)) {}
    void start(int seconds, std::function<void(const WindowFigures&)> done)
    {
        windowMs_ = windowMs(seconds);
        done_ = std::move(done);
        windows_.assign(samplers_.size(), {});
        begin();
    }

private:
    std::vector<Sample> sampleAll() const
    {
        std::vector<Sample> s;
        for (const Sampler& sample : samplers_)
            s.push_back(sample());
        return s;
    }
    void begin()
    {
        start_ = sampleAll();
        wall_.start();
        QTimer::singleShot(windowMs_, Qt::PreciseTimer, [this] { end(); });
    }
    void end()
    {
        const std::vector<Sample> now = sampleAll();
        const double wall = double(wall_.nsecsElapsed()) / 1e9;
        for (std::size_t i = 0; i < samplers_.size(); ++i) {
            const Sample& s = now[i];
            const Sample& b = start_[i];
            windows_[i].push_back({(s.cpuSeconds - b.cpuSeconds) / wall, (s.wakeUps - b.wakeUps) / wall,
                                   (s.frames - b.frames) / wall, (s.requests - b.requests) / wall});
        }
        if (int(windows_[0].size()) < Windows)
            begin();
        else
            done_(windows_);
    }

    std::vector<Sampler> samplers_;
    int windowMs_ = 1000;
    std::function<void(const WindowFigures&)> done_;
    WindowFigures windows_;
    QElapsedTimer wall_;
    std::vector<Sample> start_;
};

// One process's figure over another's in each window, each pair from the
// same window, smallest first.
std::vector<double> windowRatios(const std::vector<Figures>& over, const std::vector<Figures>& under)
{
    std::vector<double> r;
    for (std::size_t i = 0; i < over.size() && i < under.size(); ++i)
        r.push_back(under[i].ratio > 0 ? over[i].ratio / under[i].ratio : std::numeric_limits<double>::infinity());
    std::sort(r.begin(), r.end());
    return r;
}

void print(const char* name, const char* what, const Figures& f, double floor)
{
    std::printf("%-10s %-52s %.2f%% of a core (%+.2f%% over the floor), %4.0f wake-ups/s, %3.0f frames/s, %4.1f "
                "requests/s",
                name, what, f.ratio * 100, (f.ratio - floor) * 100, f.wakeUpsPerSecond, f.framesPerSecond,
                f.requestsPerSecond);
}

// The bare poller beside a case, a program of its own (a QCoreApplication,
// or with `lamps` a QApplication showing the line's lamps): the request the
// case sends, at the program's rate, to a panel of its own.
class BarePoller {
public:
    bool start(const IdleCase& c, double perSecond, bool lamps)
    {
        if (!panel_.start(PanelArguments)) {
            std::fprintf(stderr, "bench/idle: the bare poller's panel did not start\n");
            return false;
        }
        panellink::TransmitFrame f;
        f.set(c.request, 0, 0);
        const QByteArray request(reinterpret_cast<const char*>(f.bytes()), qsizetype(f.finish()));
        QStringList args;
        if (lamps)
            args << QStringLiteral("--lamps");
        args << panel_.device() << QString::fromLatin1(request.toHex())
             << QString::number(std::max(1L, std::lround(1000 / perSecond)));
        if (process_.start(QStringLiteral(POLLER_PATH), args))
            sample_ = processSampler(process_.pid());
        if (!sample_)
            std::fprintf(stderr, "bench/idle: the bare poller did not start\n");
        return bool(sample_);
    }
    const Sampler& sampler() const { return sample_; }
    bool running() { return process_.running(); }
    // Ends it, and puts the rate it polled at into `figures`; false when it
    // did not run to its end or its panel did not answer.
    bool finish(const IdleCase& c, Figures& figures)
    {
        // Its input closing ends it; it tells what it wrote and read, and for how long.
        process_.closeInput();
        const bool ended = process_.waitForExit(10000);
        const QList<QByteArray> counts = process_.output().simplified().split(' ');
        const bool told = counts.size() == 3;
        const long requests = told ? counts[0].toLong() : 0;
        const long long replyBytes = told ? counts[1].toLongLong() : 0;
        const long long pollingMs = told ? counts[2].toLongLong() : 0;
        const long long bytesPerReply = qint64(panellink::frame::HeaderSize) + c.replyData + 2;
        if (!ended || requests == 0 || pollingMs <= 0 || replyBytes < (requests - 1) * bytesPerReply) {
            std::fprintf(stderr, "bench/idle: the bare poller did not run to its end, or its panel did not answer\n");
            return false;
        }
        figures.requestsPerSecond = double(requests) * 1000 / double(pollingMs);
        return true;
    }

private:
    PanelSim panel_;
    ChildProcess process_;
    Sampler sample_;
};

// What a case measured: the program's figures and, for a case that polls,
// those of its two pollers measured in the same windows, and the median
// over those windows of the program's figure over the plain poller's.
struct CaseFigures {
    Figures program; // a negative ratio: the case could not be measured
    Figures poller;
    Figures lampPoller;
    // The program's figure over the plain poller's and over the lamp poller's, window by window, smallest first.
    std::vector<double> times, lampTimes;
};

double medianOf(const std::vector<double>& sorted) { return sorted.empty() ? -1 : sorted[sorted.size() / 2]; }

// The mean time between the requests sent at these moments, in seconds; 0 with fewer than two.
double meanInterval(const std::vector<qint64>& sentAtMs)
{
    if (sentAtMs.size() < 2)
        return 0;
    return double(sentAtMs.back() - sentAtMs.front()) / 1000 / double(sentAtMs.size() - 1);
}

// Measures one case in the state the program is in now. A case that polls
// first times the program's requests, then starts its pollers at that rate
// and measures the three side by side.
CaseFigures measureState(const IdleCase& c, Program& p, int seconds, FrameCounter& frames)
{
    CaseFigures out;
    // The measurement runs on timers, so that it goes on inside a modal
    // window's own loop: wait until ready, settle, then measure over the
    // wall time only.
    QEventLoop loop;
    QElapsedTimer sinceEnter;
    sinceEnter.start();
    long requests = 0;
    std::vector<qint64> sentAtMs;
    QObject::connect(&p.form().Session->port(), &platform::SerialLink::bytesSent, [&] {
        ++requests;
        sentAtMs.push_back(sinceEnter.elapsed());
    });
    BarePoller poller, lampPoller;
    std::unique_ptr<Measurement> m;
    bool measured = false;
    const auto finish = [&] {
        if (c.close)
            c.close(p);
        loop.quit();
    };
    const auto measureAll = [&] {
        frames.watchWindows();
        std::vector<Sampler> samplers{ownSampler(frames, requests)};
        if (c.request)
            samplers.insert(samplers.end(), {poller.sampler(), lampPoller.sampler()});
        m = std::make_unique<Measurement>(samplers);
        m->start(seconds, [&](const WindowFigures& w) {
            out.program = median(w[0]);
            if (c.request) {
                out.poller = median(w[1]);
                out.lampPoller = median(w[2]);
                out.times = windowRatios(w[0], w[1]);
                out.lampTimes = windowRatios(w[0], w[2]);
            }
            measured = true;
            finish();
        });
    };
    const auto startPollers = [&] {
        const double interval = meanInterval(sentAtMs);
        if (interval <= 0) {
            std::fprintf(stderr, "bench/idle: %s: the program sent no request to poll at its rate\n", c.name);
            return finish();
        }
        if (!poller.start(c, 1 / interval, false) || !lampPoller.start(c, 1 / interval, true))
            return finish();
        QTimer::singleShot(SettleMs, [&] {
            if (!poller.running() || !lampPoller.running()) {
                std::fprintf(stderr, "bench/idle: a bare poller ended before it was measured\n");
                return finish();
            }
            measureAll();
        });
    };
    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, [&] {
        const bool isReady = !c.ready || c.ready(p);
        if (!isReady && sinceEnter.elapsed() < 10000)
            return;
        ready.stop();
        if (!isReady) {
            std::fprintf(stderr, "bench/idle: %s: the window did not get ready (%s)\n", c.name, c.what);
            return finish();
        }
        QTimer::singleShot(500, [&] {
            if (!c.request)
                return measureAll();
            sentAtMs.clear();
            QTimer::singleShot(CalibrationMs, startPollers);
        });
    });
    ready.start(20);
    if (c.open)
        QTimer::singleShot(0, [&] { c.open(p); });
    loop.exec();
    if (!measured)
        out.program.ratio = -1;
    else if (c.request && (!poller.finish(c, out.poller) || !lampPoller.finish(c, out.lampPoller)))
        out.program.ratio = -1;
    return out;
}

// Runs one case: the program started against a panel of its own, brought
// into the case's state and measured there; a case with no steps to its
// state is measured at the start-up's login window, before any login.
CaseFigures measure(const IdleCase& c, int seconds, FrameCounter& frames)
{
    CaseFigures out;
    PanelSim panel;
    if (!panel.start(PanelArguments)) {
        std::fprintf(stderr, "bench/idle: the simulated panel did not start\n");
        return out;
    }
    ScratchProgram program;
    Program p{program};
    bool reached = false;
    if (!c.enter)
        program.atLogin = [&] {
            reached = true;
            out = measureState(c, p, seconds, frames);
        };
    if (!program.writeRegistry(ScratchProgram::directLinkOnCom1(panel.device())) || !program.start()) {
        std::fprintf(stderr, "bench/idle: the program did not start\n");
        return {};
    }
    if (c.enter) {
        reached = c.enter(p);
        if (reached)
            out = measureState(c, p, seconds, frames);
    }
    if (!reached)
        std::fprintf(stderr, "bench/idle: %s: the program did not reach the state (%s)\n", c.name, c.what);
    return out;
}

// What an empty event loop costs on this machine: the floor under every case.
double measureFloor(int seconds, FrameCounter& frames)
{
    static const long noRequests = 0;
    Measurement m({ownSampler(frames, noRequests)});
    double floor = -1;
    QEventLoop loop;
    QTimer::singleShot(0, [&] {
        m.start(seconds, [&](const WindowFigures& w) {
            floor = median(w[0]).ratio;
            loop.quit();
        });
    });
    loop.exec();
    return floor;
}

// The program over one of its pollers: the median over the windows of their
// figures' ratio against `goal` (below 0: shown, not judged). False when the
// goal is missed or the program is lighter than the poller in every window:
// where the two cost the same, the windows fall on both sides of 1, and that
// is no wrong bound.
bool meetsGoalOver(const char* poller, const std::vector<double>& times, const Figures& program,
                   const Figures& figures, double goal)
{
    const double m = medianOf(times);
    const bool judged = goal >= 0;
    const bool met = !judged || m <= goal;
    const bool bound = !judged || (!times.empty() && times.back() >= 1);
    std::printf("%-10s the program uses %.2f times %s in the same windows (%.2f to %.2f; adds %+.2f%% of a core)", "",
                m, poller, times.front(), times.back(), (program.ratio - figures.ratio) * 100);
    if (judged)
        std::printf("; goal <= %.2f times %s%s", goal, met ? "ok" : "OVER",
                    bound ? "" : "; the bound is wrong: the poller is heavier than the program in every window");
    std::printf("\n");
    return met && bound;
}

// A polling case against its pollers, measured in the same windows: its goal
// over the plain poller and, where it has one, over the poller that shows the lamps.
bool meetsPollerGoal(const IdleCase& c, const CaseFigures& f, double floor)
{
    print("", "a bare Qt poller (QCoreApplication) as many requests", f.poller, floor);
    std::printf("\n");
    print("", "the same poller as a QApplication showing the lamps", f.lampPoller, floor);
    std::printf("\n");
    const bool plain = meetsGoalOver("its plain poller", f.times, f.program, f.poller, c.goal);
    const bool lamps = meetsGoalOver("the poller with lamps", f.lampTimes, f.program, f.lampPoller, c.lampGoal);
    std::fflush(stdout);
    return plain && lamps;
}

// A virtual X display for the run when there is no display and Xvfb is
// installed: the program then paints as it does on a screen.
class VirtualDisplay {
public:
    bool start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            // Xvfb tries displays until one is free and tells of each it finds taken.
            freopen("/dev/null", "w", stderr);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // It writes the display's number and a line end once it is ready.
        std::string number;
        char c = 0;
        while (pid_ > 0 && number.size() < 8) {
            const ssize_t n = read(fds[0], &c, 1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0 || c == '\n')
                break;
            number += c;
        }
        close(fds[0]);
        if (number.empty())
            return false;
        name_ = ":" + number;
        return true;
    }
    ~VirtualDisplay()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

} // namespace

int main(int argc, char** argv)
{
    VirtualDisplay xvfb;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        if (qEnvironmentVariableIsEmpty("DISPLAY") && xvfb.start())
            qputenv("DISPLAY", QByteArray::fromStdString(xvfb.name()));
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    std::printf("on %s%s\n", qPrintable(QApplication::platformName()),
                QApplication::platformName() == "xcb" ? qPrintable(" display " + qEnvironmentVariable("DISPLAY"))
                                                      : " (no X display: figures read low)");
    FrameCounter frames;
    int seconds = 30;
    QStringList chosen;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == "--seconds" && i + 1 < argc)
            seconds = QString::fromLocal8Bit(argv[++i]).toInt();
        else
            chosen << a;
    }
    std::printf("each figure the median of %d windows of %.1f s\n", Windows, windowMs(seconds) / 1000.0);
    const double floor = measureFloor(seconds, frames);
    std::printf("%-10s %-52s %.2f%% of a core\n", "floor", "an empty event loop", floor * 100);
    std::fflush(stdout);
    // A chosen case brings the row it is measured against.
    QStringList wanted = chosen;
    for (const IdleCase& c : Cases)
        if (c.reference && chosen.contains(QString::fromLatin1(c.name)))
            wanted << QString::fromLatin1(c.reference);
    QMap<QString, double> measured;
    int failures = 0;
    for (const IdleCase& c : Cases) {
        if (!chosen.isEmpty() && !wanted.contains(QString::fromLatin1(c.name)))
            continue;
        const CaseFigures cf = measure(c, seconds, frames);
        const Figures& f = cf.program;
        if (f.ratio < 0) {
            ++failures;
            continue;
        }
        measured[QString::fromLatin1(c.name)] = f.ratio;
        print(c.name, c.what, f, floor);
        if (c.request) {
            std::printf("\n");
            if (!meetsPollerGoal(c, cf, floor))
                ++failures;
            continue;
        }
        const double base = c.reference ? measured.value(QString::fromLatin1(c.reference), -1) : 0;
        const bool met = c.goal < 0 || (base >= 0 && f.ratio <= base + c.goal);
        if (c.goal < 0)
            std::printf("; a reference");
        else if (c.reference)
            std::printf("; goal <= %s + %.2f%%", c.reference, c.goal * 100);
        else
            std::printf("; goal <= %.2f%%", c.goal * 100);
        std::printf(" %s\n", c.goal < 0 ? "" : met ? "ok" : "OVER");
        std::fflush(stdout);
        if (!met)
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
