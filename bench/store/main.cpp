// Opens, reads every entry of, adds to and saves into a store of 10, 100,
// 1,000 and 5,000 configurations, and saves into one just opened.
//
// Time. Each run of a step comes between two plain atomic writes (temporary
// file, flush, rename) of the store's own bytes; the step's figure is the
// median over its runs of its time against the mean of the two around it, so
// that the load of the moment lands in both, and one run's lucky or unlucky
// flush to disk does not decide it. The least times of the step and of the
// plain write are printed beside it. Each time leaves out what the bench's
// thread spent waiting for a processor (common/OwnTime.h): on a busy machine
// that is the other processes' time, and it would land on whichever of the
// step and its reference ran at the moment. The waits for the disk stay in.
// - The plain write is the least an add or a save can cost, since each writes
//   the file whole: an add or a save whose least time is under the plain
//   write's means that bound is wrong. (The least times: the median of a step
//   that costs little more than the plain write can fall under 1 by chance.)
// - A save costs at most twice the plain write from 100 entries on; at 10,
//   deflating the entry outweighs writing a file that small.
// - An open writes nothing and reads only what it checks: it stays under the
//   plain write.
// - Reading every entry inflates them all, which no write bounds.
// - The first save after an open reads the whole file, which the saves of a
//   store held open have in memory, to write it whole and to check that no
//   other program changed it: it is set against a peer that reads the file
//   whole and then writes it atomically, and costs at most 1.2 times that
//   from 1,000 entries on. (The open before it is not timed.)
//
// Growth. How a step's cost grows with the store is judged on the
// instructions it executes, counted by callgrind: unlike its time, the count
// is the same from run to run whatever else the machine does, so a verdict
// does not flip with the load. Each step may grow at most 1.10 times as fast
// as the file (1.00 is linear). The count leaves out the kernel's part (the
// flush to disk), which the time shows beside the plain write.
//
// Any goal missed, or growth that cannot be counted, fails the bench.
#include "common/FilledStore.h"
#include "common/OwnTime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define STORE_BENCH_COUNTS 1
#endif

namespace {

using namespace benchstore;

constexpr int Runs = 9; // odd: the median is one of them

// A save costs at most this many times the plain write, from SaveGoalFrom entries on.
constexpr double SaveGoal = 2.0;
constexpr int SaveGoalFrom = 100;
// The first save after an open costs at most this many times a read of the
// whole file and its plain write, from FirstSaveGoalFrom entries on.
constexpr double FirstSaveGoal = 1.2;
constexpr int FirstSaveGoalFrom = 1000;

// The fastest a step's instruction count may grow against the file's size.
constexpr double GrowthGoal = 1.10;

// The store sizes, in configurations: one row of the table each.
constexpr int Sizes[] = {10, 100, 1000, 5000};

enum Step { Open, Read, Add, Save, FirstSave, StepCount };
constexpr const char* StepNames[StepCount] = {"open", "read", "add", "save", "first"};

std::unique_ptr<TKestoCompoundFile> openedInConfigurations(const QString& path)
{
    auto s = std::make_unique<TKestoCompoundFile>(QString(), QString(), 512);
    s->Open(path);
    s->SetCurrentDirectory(QStringLiteral("\\QMX64\\Configurations"));
    return s;
}

// The steps, as the timed runs and the counted run both do them. Run i of a
// store of `size` entries: an add adds a new name, a save replaces an entry,
// and a first save replaces one in a store opened afresh just before it.
struct Steps {
    QString path;
    int size;
    std::unique_ptr<TKestoCompoundFile> reader = openedInConfigurations(path);
    std::unique_ptr<TKestoCompoundFile> writer = openedInConfigurations(path);
    // The store of the first save, opened before the step is timed. It
    // replaces the file the writer holds: the first saves come last.
    std::unique_ptr<TKestoCompoundFile> fresh;

    // What a step needs before it is timed.
    void prepare(Step step)
    {
        if (step == FirstSave) {
            fresh.reset();
            fresh = openedInConfigurations(path);
        }
    }

