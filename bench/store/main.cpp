// Opens, reads every entry of, adds to and saves into a store of 10, 100,
// 1,000 and 5,000 configurations. Each figure is the least of several runs, printed beside a
// plain atomic write (temporary file, flush, rename) of the store's own
// bytes, and beside the same figure at the size before. The plain write is
// the least an add or a save can cost, since each writes the file whole: a
// ratio under 1 means that bound is wrong. An open writes nothing and reads
// only what it checks, so it stays under it. Reading every entry inflates
// them all, which no write bounds: its ratio is shown for what it is worth.
// Every step's cost grows no
// faster than the file does ("per size" 1.00 is linear; the goal leaves a
// tenth for the noise of a timed run). A small store's save costs a few
// times its plain write: deflating the entry (about 1 ms) outweighs the
// write of a file that small. Any goal missed, the bench fails.
#include "common/FilledStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string_view>

namespace {

using namespace benchstore;

constexpr int Runs = 7;

// The fastest a step's cost may grow against the file's size.
constexpr double GrowthGoal = 1.10;

// The store sizes, in configurations: one row of the table each.
constexpr int Sizes[] = {10, 100, 1000, 5000};

double leastMilliseconds(const std::function<void(int)>& op, int runs = Runs)
{
    double least = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        op(i);
        least = std::min(least, double(t.nsecsElapsed()) / 1e6);
    }
    return least;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QMX64.CF"));
    const QString plainPath = dir.filePath(QStringLiteral("plain.bin"));
    StoreFiller filler(dir.filePath(QStringLiteral("filler.CF")));

    std::printf("%8s %9s  %-5s %9s %9s %8s %9s  %s\n", "entries", "file KB", "step", "ms", "plain ms", "x plain",
                "per size", "");
    std::map<QString, double> before; // each step's time at the size before
    qint64 bytesBefore = 0;
    double worstPlain = 0, worstGrowth = 0;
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
        // The bound gets more runs than what it bounds, so that its least is the least.
        const double plain =
            leastMilliseconds([&](int) { platform::writeFileAtomically(plainPath, plainBytes); }, 3 * Runs);
        const double open = leastMilliseconds([&](int) {
            TKestoCompoundFile s(QString(), QString(), 512);
            s.Open(path);
        });
        // Each read of an opened store reads its blocks from the file, after a look at the file's stamp.
        TKestoCompoundFile reader(QString(), QString(), 512);
        reader.Open(path);
        reader.SetCurrentDirectory(QStringLiteral("\\QMX64\\Configurations"));
        const double read = leastMilliseconds([&](int) {
            for (int i = 0; i < size; ++i) {
                QByteArray content;
                reader.OpenFile(entryName(i), content);
            }
        });
        TKestoCompoundFile store(QString(), QString(), 512);
        store.Open(path);
        store.SetCurrentDirectory(QStringLiteral("\\QMX64\\Configurations"));
        const double add = leastMilliseconds([&](int i) {
            store.AddFile(QStringLiteral("Added %1.C64R").arg(i), configuration(size + i), ConfigurationBytes);
        });
        const double save = leastMilliseconds([&](int i) {
            store.ReplaceFile(entryName((i * 104729) % size), configuration(2 * size + i), ConfigurationBytes);
        });
        const struct { const char* step; double ms; } steps[] = {
            {"open", open}, {"read", read}, {"add", add}, {"save", save}};
        for (const auto& [step, ms] : steps) {
            const double growth = bytesBefore ? (ms / before[step]) / (double(bytes) / double(bytesBefore)) : 0;
            char growthText[16] = "-";
            if (bytesBefore)
                std::snprintf(growthText, sizeof growthText, "%.2f", growth);
            // An open stays under the plain write; an add and a save are bounded below by it.
            const bool isOpen = step == std::string_view("open");
            const bool isWrite = !isOpen && step != std::string_view("read");
            const char* verdict = isWrite && ms < plain  ? "the bound is wrong"
                                  : isOpen && ms > plain ? "over the plain write"
                                  : growth > GrowthGoal  ? "grows faster than the file"
                                                         : "ok";
            const bool met = verdict == std::string_view("ok");
            std::printf("%8d %9lld  %-5s %9.2f %9.2f %8.2f %9s  %s\n", size, (long long)(bytes / 1024), step, ms,
                        plain, ms / plain, growthText, verdict);
            allMet = allMet && met;
            before[step] = ms;
            if (isWrite || isOpen)
                worstPlain = std::max(worstPlain, ms / plain);
            worstGrowth = std::max(worstGrowth, growth);
        }
        bytesBefore = bytes;
    }
    std::printf("most over a plain atomic write of the store's size: %.2f times\n", worstPlain);
    std::printf("fastest growth against the file's: %.2f (1.00 is linear; goal %.2f)\n", worstGrowth, GrowthGoal);
    std::printf(allMet ? "every goal met\n" : "a goal not met\n");
    return allMet ? 0 : 1;
}
