// bench/startup: the time from exec to the login window, idle, of the
// program against a bare program that holds as many widgets of each kind in
// as many top-level windows, laid out plainly and shown the same way; both
// censuses are printed, and a bare program that is not the program's match
// kind for kind, or a goal missed, fails the bench. Both are process starts
// ended by the window probe at their login window. Each case of the store is
// timed in two folders: the one the first start finds (nothing saved yet; the
// probe ends that start at its login), and the one a first run leaves after
// its Exit, which every later start finds: the language files and every
// window's state, which the bare program's peer is a settings file it saved
// at its own first run's end and restores. The least and the median of
// several runs are printed, and the instructions of one run of each under
// callgrind; the goal is judged on the instructions, which do not move with
// the machine's load (on the median where valgrind is missing). Run with
// QT_QPA_PLATFORM=offscreen where there is no display.
#include "FirstRun.h"
#include "ProgramFolder.h"
#include "WidgetCensus.h"
#include "common/FilledStore.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <cstdio>

using namespace startupbench;

namespace {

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

// The folders a start finds.
struct FolderKind {
    const char* name;
    bool afterExit; // a first run has ended with Exit in it
};

const FolderKind Folders[] = {
    {"first start", false},
    {"after the first run's Exit", true},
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

// One folder of one case: its censuses, timed runs and counts, printed as a
// row; true when the bare program is the program's match and the goal is met.
bool timeFolder(const Case& c, const FolderKind& kind, const QString& store, const QString& valgrind)
{
    ProgramFolder folder;
    folder.copyIn(QStringLiteral(BARE_PATH), QStringLiteral("bare"));
    if (kind.afterExit ? !firstRunInto({&folder}, store)
                       : !store.isEmpty() && !folder.copyIn(store, QStringLiteral("QMX64.CF"))) {
        std::printf("%s, %s: the folder could not be made\n", c.name, kind.name);
        return false;
    }
    // The program's first start here counts its windows (in a new folder it
    // also writes the store's root entries); the bare program plans its build
    // from that census, after its own first run where the program had one,
    // and its first start counts what it built.
    const QString programCensus = folder.path(QStringLiteral("program.census"));
    const QString plan = folder.path(QStringLiteral("bare.plan"));
    const QString bareCensus = folder.path(QStringLiteral("bare.census"));
    const QString state = folder.path(QStringLiteral("bare.ini"));
    const QStringList bareArgs = kind.afterExit ? QStringList{plan, state} : QStringList{plan};
    if (folder.run(QStringLiteral("qmx64"), {}, programCensus) < 0
        || folder.run(QStringLiteral("bare"), {QStringLiteral("--plan"), programCensus, plan}) < 0
        || (kind.afterExit && folder.run(QStringLiteral("bare"), {QStringLiteral("--exit"), plan, state}) < 0)
        || folder.run(QStringLiteral("bare"), bareArgs, bareCensus) < 0) {
        std::printf("%s, %s: did not reach its login window\n", c.name, kind.name);
        return false;
    }
    std::printf("%s, %s\n", c.name, kind.name);
    const bool honest = bareMatches(readCensus(programCensus), readCensus(bareCensus));
    const auto program = [&] { return folder.run(QStringLiteral("qmx64")); };
    const auto bare = [&] { return folder.run(QStringLiteral("bare"), bareArgs); };
    Timings programMs, bareMs;
    if (!takeTurns(program, bare, programMs, bareMs)) {
        std::printf("  a run did not reach its login window\n");
        return false;
    }
    const double programCount =
        valgrind.isEmpty() ? -1 : folder.countInstructions(valgrind, QStringLiteral("qmx64"));
    const double bareCount =
        valgrind.isEmpty() ? -1 : folder.countInstructions(valgrind, QStringLiteral("bare"), bareArgs);
    const bool counted = programCount > 0 && bareCount > 0;
    if (!valgrind.isEmpty() && !counted)
        std::printf("  the runs under callgrind failed\n");
    const double timeRatio = programMs.median() / bareMs.median();
    const double countRatio = counted ? programCount / bareCount : 0;
    const double ratio = counted ? countRatio : timeRatio;
    const bool met = honest && timeRatio >= 1 && ratio >= 1 && ratio <= c.goal && (valgrind.isEmpty() || counted);
    const char* verdict = !honest                        ? "the bound is wrong: the bare program is not the program's match"
                          : timeRatio < 1 || ratio < 1   ? "the bound is wrong: the bare program is heavier than the program"
                          : !valgrind.isEmpty() && !counted ? "no count"
                          : ratio <= c.goal              ? "ok"
                                                         : "OVER: the goal is not met";
    std::printf("%-28s %8.1f %8.1f %8.1f %8.1f %6.2f %6.2f", "", programMs.least(), programMs.median(),
                bareMs.least(), bareMs.median(), programMs.least() / bareMs.least(), timeRatio);
    if (counted)
        std::printf(" %8.1f %8.1f %6.2f", programCount / 1e6, bareCount / 1e6, countRatio);
    else
        std::printf(" %8s %8s %6s", "-", "-", "-");
    std::printf(" %6.2f  %s\n", c.goal, verdict);
    return met;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // For the first run, which runs the program's windows in this process.
    QApplication app(argc, argv);
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty())
        std::printf("valgrind not found: the goals are judged on the median times\n");
    std::printf("%-28s %17s %17s %13s %22s\n", "", "program ms", "bare ms", "ratio", "M instructions");
    std::printf("%-28s %8s %8s %8s %8s %6s %6s %8s %8s %6s %6s\n", "case", "least", "median", "least", "median",
                "least", "median", "program", "bare", "ratio", "goal");
    bool allMet = true;
    for (const Case& c : Cases) {
        QTemporaryDir scratch;
        QString store;
        if (c.configurations) {
            store = scratch.filePath(QStringLiteral("filled.CF"));
            benchstore::StoreFiller filler(scratch.filePath(QStringLiteral("filler.CF")));
            if (!filler.fillTo(c.configurations, store)) {
                std::printf("%s: the store could not be filled\n", c.name);
                return 1;
            }
        }
        for (const FolderKind& kind : Folders)
            allMet = timeFolder(c, kind, store, valgrind) && allMet;
    }
    std::printf(allMet ? "every goal met\n" : "a goal not met\n");
    return allMet ? 0 : 1;
}
