#pragma once
#include "printing/report/OurPrin.h"
#include "printing/report/ReportSnapshot.h"

#include <QThread>
#include <cstdint>
#include <memory>

class QPrinter;

// The printing thread of one job. It owns its printer, its print context and
// its snapshot of everything the reports read, prints the selected reports
// into one document and frees itself when done. The only thing it hands back
// is a printer failure, told in a message box on the main thread.
class ElPrint : public QThread {
    Q_OBJECT
public:
    ElPrint(std::unique_ptr<QPrinter> printer, printing::ReportSnapshot snapshot, std::uint16_t selection,
            const QString& printDate, printing::PrintLabelSet labels);
    ~ElPrint() override;

    // Starts a job on its own thread; it deletes itself once finished.
    static ElPrint* StartJob(std::unique_ptr<QPrinter> printer, printing::ReportSnapshot snapshot,
                             std::uint16_t selection, const QString& printDate, printing::PrintLabelSet labels);
    // A job is printing now (set before it starts, cleared when its last page is out).
    static bool JobRunning();

    void Execute();

protected:
    void run() override;

private:
    std::unique_ptr<QPrinter> printer_;
    printing::ReportSnapshot snapshot_;
    std::uint16_t selection_;
    OurPrin print_;
};
