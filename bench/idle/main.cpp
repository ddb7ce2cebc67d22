// bench/idle: how much of a core the program uses while it waits at the
// main window. Each case brings the program's real windows into one state
// against the simulated panel on a pseudo-terminal, then lets the event loop
// run for a while and prints the process's CPU time over the wall time.
//
//   bench/idle [--seconds N] [case...]      (default: every case, 30 s each)
//
// A case is one row of the table below: a name, a goal, the steps that
// bring the program into its state and, for a state that is a modal window,
// how to open it (the measurement then runs inside that window's loop), when
// it is ready and how to close it. The "floor" line first measures an empty
// event loop, which no case can go below on the machine at hand: at rest the
// main window keeps no timer running that would wake it.
#include "ScratchProgram.h"
#include "link/LinkState.h"
#include "main/MainForm.h"
#include "main/SessionLink.h"
#include "main/live/TRealForm.h"
#include "platform/SerialLink.h"
#include "platform/WaitUntil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {

struct Program {
    ScratchProgram& program;
    PanelSimProcess& panel;
    TMainForm& form() const { return program.form(); }
    panellink::LinkState& link() const { return program.form().Session->state(); }
};

struct IdleCase {
    const char* name;
    const char* what;
    double goal; // CPU time over wall time stays below this
    // Brings the started program into the state to measure; false when it could not.
    std::function<bool(Program&)> enter;
    // A modal window to measure in: opens it (returning when it closes),
    // tells when it is ready and closes it. Empty for the others.
    std::function<void(Program&)> open = {};
    std::function<bool(Program&)> ready = {};
    std::function<void(Program&)> close = {};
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

bool startSession(Program& p)
{
    p.form().btnStartClick();
    return waitFor([&] { return p.link().InSession && p.link().ActiveCommand == 0 && p.link().PendingCommand == 0; },
                   10000);
}

const IdleCase Cases[] = {
    {"offline", "at the main window, port open, no session", 0.003,
     [](Program& p) { return p.form().Session->port().isOpen(); }},
    {"polling", "in a session with the simulated panel, polling", 0.01, startSession},
    // The monitor keeps the status request queued: a record each transmit tick.
    {"monitor", "the real-time monitor open in a session, refreshing", 0.01, startSession,
     [](Program& p) { p.form().btnRealTimeClick(); },
     [](Program&) { return RealForm && RealForm->isVisible() && !RealForm->VoltMsg->text().contains('?'); },
     [](Program&) { RealForm->DoneBtnClick(); }},
};

double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Runs one case; returns false when the program could not be brought into its state.
bool measure(const IdleCase& c, int seconds, bool& met)
{
    PanelSimProcess panel;
    if (!panel.start()) {
        std::fprintf(stderr, "bench/idle: the simulated panel did not start\n");
        return false;
    }
    ScratchProgram program;
    if (!program.writeRegistry(ScratchProgram::directLinkOnCom1(panel.device())) || !program.start()) {
        std::fprintf(stderr, "bench/idle: the program did not start\n");
        return false;
    }
    Program p{program, panel};
    if (!c.enter(p)) {
        std::fprintf(stderr, "bench/idle: %s: the program did not reach the state (%s)\n", c.name, c.what);
        return false;
    }
    // The measurement runs on timers, so that it goes on inside a modal
    // window's own loop: wait until ready, settle, then measure over the
    // wall time only.
    QEventLoop loop;
    QElapsedTimer wall, sinceEnter;
    sinceEnter.start();
    double cpu0 = 0, ratio = -1;
    QTimer ready;
    auto finish = [&] {
        ratio = (processCpuSeconds() - cpu0) / (double(wall.nsecsElapsed()) / 1e9);
        if (c.close)
            c.close(p);
        loop.quit();
    };
    QObject::connect(&ready, &QTimer::timeout, [&] {
        const bool isReady = !c.ready || c.ready(p);
        if (!isReady && sinceEnter.elapsed() < 10000)
            return;
        ready.stop();
        if (!isReady) {
            std::fprintf(stderr, "bench/idle: %s: the window did not get ready (%s)\n", c.name, c.what);
            if (c.close)
                c.close(p);
            loop.quit();
            return;
        }
        QTimer::singleShot(500, [&] {
            cpu0 = processCpuSeconds();
            wall.start();
            QTimer::singleShot(seconds * 1000, finish);
        });
    });
    ready.start(20);
    if (c.open)
        QTimer::singleShot(0, [&] { c.open(p); });
    loop.exec();
    if (ratio < 0)
        return false;
    met = ratio < c.goal;
    std::printf("%-8s %-52s cpu/wall %.4f (%.2f%% of a core; goal < %.2f%%) %s\n", c.name, c.what, ratio,
                ratio * 100, c.goal * 100, met ? "ok" : "OVER");
    std::fflush(stdout);
    return true;
}

// What an empty event loop costs on this machine: the floor under every case.
void measureFloor(int seconds)
{
    QElapsedTimer wall;
    const double cpu0 = processCpuSeconds();
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double ratio = (processCpuSeconds() - cpu0) / (double(wall.nsecsElapsed()) / 1e9);
    std::printf("%-8s %-52s cpu/wall %.4f (%.2f%% of a core)\n", "floor", "an empty event loop", ratio, ratio * 100);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int seconds = 30;
    QStringList chosen;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == "--seconds" && i + 1 < argc)
            seconds = QString::fromLocal8Bit(argv[++i]).toInt();
        else
            chosen << a;
    }
    if (chosen.isEmpty() || chosen.contains(QStringLiteral("floor")))
        measureFloor(seconds);
    int failures = 0;
    for (const IdleCase& c : Cases) {
        if (!chosen.isEmpty() && !chosen.contains(QString::fromLatin1(c.name)))
            continue;
        bool met = false;
        if (!measure(c, seconds, met) || !met)
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
