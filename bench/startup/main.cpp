// bench/startup: the time from exec to the login window, idle, of the
// program against a bare program that holds as many widgets of each kind in
// as many top-level windows, laid out plainly and shown the same way; both
// censuses are printed, and a bare program that is not the program's match
// kind for kind, or a goal missed, fails the bench. Both
// are process starts ended by the window probe at their login window; the
// least and the median of several runs are printed, the goal judged on the
// median. One row per case of the store. Run with
// QT_QPA_PLATFORM=offscreen where there is no display.
#include "ProgramFolder.h"
#include "WidgetCensus.h"
#include "common/FilledStore.h"

#include <QCoreApplication>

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
    std::printf("%-36s %21s %21s %13s %6s\n", "", "program ms", "bare ms", "ratio", "");
    std::printf("%-36s %10s %10s %10s %10s %6s %6s %6s\n", "case", "least", "median", "least", "median", "least",
                "median", "goal");
    bool allMet = true;
    for (const Case& c : Cases) {
        ProgramFolder folder;
        folder.copyIn(QStringLiteral(BARE_PATH), QStringLiteral("bare"));
        if (c.configurations) {
            benchstore::StoreFiller filler(folder.path(QStringLiteral("filler.CF")));
            filler.fillTo(c.configurations, folder.path(QStringLiteral("QMX64.CF")));
        }
        // The first start, which also writes the store's root entries, counts
        // the windows; the bare program plans its build from that census, and
        // its first start counts what it built.
        const QString programCensus = folder.path(QStringLiteral("program.census"));
        const QString plan = folder.path(QStringLiteral("bare.plan"));
        const QString bareCensus = folder.path(QStringLiteral("bare.census"));
        const auto program = [&] { return folder.run(QStringLiteral("qmx64")); };
        const auto bare = [&] { return folder.run(QStringLiteral("bare"), {plan}); };
        if (folder.run(QStringLiteral("qmx64"), {}, programCensus) < 0
            || folder.run(QStringLiteral("bare"), {QStringLiteral("--plan"), programCensus, plan}) < 0
            || folder.run(QStringLiteral("bare"), {plan}, bareCensus) < 0) {
            std::printf("%-36s did not reach its login window\n", c.name);
            return 1;
        }
        std::printf("%s\n", c.name);
        const bool honest = bareMatches(readCensus(programCensus), readCensus(bareCensus));
        Timings programMs, bareMs;
        if (!takeTurns(program, bare, programMs, bareMs)) {
            std::printf("  a run did not reach its login window\n");
            return 1;
        }
        const double ratio = programMs.median() / bareMs.median();
        const char* verdict = !honest    ? "the bound is wrong: the bare program is not the program's match"
                              : ratio < 1 ? "the bound is wrong: the bare program is heavier than the program"
                              : ratio <= c.goal ? "ok"
                                                : "OVER: the goal is not met";
        std::printf("%-36s %10.1f %10.1f %10.1f %10.1f %6.2f %6.2f %6.2f  %s\n", "", programMs.least(),
                    programMs.median(), bareMs.least(), bareMs.median(), programMs.least() / bareMs.least(), ratio,
                    c.goal, verdict);
        allMet = allMet && honest && ratio >= 1 && ratio <= c.goal;
    }
    std::printf(allMet ? "every goal met\n" : "a goal not met\n");
    return allMet ? 0 : 1;
}
