/*
 * Keeps the program's one printer choice behind a mutex and converts between it and a QPrinter.
 * settingsOf captures a printer's state as plain values and marks them chosen. applyTo replays
 * those values onto another printer, so a job on another thread can set up its own printer from
 * the copy that chosenPrinter returns.
 */
#include "printing/PrinterChoice.h"

#include <QMutex>
#include <QMutexLocker>

namespace printing {
namespace {

QMutex& choiceLock()
{
    static QMutex lock;
    return lock;
}

PrinterSettings& choice()
{
    static PrinterSettings settings;
    return settings;
}

} // namespace

PrinterSettings settingsOf(const QPrinter& printer)
{
    PrinterSettings s;
    s.chosen = true;
    s.outputFileName = printer.outputFileName();
    // A printer name is stored only when not printing to a file; applyTo picks PDF or native
    // output by the same empty-name test.
    if (s.outputFileName.isEmpty())
        s.printerName = printer.printerName();
    s.pageLayout = printer.pageLayout();
    s.copies = printer.copyCount();
    s.colorMode = printer.colorMode();
    s.duplex = printer.duplex();
    return s;
}

void applyTo(const PrinterSettings& s, QPrinter& printer)
{
    if (!s.chosen)
        return;
    if (!s.outputFileName.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(s.outputFileName);
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(s.printerName);
    }
    printer.setPageLayout(s.pageLayout);
    printer.setCopyCount(s.copies);
    printer.setColorMode(s.colorMode);
    printer.setDuplex(s.duplex);
}

PrinterSettings chosenPrinter()
{
    // The settings are returned by value while the lock is held, so callers never hold a reference
    // into the shared choice.
    QMutexLocker hold(&choiceLock());
    return choice();
}

void setChosenPrinter(const PrinterSettings& settings)
{
    QMutexLocker hold(&choiceLock());
    choice() = settings;
}

} // namespace printing
