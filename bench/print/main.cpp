// bench/print: the thirteen configuration reports of the factory defaults
// printed to PDF by the printing thread, several jobs one after the other,
// while a main-thread timer ticks. Prints the largest gap between two ticks
// during the jobs divided by the timer's interval (goal: 2 or less: the main
// window keeps handling events while a job prints) and the pages per second;
// fails when the goal is missed or a job printed no page.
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
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitialiseAllSections(true);
    QTemporaryDir dir;

    QElapsedTimer clock;
    qint64 lastTick = -1;
    qint64 largestGap = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (lastTick >= 0 && ElPrint::JobRunning())
            largestGap = std::max(largestGap, now - lastTick);
        if (qEnvironmentVariableIsSet("BENCH_TRACE") && lastTick >= 0 && now - lastTick > 2 * TimerIntervalMs * 1000000LL)
            std::printf("gap %.1f ms at %.1f ms\n", (now - lastTick) / 1e6, now / 1e6);
        lastTick = now;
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
        lastTick = start;
        ElPrint::StartJob(std::move(printer), TakeReportSnapshot({"555 0101", "Bench.C64R", 20}), 0xFFFF,
                          QStringLiteral("Tue, 15 Dec 2026"), printing::PrintLabelSet::BuiltIn());
        while (ElPrint::JobRunning())
            app.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        // A job that held the main thread to its end let no tick in: the gap
        // since the last tick counts too.
        largestGap = std::max(largestGap, clock.nsecsElapsed() - lastTick);
        printingNs += clock.nsecsElapsed() - start;
        app.processEvents();
        const int printed = pdfPages(file);
        if (printed == 0)
            std::printf("job %d printed no page\n", job);
        allPrinted = allPrinted && printed > 0;
        pages += printed;
    }

    const double gapRatio = static_cast<double>(largestGap) / (TimerIntervalMs * 1e6);
    const double seconds = static_cast<double>(printingNs) / 1e9;
    std::printf("print: %d jobs of all 13 reports, %d pages in %.3f s\n", Jobs, pages, seconds);
    std::printf("pages per second: %.1f\n", seconds > 0 ? pages / seconds : 0.0);
    std::printf("largest main-thread tick gap / timer interval (%d ms): %.2f (goal %.1f or less) %s\n",
                TimerIntervalMs, gapRatio, Goal, gapRatio <= Goal ? "ok" : "OVER");
    return allPrinted && gapRatio <= Goal ? 0 : 1;
}