    void run(Step step, int i)
    {
        switch (step) {
        case Open: {
            TKestoCompoundFile s(QString(), QString(), 512);
            s.Open(path);
            break;
        }
        case Read:
            // Each read of an opened store reads its blocks from the file, after a look at the file's stamp.
            for (int e = 0; e < size; ++e) {
                QByteArray content;
                reader->OpenFile(entryName(e), content);
            }
            break;
        case Add:
            writer->AddFile(QStringLiteral("Added %1.C64R").arg(i), configuration(size + i), ConfigurationBytes);
            break;
        case Save:
            writer->ReplaceFile(entryName((i * 104729) % size), configuration(2 * size + i), ConfigurationBytes);
            break;
        case FirstSave:
            fresh->ReplaceFile(entryName((i * 7919) % size), configuration(3 * size + i), ConfigurationBytes);
            break;
        case StepCount:
            break;
        }
    }
};

// The time `op` takes, less the thread's wait for a processor meanwhile.
double milliseconds(const std::function<void()>& op)
{
    benchtime::OwnTimer t;
    t.start();
    op();
    return double(t.ownNs()) / 1e6;
}

#ifdef STORE_BENCH_COUNTS
// Under callgrind: runs each step once uncounted (what a process does once,
// such as binding its library calls, is no part of a step's growth), then
// once more between a reset and a dump of the counts named after the step.
// The steps go in the timed runs' order: the reader reads before the writer
// has replaced the file it opened.
int countSteps(const QString& path, int size)
{
    Steps steps{path, size};
    CALLGRIND_START_INSTRUMENTATION;
    for (int step = 0; step < StepCount; ++step) {
        steps.prepare(Step(step));
        steps.run(Step(step), 0);
        steps.prepare(Step(step));
        CALLGRIND_ZERO_STATS;
        steps.run(Step(step), 1);
        CALLGRIND_DUMP_STATS_AT(StepNames[step]);
    }
    return 0;
}
#endif

// The instructions each step of one store executes, from a run of this
// program under callgrind on a copy of it; none when they cannot be had.
std::optional<std::map<QString, double>> countInstructions(const QString& valgrind, const QString& storePath, int size,
                                                           const QString& workDir, QString* why)
{
    const QString copy = workDir + QStringLiteral("/counted.CF");
    const QString out = workDir + QStringLiteral("/callgrind.out");
    QFile::remove(copy);
    if (!QFile::copy(storePath, copy)) {
        *why = QStringLiteral("cannot copy the store");
        return std::nullopt;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(valgrind, {QStringLiteral("--tool=callgrind"), QStringLiteral("--instr-atstart=no"), QStringLiteral("-q"),
                       QStringLiteral("--callgrind-out-file=") + out, QCoreApplication::applicationFilePath(),
                       QStringLiteral("--count"), copy, QString::number(size)});
    if (!p.waitForFinished(30 * 60 * 1000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *why = QStringLiteral("the counted run under callgrind failed");
        return std::nullopt;
    }
    std::map<QString, double> counts;
    for (int dump = 1; dump <= StepCount; ++dump) {
        QFile f(out + QLatin1Char('.') + QString::number(dump));
        if (!f.open(QIODevice::ReadOnly))
            break;
        QString step;
        double totals = -1;
        while (!f.atEnd()) {
            const QByteArray line = f.readLine().trimmed();
            if (line.startsWith("desc: Trigger: Client Request: "))
                step = QString::fromLatin1(line.mid(31));
            else if (line.startsWith("totals: "))
                totals = line.mid(8).toDouble();
        }
        f.close();
        f.remove();
        if (!step.isEmpty() && totals >= 0)
            counts[step] = totals;
    }
    QFile::remove(out);
    if (counts.size() != StepCount) {
        *why = QStringLiteral("callgrind left no count of every step");
        return std::nullopt;
    }
    return counts;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--count")) {
#ifdef STORE_BENCH_COUNTS
        return countSteps(args[2], args[3].toInt());
#else
        return 1;
#endif
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QMX64.CF"));
    const QString plainPath = dir.filePath(QStringLiteral("plain.bin"));
    StoreFiller filler(dir.filePath(QStringLiteral("filler.CF")));

    QString noCounts;
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
#ifndef STORE_BENCH_COUNTS
    noCounts = QStringLiteral("built without valgrind/callgrind.h");
#endif
    if (valgrind.isEmpty())
        noCounts = QStringLiteral("valgrind not found");

    std::printf("step: open, read every entry, add, save into the store held open, first save after an open\n"
                "ref: a plain atomic write of the store's bytes; for the first save, a read of the whole file and "
                "then that write\n");
    std::printf("times %s\n", benchtime::OwnTimer::waitKnown()
                                   ? "less the bench's wait for a processor"
                                   : "on the clock (the wait for a processor cannot be had here: a busy machine moves them)");
    std::printf("%8s %9s  %-5s %9s %9s %8s %6s %10s %9s  %s\n", "entries", "file KB", "step", "ms", "ref ms", "x ref",
                "goal", "M instr", "per size", "");
    std::map<QString, double> countsBefore; // each step's instructions at the size before
    qint64 bytesBefore = 0;
    double worstSave = 0, worstFirstSave = 0, worstGrowth = 0;
    bool allMet = true;
    for (int size : Sizes) {
        if (!filler.fillTo(size, path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        const qint64 bytes = QFileInfo(path).size();
        // The store's own bytes, read before the clock starts: the plain
        // write is the least any store write of them can cost (a disk may
        // take other bytes dearer), and a fresh buffer's page faults would
        // make it dearer than that.
        QFile storeFile(path);
        if (!storeFile.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        const QByteArray plainBytes = storeFile.readAll();
        storeFile.close();

        // Counted on a copy of the store as filled, before the timed runs change it.
        QString why = noCounts;
        std::optional<std::map<QString, double>> counts;
        if (noCounts.isEmpty())
            counts = countInstructions(valgrind, path, size, dir.path(), &why);

        // Each run of a step between two plain writes, set against their mean.
        double least[StepCount], plain[StepCount], ratios[StepCount];
        {
            Steps steps{path, size};
            // Only their time is wanted.
            auto plainWrite = [&] { static_cast<void>(platform::writeFileAtomically(plainPath, plainBytes)); };
            // What a program that checks the file by reading it whole does before it writes it.
            auto readAndWrite = [&] {
                QByteArray bytes;
                if (platform::readWholeFile(path, bytes, 1LL << 31))
                    static_cast<void>(platform::writeFileAtomically(plainPath, bytes));
            };
            for (int step = 0; step < StepCount; ++step) {
                const std::function<void()> reference = step == FirstSave ? std::function<void()>(readAndWrite)
                                                                          : std::function<void()>(plainWrite);
                least[step] = plain[step] = 1e300;
                std::vector<double> runRatios;
                for (int i = 0; i < Runs; ++i) {
                    steps.prepare(Step(step));
                    const double before = milliseconds(reference);
                    const double ms = milliseconds([&] { steps.run(Step(step), i); });
                    const double after = milliseconds(reference);
                    least[step] = std::min(least[step], ms);
                    plain[step] = std::min({plain[step], before, after});
                    runRatios.push_back(2 * ms / (before + after));
                }
                std::nth_element(runRatios.begin(), runRatios.begin() + Runs / 2, runRatios.end());
                ratios[step] = runRatios[Runs / 2];
            }
        }

        for (int step = 0; step < StepCount; ++step) {
            const QString name = QString::fromLatin1(StepNames[step]);
            const double ms = least[step];
            const double ratio = ratios[step];
            const bool isOpen = step == Open;
            const bool isWrite = step == Add || step == Save || step == FirstSave;
            const bool saveJudged = step == Save && size >= SaveGoalFrom;
            const bool firstSaveJudged = step == FirstSave && size >= FirstSaveGoalFrom;
            char goalText[16] = "-";
            if (saveJudged)
                std::snprintf(goalText, sizeof goalText, "<=%.1f", SaveGoal);
            else if (firstSaveJudged)
                std::snprintf(goalText, sizeof goalText, "<=%.1f", FirstSaveGoal);
            else if (isOpen)
                std::snprintf(goalText, sizeof goalText, "<=1");
            char countText[16] = "-", growthText[16] = "-";
            double growth = 0;
            if (counts) {
                const double instructions = counts->at(name);
                std::snprintf(countText, sizeof countText, "%.2f", instructions / 1e6);
                if (bytesBefore) {
                    growth = (instructions / countsBefore[name]) / (double(bytes) / double(bytesBefore));
                    std::snprintf(growthText, sizeof growthText, "%.2f", growth);
                }
                countsBefore[name] = instructions;
            }
            // The bound holds for every run: it is checked on the least times (the plain write's of twice as many runs).
            const char* verdict = isWrite && ms < plain[step]     ? "the bound is wrong"
                                  : isOpen && ratio > 1            ? "over the plain write"
                                  : saveJudged && ratio > SaveGoal ? "OVER"
                                  : firstSaveJudged && ratio > FirstSaveGoal ? "OVER"
                                  : growth > GrowthGoal            ? "grows faster than the file"
                                                                   : "ok";
            std::printf("%8d %9lld  %-5s %9.2f %9.2f %8.2f %6s %10s %9s  %s\n", size, (long long)(bytes / 1024),
                        StepNames[step], ms, plain[step], ratio, goalText, countText, growthText, verdict);
            allMet = allMet && verdict == std::string_view("ok");
            if (saveJudged)
                worstSave = std::max(worstSave, ratio);
            if (firstSaveJudged)
                worstFirstSave = std::max(worstFirstSave, ratio);
            worstGrowth = std::max(worstGrowth, growth);
        }
        if (!counts) {
            std::printf("%8d  growth not judged: %s\n", size, qPrintable(why));
            allMet = false;
        }
        std::fflush(stdout);
        bytesBefore = bytes;
    }
    std::printf("most a save costs over a plain atomic write from %d entries on: %.2f times (goal %.1f)\n", SaveGoalFrom,
                worstSave, SaveGoal);
    std::printf("most a first save after an open costs over a read of the whole file and its plain write from %d "
                "entries on: %.2f times (goal %.1f)\n",
                FirstSaveGoalFrom, worstFirstSave, FirstSaveGoal);
    std::printf("fastest growth of instructions against the file's: %.2f (1.00 is linear; goal %.2f)\n", worstGrowth,
                GrowthGoal);
    std::printf(allMet ? "every goal met\n" : "a goal not met\n");
    return allMet ? 0 : 1;
}
