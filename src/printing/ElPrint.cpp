/*
 * Runs one print job on its own QThread: StartJob counts it before starting, run prints the
 * selected reports from the snapshot and posts any failure as a message box to the main thread,
 * and finishing deletes the job.
 */
#include "printing/ElPrint.h"

#include "app/Utility.h"
#include "platform/MessageCodes.h"
#include "platform/MessageTexts.h"
#include "printing/report/Reports.h"

#include <QCoreApplication>
#include <QPrinter>
#include <atomic>

namespace {
// Jobs are counted from StartJob to the end of run; JobRunning reads the count from any thread.
std::atomic<int> runningJobs{0};

// The text is made on the main thread, where the message table lives.
void reportOnMainThread(int failure)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [failure] {
            TUtility::ShowMessageBox(platform::messageText(failure), TUtility::GetMessageText(msgbox::Caption::Error),
                                     msgbox::Buttons::Ok);
        },
        Qt::QueuedConnection);
}
} // namespace

ElPrint::ElPrint(std::unique_ptr<QPrinter> printer, printing::ReportSnapshot snapshot, std::uint16_t selection,
                 const QString& printDate, printing::PrintLabelSet labels)
    : printer_(std::move(printer))
    , snapshot_(std::move(snapshot))
    , selection_(selection)
    , print_(printer_.get(), printDate, std::move(labels))
{
    printer_->setDocName(print_.Title);
}

ElPrint::~ElPrint()
{
    // A job destroyed before its thread ends waits for it, so the printer and print context are
    // not freed while still in use.
    wait();
}

ElPrint* ElPrint::StartJob(std::unique_ptr<QPrinter> printer, printing::ReportSnapshot snapshot,
                           std::uint16_t selection, const QString& printDate, printing::PrintLabelSet labels)
{
    auto* job = new ElPrint(std::move(printer), std::move(snapshot), selection, printDate, std::move(labels));
    connect(job, &QThread::finished, job, &QObject::deleteLater);
    ++runningJobs;
    job->start();
    return job;
}

bool ElPrint::JobRunning()
{
    return runningJobs.load() > 0;
}

void ElPrint::run()
{
    Execute();
    // Decremented only after Execute, failed or not, so JobRunning holds until printing ends.
    --runningJobs;
}

void ElPrint::Execute()
{
    if (!printing::PrintConfigurationReports(print_, snapshot_, selection_))
        reportOnMainThread(print_.Failure());
}
