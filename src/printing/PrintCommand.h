#pragma once
#include "printing/report/ReportSnapshot.h"

#include <QString>
#include <functional>

class QWidget;

// The values of the main window that the reports print, read when a job is made.
struct PrintWindowValues {
    QString phone;
    QString configTitle;
    int zoneGroupCount = 20;
};

// The job's copy of the configuration: the sections, the site code, the
// data version's layout and the window values, taken now on the main thread.
printing::ReportSnapshot TakeReportSnapshot(const PrintWindowValues& values);

// The Print command: the selection dialog, the "Printing..." notice, the
// print dialog (starting from the printer chosen in Printer Setup), then a
// printing job that runs on its own thread. A second Print while a job runs
// is refused with a message. viewReport, when given, runs after the print
// dialog; false prints nothing.
void RunPrintCommand(QWidget* owner, const std::function<PrintWindowValues()>& windowValues,
                     const std::function<bool()>& viewReport = {});

