// bench/startup: the time from exec to the login window, idle, of the
// program against a bare program that holds as many widgets of each kind in
// as many top-level windows, laid out plainly and shown the same way; both
// censuses are printed, and a bare program that is not the program's match
// kind for kind, or a goal missed, fails the bench. Both are process starts
// ended by the window probe at their login window. Each case of the store is
// timed in two folders: the one a first start finds (nothing saved yet; the
// probe ends that start at its login, and the folder is put back as it was
// before every run of the program), and the one a first run leaves after
// its Exit, which every later start finds: the language files and every
// window's state. There the bare program's peer is a plain Qt program: it
// loads its translation (a .qm file of as many texts as the program's
// language files hold) and restores its windows' geometry from the settings
// file it saved at its own first run's end; the older peer, which keeps
// every widget's texts in that file, is timed beside it. The least and the
// median of several runs are printed, and the instructions of one run of
// each under callgrind; the goal is judged on the instructions against the
// plain Qt program, which do not move with the machine's load (on the
// median where valgrind is missing). Run with QT_QPA_PLATFORM=offscreen
// where there is no display.
#include "FirstRun.h"
#include "ProgramFolder.h"
#include "WidgetCensus.h"
#include "common/FilledStore.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <functional>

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

// The texts the program's language files hold (every key of their sections
// but the header and the lists' counts): as many as a plain Qt program's
// translation holds.
int languageTexts(const ProgramFolder& folder)
{
    int n = 0;
    for (const char* name : {"ENG.INI", "ENG-H.INI", "ENG-P.INI"}) {
        QFile f(folder.path(QString::fromLatin1(name)));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        bool header = false;
        while (!f.atEnd()) {
            const QByteArray line = f.readLine().trimmed();
            if (line.startsWith('['))
                header = line.compare("[LANGUAGE]", Qt::CaseInsensitive) == 0;
            else if (const qsizetype eq = line.indexOf('='); eq > 0 && !header
                     && line.left(eq).trimmed().compare("Count", Qt::CaseInsensitive) != 0)
                ++n;
        }
    }
    return n;
}

// A peer of the program: the bare program with the state and translation it keeps.
struct Peer {
    const char* name;
    QStringList args;
    Timings ms;
    double count = -1;
};

void printRow(const char* caseName, const char* peer, const Timings& program, double programCount, const Peer& p)
{
    const bool counted = programCount > 0 && p.count > 0;
    std::printf("%-28s %-11s %8.1f %8.1f %8.1f %8.1f %6.2f %6.2f", caseName, peer, program.least(), program.median(),
                p.ms.least(), p.ms.median(), program.least() / p.ms.least(), program.median() / p.ms.median());
    if (counted)
        std::printf(" %8.1f %8.1f %6.2f", programCount / 1e6, p.count / 1e6, programCount / p.count);
    else
        std::printf(" %8s %8s %6s", "-", "-", "-");
}

