// bench/print: the thirteen configuration reports of the factory defaults
// printed to PDF by the printing thread, several jobs one after the other,
// while a main-thread timer ticks. Prints the largest gap between two ticks
// during the jobs divided by the timer's interval (goal: 2 or less: the main
// window keeps handling events while a job prints) and the pages per second;
// fails when the goal is missed or a job printed no page.
//
// On a busy machine a gap also holds the time the main thread was ready to
// run and waited for a processor, which is the machine's, not the program's.
// The kernel counts that wait for each thread (common/OwnTime.h):
// the goal is judged on each gap less the main thread's wait in it, which the
// load does not move; a block of the main thread (a lock the printing thread
// holds, work done in a handler) stays in it whole. The gap as the clock saw
// it is printed beside. Where the wait cannot be had, the goal is judged on
// the clock's gap and the output says that a run under load cannot tell a
// block from a wait for a processor.
#include "common/OwnTime.h"
#include "config/model/SectionRegistry.h"
#include "printing/ElPrint.h"
#include "printing/PrintCommand.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {
constexpr int TimerIntervalMs = 20;
constexpr int Jobs = 5;
// The largest gap between two ticks while a job prints, in timer intervals.
constexpr double Goal = 2.0;

int pdfPages(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return static_cast<int>(QString::fromLatin1(f.readAll()).count(page));
}

// The main thread between two of its moments: the gap on the clock and the
// part of it the thread spent waiting for a processor.
struct TickGaps {
    qint64 lastTick = -1;
    qint64 lastWait = 0;
    bool waitKnown = true;
    qint64 largestOwn = 0;     // the largest gap less its wait: what is judged
    qint64 largestClock = 0;   // the largest gap as the clock saw it
    qint64 waitInLargest = 0;  // the wait in the gap judged largest

    void restart(qint64 now)
    {
        lastTick = now;
        lastWait = benchtime::readyWaitNs();
        waitKnown = waitKnown && lastWait >= 0;
    }
    // A gap since the last moment that counts: one while a job prints.
    void close(qint64 now)
    {
        const qint64 wait = benchtime::readyWaitNs();
        waitKnown = waitKnown && wait >= 0;
        const qint64 gap = now - lastTick;
        const qint64 waited = waitKnown ? std::clamp<qint64>(wait - lastWait, 0, gap) : 0;
        largestClock = std::max(largestClock, gap);
        if (gap - waited > largestOwn) {
            largestOwn = gap - waited;
            waitInLargest = waited;
        }
        lastTick = now;
        lastWait = wait;
    }
};
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitialiseAllSections(true);
    QTemporaryDir dir;

    QElapsedTimer clock;
    TickGaps gaps;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (qEnvironmentVariableIsSet("BENCH_TRACE") && gaps.lastTick >= 0
            && now - gaps.lastTick > 2 * TimerIntervalMs * 1000000LL)
            std::printf("gap %.1f ms at %.1f ms\n", (now - gaps.lastTick) / 1e6, now / 1e6);
        if (gaps.lastTick >= 0 && ElPrint::JobRunning())
            gaps.close(now);
        else
            gaps.restart(now);
    });

    int pages = 0;
    bool allPrinted = true; // a job with no page times nothing
    qint64 printingNs = 0;
    clock.start();
    ticker.start(TimerIntervalMs);
    for (int job = 0; job < Jobs; ++job) {
        const QString file = dir.filePath(QStringLiteral("job%1.pdf").arg(job));
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        const qint64 start = clock.nsecsElapsed();
        gaps.restart(start);
        ElPrint::StartJob(std::move(printer), TakeReportSnapshot({"555 0101", "Bench.C64R", 20}), 0xFFFF,
                          QStringLiteral("Tue, 15 Dec 2026"), printing::PrintLabelSet::BuiltIn());
        while (ElPrint::JobRunning())
            app.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        // A job that held the main thread to its end let no tick in: the gap
        // since the last tick counts too.
        gaps.close(clock.nsecsElapsed());
        printingNs += clock.nsecsElapsed() - start;
        app.processEvents();
        const int printed = pdfPages(file);
        if (printed == 0)
            std::printf("job %d printed no page\n", job);
        allPrinted = allPrinted && printed > 0;
        pages += printed;
    }

    const double interval = TimerIntervalMs * 1e6;
    const double gapRatio = static_cast<double>(gaps.largestOwn) / interval;
    const double seconds = static_cast<double>(printingNs) / 1e9;
    std::printf("print: %d jobs of all 13 reports, %d pages in %.3f s\n", Jobs, pages, seconds);
    std::printf("pages per second: %.1f\n", seconds > 0 ? pages / seconds : 0.0);
    std::printf("largest main-thread tick gap on the clock / timer interval (%d ms): %.2f\n", TimerIntervalMs,
                static_cast<double>(gaps.largestClock) / interval);
    if (gaps.waitKnown)
        std::printf("largest main-thread tick gap less its wait for a processor / timer interval: %.2f (%.1f ms "
                    "waited in it; goal %.1f or less) %s\n",
                    gapRatio, static_cast<double>(gaps.waitInLargest) / 1e6, Goal, gapRatio <= Goal ? "ok" : "OVER");
    else
        std::printf("largest main-thread tick gap / timer interval: %.2f (goal %.1f or less) %s; the thread's wait "
                    "for a processor cannot be had here, so on a busy machine this cannot tell a block of the main "
                    "thread from the machine's load\n",
                    gapRatio, Goal, gapRatio <= Goal ? "ok" : "OVER");
    return allPrinted && gapRatio <= Goal ? 0 : 1;
}
