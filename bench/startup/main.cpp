// bench/startup: the time from exec to the login window, idle, of the
// program against a bare program that holds as many widgets of each kind in
// as many top-level windows, laid out plainly and shown the same way; both
// censuses are printed, and a bare program that is not the program's match
// kind for kind, or a goal missed, fails the bench. Both
// are process starts ended by the window probe at their login window; each
// time is the least of several runs. One row per case of the store. Run with
// QT_QPA_PLATFORM=offscreen where there is no display.
#include "WidgetCensus.h"
#include "common/FilledStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <cstdio>

using namespace startupbench;

namespace {

// A start's time moves a lot from run to run; the least of many is steadier.
constexpr int Runs = 15;
// How far the bare program's count of a kind of widget may be off the program's.
constexpr int WidgetsOffAKind = 3;

struct Case {
    const char* name;
    int configurations; // in the store's "Configurations" folder
    double goal;        // the most the program may take, in bare programs
};

const Case Cases[] = {
    {"store with no configurations", 0, 1.30},
    {"5,000 configurations in the store", 5000, 1.35},
};

// A program folder of its own for each case: the program copied in (its
// folder is where it looks for its files), its own user settings with no
// link, its own temporary folder for the single-instance socket.
class Scratch {
public:
    Scratch()
    {
        QDir(dir_.path()).mkpath(QStringLiteral("config/qmx64"));
        QDir(dir_.path()).mkpath(QStringLiteral("tmp"));
        QFile(path(QStringLiteral("tmp"))).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                          | QFileDevice::ExeOwner);
        QFile reg(path(QStringLiteral("config/qmx64/Registry.ini")));
        reg.open(QIODevice::WriteOnly);
        reg.write("[Software\\Security\\Port]\r\nPortDev=0\r\n");
        QFile::copy(QStringLiteral(QMX64_PATH), path(QStringLiteral("qmx64")));
        QFile::copy(QStringLiteral(BARE_PATH), path(QStringLiteral("bare")));
    }
    QString path(const QString& name) const { return dir_.filePath(name); }

    // Runs a program of the folder to its login window; its time in ms, or -1.
    double run(const QString& program, const QStringList& args, const QString& census = QString()) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("tmp")));
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(PROBE_PATH));
        env.insert(QStringLiteral("QMX_PROBE_WINDOW"), QStringLiteral("frmLogin"));
        if (!census.isEmpty())
            env.insert(QStringLiteral("QMX_PROBE_CENSUS"), census);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir_.path());
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer t;
        t.start();
        p.start(path(program), args);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return -1;
        return double(t.nsecsElapsed()) / 1e6;
    }

private:
    QTemporaryDir dir_;
};

std::map<QString, int> totalsByKind(const Census& c)
{
    std::map<QString, int> totals;
    for (const WindowCensus& w : c)
        for (const Pool* pool : {&w.shownPool, &w.pagedPool, &w.hiddenPool})
            for (const auto& [kind, n] : pool->widgets)
                totals[kind] += n;
    return totals;
}

int total(const Census& c, Pool WindowCensus::*pool)
{
    int n = 0;
    for (const WindowCensus& w : c)
        n += (w.*pool).total();
    return n;
}

// The bare program is as heavy as the program when it holds the same
// widgets, kind for kind, to within a few of a kind, in as many windows,
// its shown windows as large. Prints both censuses; says where they differ.
bool bareMatches(const Census& program, const Census& bare)
{
    bool ok = program.size() == bare.size();
    if (!ok)
        std::printf("  the bare program has %zu top-level windows, the program %zu\n", bare.size(), program.size());
    // Each window the program shows, the bare one shows as large: a first paint fills it.
    for (const WindowCensus& w : program) {
        if (!w.shown)
            continue;
        const auto peer = std::find_if(bare.begin(), bare.end(), [&](const auto& b) { return b.name == w.name; });
        if (peer == bare.end() || !peer->shown || peer->width < w.width || peer->height < w.height) {
            std::printf("  the bare program does not show %s at %dx%d\n", qPrintable(w.name), w.width, w.height);
            ok = false;
        }
    }
    std::map<QString, int> p = totalsByKind(program), b = totalsByKind(bare);
    std::printf("  %-18s %8s %8s\n", "widgets", "program", "bare");
    std::map<QString, int> kinds = p;
    kinds.insert(b.begin(), b.end());
    for (const auto& [kind, unused] : kinds) {
        const int off = b[kind] - p[kind];
        const bool near = std::abs(off) <= WidgetsOffAKind;
        std::printf("  %-18s %8d %8d%s\n", qPrintable(kind), p[kind], b[kind], near ? "" : "  differs");
        ok = ok && near;
    }
    // Where they sit is told, not checked: a view's scroll bars and a tab
    // bar's scroll buttons show as their contents need.
    const struct { const char* name; Pool WindowCensus::*pool; } pools[] = {
        {"on show", &WindowCensus::shownPool},
        {"on pages off show", &WindowCensus::pagedPool},
        {"hidden", &WindowCensus::hiddenPool},
    };
    for (const auto& [name, pool] : pools)
        std::printf("  %-18s %8d %8d\n", name, total(program, pool), total(bare, pool));
    std::printf("  %-18s %8zu %8zu\n", "top-level windows", program.size(), bare.size());
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("%-36s %12s %12s %7s %6s\n", "case", "program ms", "bare ms", "ratio", "goal");
    bool allMet = true;
    for (const Case& c : Cases) {
        Scratch scratch;
        if (c.configurations) {
            benchstore::StoreFiller filler(scratch.path(QStringLiteral("filler.CF")));
            filler.fillTo(c.configurations, scratch.path(QStringLiteral("QMX64.CF")));
        }
        // The first start, which also writes the store's root entries, counts the windows.
        const QString programCensus = scratch.path(QStringLiteral("program.census"));
        const QString bareCensus = scratch.path(QStringLiteral("bare.census"));
        if (scratch.run(QStringLiteral("qmx64"), {}, programCensus) < 0
            || scratch.run(QStringLiteral("bare"), {programCensus}, bareCensus) < 0) {
            std::printf("%-36s did not reach its login window\n", c.name);
            return 1;
        }
        std::printf("%s\n", c.name);
        const bool honest = bareMatches(readCensus(programCensus), readCensus(bareCensus));
        double program = 1e300, bare = 1e300;
        for (int i = 0; i < Runs; ++i) {
            const double p = scratch.run(QStringLiteral("qmx64"), {});
            const double b = scratch.run(QStringLiteral("bare"), {programCensus});
            if (p < 0 || b < 0) {
                std::printf("  a run did not reach its login window\n");
                return 1;
            }
            program = std::min(program, p);
            bare = std::min(bare, b);
        }
        const double ratio = program / bare;
        const char* verdict = !honest    ? "the bound is wrong: the bare program is not the program's match"
                              : ratio < 1 ? "the bound is wrong: the bare program is heavier than the program"
                              : ratio <= c.goal ? "ok"
                                                : "OVER: the goal is not met";
        std::printf("%-36s %12.1f %12.1f %7.2f %6.2f  %s\n", "", program, bare, ratio, c.goal, verdict);
        allMet = allMet && honest && ratio >= 1 && ratio <= c.goal;
    }
    std::printf(allMet ? "every goal met\n" : "a goal not met\n");
    return allMet ? 0 : 1;
}