// One folder of one case: its censuses, timed runs and counts, printed as a
// row a peer; true when the bare program is the program's match and the
// goal is met against the plain Qt program.
bool timeFolder(const Case& c, const FolderKind& kind, const QString& store, const QString& valgrind)
{
    ProgramFolder folder;
    folder.copyIn(QStringLiteral(BARE_PATH), QStringLiteral("bare"));
    if (kind.afterExit ? !firstRunInto({&folder}, store)
                       : !store.isEmpty() && !folder.copyIn(store, QStringLiteral("QMX64.CF"))) {
        std::printf("%s, %s: the folder could not be made\n", c.name, kind.name);
        return false;
    }
    // A first start finds the folder as it is now, every time: what the
    // census run and each timed run write (the store's root entries, the
    // working language files) is taken out again before the next.
    if (!kind.afterExit)
        folder.keepAsItIs();
    const auto programRun = [&](const QString& census) {
        return kind.afterExit || folder.putBack() ? folder.run(QStringLiteral("qmx64"), {}, census) : -1;
    };
    // The program's start here counts its windows; the bare program plans
    // its build from that census and makes its translation of as many texts
    // as the program's language files hold; after its own first run where
    // the program had one, its start counts what it built.
    const QString programCensus = folder.path(QStringLiteral("bench/program.census"));
    const QString plan = folder.path(QStringLiteral("bench/bare.plan"));
    const QString bareCensus = folder.path(QStringLiteral("bench/bare.census"));
    const QString translation = folder.path(QStringLiteral("bench/bare.qm"));
    const int texts = kind.afterExit ? languageTexts(folder) : 0;
    std::vector<Peer> peers;
    if (kind.afterExit) {
        peers.push_back({"plain Qt", {plan, QStringLiteral("--plain"), folder.path(QStringLiteral("bench/plain.ini")), translation}});
        peers.push_back({"texts kept", {plan, QStringLiteral("--texts"), folder.path(QStringLiteral("bench/texts.ini"))}});
    } else {
        peers.push_back({"plain Qt", {plan}});
    }
    bool made = programRun(programCensus) >= 0
        && folder.run(QStringLiteral("bare"), {QStringLiteral("--plan"), programCensus, plan}) >= 0
        && (!kind.afterExit
            || (texts > 0
                && folder.run(QStringLiteral("bare"), {QStringLiteral("--release"), plan, QString::number(texts), translation}) >= 0));
    for (const Peer& p : peers)
        made = made && (!kind.afterExit || folder.run(QStringLiteral("bare"), QStringList{QStringLiteral("--exit")} + p.args) >= 0);
    made = made && folder.run(QStringLiteral("bare"), peers.front().args, bareCensus) >= 0;
    if (!made) {
        std::printf("%s, %s: did not reach its login window\n", c.name, kind.name);
        return false;
    }
    std::printf("%s, %s", c.name, kind.name);
    if (kind.afterExit)
        std::printf(" (%d texts in the language files and the translation)", texts);
    std::printf("\n");
    const bool honest = bareMatches(readCensus(programCensus), readCensus(bareCensus));
    std::vector<std::function<double()>> runs{[&] { return programRun(QString()); }};
    for (const Peer& p : peers)
        runs.push_back([&] { return folder.run(QStringLiteral("bare"), p.args); });
    std::vector<Timings> timings;
    if (!takeTurns(runs, timings)) {
        std::printf("  a run did not reach its login window\n");
        return false;
    }
    const Timings& programMs = timings[0];
    for (size_t k = 0; k < peers.size(); ++k)
        peers[k].ms = timings[k + 1];
    double programCount = -1;
    if (!valgrind.isEmpty()) {
        if (kind.afterExit || folder.putBack())
            programCount = folder.countInstructions(valgrind, QStringLiteral("qmx64"));
        for (Peer& p : peers)
            p.count = folder.countInstructions(valgrind, QStringLiteral("bare"), p.args);
    }
    // Judged against the plain Qt program; the other peer is told beside it.
    const Peer& plain = peers.front();
    const bool counted = programCount > 0 && plain.count > 0;
    if (!valgrind.isEmpty() && !counted)
        std::printf("  the runs under callgrind failed\n");
    const double timeRatio = programMs.median() / plain.ms.median();
    const double ratio = counted ? programCount / plain.count : timeRatio;
    const bool met = honest && timeRatio >= 1 && ratio >= 1 && ratio <= c.goal && (valgrind.isEmpty() || counted);
    const char* verdict = !honest                        ? "the bound is wrong: the bare program is not the program's match"
                          : timeRatio < 1 || ratio < 1   ? "the bound is wrong: the bare program is heavier than the program"
                          : !valgrind.isEmpty() && !counted ? "no count"
                          : ratio <= c.goal              ? "ok"
                                                         : "OVER: the goal is not met";
    for (size_t k = 0; k < peers.size(); ++k) {
        printRow("", peers[k].name, programMs, programCount, peers[k]);
        if (k == 0)
            std::printf(" %6.2f  %s\n", c.goal, verdict);
        else
            std::printf(" %6s  told beside it\n", "-");
    }
    return met;
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each row as it is made
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // For the first run, which runs the program's windows in this process.
    QApplication app(argc, argv);
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty())
        std::printf("valgrind not found: the goals are judged on the median times\n");
    std::printf("%-28s %-11s %17s %17s %13s %22s\n", "", "", "program ms", "bare ms", "ratio", "M instructions");
    std::printf("%-28s %-11s %8s %8s %8s %8s %6s %6s %8s %8s %6s %6s\n", "case", "bare peer", "least", "median", "least",
                "median", "least", "median", "program", "bare", "ratio", "goal");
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
