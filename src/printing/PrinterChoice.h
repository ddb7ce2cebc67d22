#pragma once
#include <QPageLayout>
#include <QPrinter>
#include <QString>

namespace printing {

// The printer and its settings as Printer Setup left them. Plain values: a
// print job copies them and sets up a printer of its own, on any thread.
struct PrinterSettings {
    bool chosen = false;     // Printer Setup ran and was accepted
    QString printerName;     // empty: the system's default printer
    QString outputFileName;  // printing to a (PDF) file when not empty
    QPageLayout pageLayout;  // paper, orientation and margins
    int copies = 1;
    QPrinter::ColorMode colorMode = QPrinter::Color;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
};

PrinterSettings settingsOf(const QPrinter& printer);
// Sets a printer up as chosen; settings never chosen leave it as it is.
void applyTo(const PrinterSettings& settings, QPrinter& printer);

// The program's one choice; both calls may be made from any thread.
PrinterSettings chosenPrinter();
void setChosenPrinter(const PrinterSettings& settings);

} // namespace printing
