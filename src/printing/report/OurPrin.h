#pragma once
#include "printing/report/PrintLabels.h"

#include <QFont>
#include <QPainter>
#include <QString>

class QPagedPaintDevice;

// The print context of one job: the page layout every report draws through.
// It keeps the current line, breaks pages, draws the page furniture (title,
// section heading, footer with page number and print date) and places texts
// at positions given in inches. Everything it uses belongs to the job, so a
// job can run on its own thread.
struct OurPrin {
    // ---- layout state (pixels of the printer)
    int LineHeight = 0;    // height of "Wg" in the body font
    int Bottom = 0;        // no body line is drawn at or below it
    int PixelsPerInch = 0;
    int LinePosition = 0;  // from the top of the page
    int HeadingItem = 0;   // item of the current report's list heading each page
    int LinesInBlock = 0;  // lines advanced since the current block began
    QString PrintDate;
    QPagedPaintDevice* Printer = nullptr;

    // ---- the job's own copies
    QString Title;                // the document title, drawn on every page
    printing::PrintLabelSet Labels;
    int CurrentReport = 0;        // report being drawn = index of its label list

    OurPrin(QPagedPaintDevice* printer, QString printDate, printing::PrintLabelSet labels);
    OurPrin(const OurPrin&) = delete;
    OurPrin& operator=(const OurPrin&) = delete;

    // Begins and ends the document; false when the printer refuses, with Failure() saying what.
    bool BeginDocument();
    bool EndDocument();
    // The first failure of the printer in this job, as the number of its
    // message (0 while all went well): a job's thread reads no message table.
    int Failure() const { return failure_; }
    // Its text in the current language, empty while all went well; for the main thread.
    QString Error() const;
    int PageNumber() const { return page_; }

    void StartReport(int headingItem);
    void NewPageHeader();
    void KeepBlockTogether();
    void PrintCString(const QString& text, double inches);
    void PrintText(const QString& text, double inches);
    void PrintLabel(int item, double inches);
    void PrintCStringLine(const QString& text, double inches);
    void PrintTextLine(const QString& text, double inches);
    void PrintLabelLine(int item, double inches);
    // A text that may be wider than the page: as many lines as it needs, all
    // at x, broken between words where it can, so none runs past the page's
    // right edge. Each line breaks the page as PrintTextLine does.
    void PrintWrappedTextLines(const QString& text, double inches);
    void NewLines(int n);

    // Item of the current report's label list.
    QString ReportLabel(int item) const { return Labels.label(CurrentReport, item); }

private:
    void setFontSize(int points);
    void drawCentred(const QString& text);
    void drawAt(const QString& text, int x);
    QStringList wrapped(const QString& text, int width) const;
    void fail(int message);

    QPainter painter_;
    QFont font_;
    int page_ = 0;
    bool begun_ = false;
    int failure_ = 0;
};

// Text of an 8-bit mask: "_" for none, else for bits 0 to 7 the digit of
// the bit number plus one when set and "." when clear (0x05 gives 1.3.....).
QString FormatBitMask8(unsigned mask);

class QDate;
class QLocale;
// The print date of a job: the locale's long date with abbreviated day and month names.
QString LongPrintDate(const QDate& date, const QLocale& locale);
