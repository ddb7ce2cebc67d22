/*
 * Prints the event list onto a chosen printer with QPainter. printEventList begins the painter and
 * feeds each line to EventPage. EventPage keeps the running y position in device pixels. When a
 * line would reach the page bottom, it starts a new page and repeats the heading. Fonts are the
 * job's font at fixed point sizes, so the layout follows the printer's resolution.
 */
#include "events/ui/EventPrintout.h"
#include "printing/report/PrintFont.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

namespace {

constexpr int MeasureSize = 12; // points: the line step is measured here
constexpr int HeadingSize = 14;
constexpr int BodySize = 10;
constexpr int HeadingTop = 10;  // device pixels
constexpr int RuleMargin = 5;
const QString MeasureText = QStringLiteral("Wg");

class EventPage {
public:
    EventPage(QPrinter& printer, QPainter& painter, const EventPrintJob& job)
        : printer_(printer), painter_(painter), job_(job)
    {
        const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
        width_ = page.width();
        height_ = page.height();
        dpi_ = printer.resolution();
        // Lines are two 12-point heights apart, more than the 10-point body text needs.
        lineStep_ = 2 * QFontMetrics(printing::PrintFont(job.font, MeasureSize), &printer).height();
    }

    void PrintEventHeading()
    {
        y_ = HeadingTop;
        const QFont heading = printing::PrintFont(job_.font, HeadingSize);
        painter_.setFont(heading);
        const int h = QFontMetrics(heading, &printer_).height();
        drawCentred(job_.location);
        // Each heading line steps down one and a half heading heights; after the rule, one more
        // height leaves a gap.
        y_ = static_cast<int>(y_ + 1.5 * h);
        drawCentred(job_.today);
        y_ = static_cast<int>(y_ + 1.5 * h);
        painter_.drawLine(RuleMargin, y_, width_ - RuleMargin, y_);
        y_ += h;
        // Set last so printLine draws in the body size; a new page calls this again and gets it
        // back.
        painter_.setFont(printing::PrintFont(job_.font, BodySize));
    }

    void printLine(const EventPrintLine& line)
    {
        if (y_ + lineStep_ >= height_) {
            printer_.newPage();
            PrintEventHeading();
        }
        const int baseline = y_ + painter_.fontMetrics().ascent();
        // x is in device pixels, so dpi_ / 2 puts the number half an inch in and dpi_ puts the
        // rest one inch in.
        painter_.drawText(dpi_ / 2, baseline, QString::number(line.number));
        painter_.drawText(dpi_, baseline,
                          line.date + QStringLiteral("   ") + line.time + QStringLiteral("      ") + line.text);
        y_ += lineStep_;
    }

private:
    void drawCentred(const QString& text)
    {
        const int w = painter_.fontMetrics().horizontalAdvance(text);
        painter_.drawText((width_ - w) / 2, y_ + painter_.fontMetrics().ascent(), text);
    }

    QPrinter& printer_;
    QPainter& painter_;
    const EventPrintJob& job_;
    int width_ = 0, height_ = 0, dpi_ = 0, lineStep_ = 0, y_ = 0;
};

} // namespace

bool printEventList(QPrinter& printer, const EventPrintJob& job, const std::function<void()>& betweenLines)
{
    printer.setDocName(job.location);
    QPainter painter;
    // Nothing is printed if the painter cannot start on the printer.
    if (!painter.begin(&printer))
        return false;
    EventPage page(printer, painter, job);
    page.PrintEventHeading();
    for (const EventPrintLine& line : job.lines) {
        page.printLine(line);
        if (betweenLines)
            betweenLines();
    }
    painter.end();
    return true;
}
