// bench/idle: how much of a core the program uses while it waits at the
// main window. Each case brings the program's real windows into one state
// against the simulated panel on a pseudo-terminal, then lets the event loop
// run for a while and prints the process's CPU time over the wall time.
//
//   bench/idle [--seconds N] [case...]      (default: every case, 30 s each)
//
// A case is one row of the table below: a name, a goal and the steps that
// bring the program into its state. The "floor" line first measures an
// empty event loop with the main window's two timers, which no case can go
// below on the machine at hand.
#include "ScratchProgram.h"
#include "link/LinkState.h"
#include "main/MainForm.h"
#include "main/SessionLink.h"
#include "platform/SerialLink.h"
#include "platform/WaitUntil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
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

const IdleCase Cases[] = {
    {"offline", "at the main window, port open, no session", 0.003,
     [](Program& p) { return p.form().Session->port().isOpen(); }},
    {"polling", "in a session with the simulated panel, polling", 0.01,
     [](Program& p) {
         p.form().btnStartClick();
         return waitFor([&] { return p.link().InSession && p.link().ActiveCommand == 0 && p.link().PendingCommand == 0; },
                        10000);
     }},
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
    // Settle, then measure over the wall time only.
    waitFor([] { return false; }, 500);
    QElapsedTimer wall;
    const double cpu0 = processCpuSeconds();
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double cpu = processCpuSeconds() - cpu0;
    const double ratio = cpu / (double(wall.nsecsElapsed()) / 1e9);
    met = ratio < c.goal;
    std::printf("%-8s %-50s cpu/wall %.4f (%.2f%% of a core; goal < %.2f%%) %s\n", c.name, c.what, ratio,
                ratio * 100, c.goal * 100, met ? "ok" : "OVER");
    std::fflush(stdout);
    return true;
}

// What an empty event loop with the main window's two timers (a tenth of a
// second and a second) costs on this machine: the floor under every case.
void measureFloor(int seconds)
{
    QTimer tenth, second;
    QObject::connect(&tenth, &QTimer::timeout, [] {});
    QObject::connect(&second, &QTimer::timeout, [] {});
    tenth.start(100);
    second.start(1000);
    QElapsedTimer wall;
    const double cpu0 = processCpuSeconds();
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double ratio = (processCpuSeconds() - cpu0) / (double(wall.nsecsElapsed()) / 1e9);
    std::printf("%-8s %-50s cpu/wall %.4f (%.2f%% of a core)\n", "floor", "an empty event loop with the two window timers",
                ratio, ratio * 100);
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
