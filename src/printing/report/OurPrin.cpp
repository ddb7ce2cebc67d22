/*
 * Implements OurPrin, a line-by-line text printer that draws through a QPainter on a paged device.
 * BeginDocument opens the painter and sets the body font, line height and Bottom. StartReport then
 * draws a header and footer, and each PrintText checks LinePosition against Bottom to turn the
 * page and draw them again. Positions are device pixels, with x given in inches times the device's
 * logical DPI. The first failure is kept and stops all later drawing; EndDocument closes the
 * painter and reports success only when nothing failed.
 */
#include "printing/report/OurPrin.h"
#include "printing/report/PrintFont.h"

#include "platform/MessageTexts.h"

#include <QDate>
#include <QFontMetrics>
#include <QLocale>
#include <QPagedPaintDevice>

namespace {
constexpr int BodyPoints = 10;
constexpr int FurniturePoints = 14;
// A page that has had anything drawn on it lies below this line position.
constexpr int TopOfPage = 10;
constexpr int RuleInset = 5;
constexpr QChar Blank = QLatin1Char(' ');

// How many characters from the start of text fit in width.
qsizetype longestHeadThatFits(const QString& text, int width, const QFontMetrics& metrics)
{
    // A binary search that keeps fits within the width and over beyond it; for 10 characters it
    // starts at 0 and 11 and tries 5 first. It stops when the two are adjacent, so the result is 0
    // when not even one character fits.
    qsizetype fits = 0, over = text.size() + 1;
    while (over - fits > 1) {
        const qsizetype mid = (fits + over) / 2;
        (metrics.horizontalAdvance(text.left(mid)) <= width ? fits : over) = mid;
    }
    return fits;
}

qsizetype leadingBlanks(const QString& text)
{
    qsizetype n = 0;
    while (n < text.size() && text.at(n) == Blank)
        ++n;
    return n;
}
} // namespace


// Title reads from labels before labels is moved into Labels, so this relies on Title being
// initialised first.
OurPrin::OurPrin(QPagedPaintDevice* printer, QString printDate, printing::PrintLabelSet labels)
    : PrintDate(std::move(printDate))
    , Printer(printer)
    , Title(labels.label(printing::PList, printing::PageTitle))
    , Labels(std::move(labels))
    , font_(QStringLiteral("Arial"))
{
}

bool OurPrin::BeginDocument()
{
    // A missing printer, or a painter that will not start, records PrinterNotStarted; begun_ then
    // stays false, so nothing can be drawn.
    if (!Printer || !painter_.begin(Printer)) {
        fail(platform::own_text::PrinterNotStarted);
        return false;
    }
    begun_ = true;
    page_ = 1;
    LinePosition = 0;
    PixelsPerInch = Printer->logicalDpiX();
    setFontSize(BodyPoints);
    LineHeight = painter_.fontMetrics().height();
    // Bottom keeps two line heights clear at the foot of the page.
    Bottom = Printer->height() - 2 * LineHeight;
    return true;
}

bool OurPrin::EndDocument()
{
    // Calling this without a successful BeginDocument, or a second time, returns false without
    // recording a failure.
    if (!begun_)
        return false;
    begun_ = false;
    if (!painter_.end()) {
        fail(platform::own_text::PrinterNotFinished);
        return false;
    }
    // Even when the painter ends cleanly, an earlier failure makes the result false.
    return failure_ == 0;
}

void OurPrin::fail(int message)
{
    // Only the first failure is kept, so Error reports the cause that stopped the drawing.
    if (failure_ == 0)
        failure_ = message;
}

QString OurPrin::Error() const
{
    return failure_ ? platform::messageText(failure_) : QString();
}

void OurPrin::setFontSize(int points)
{
    painter_.setFont(printing::PrintFont(font_, points));
}

void OurPrin::drawAt(const QString& text, int x)
{
    // After the first failure, every later draw is skipped without notice.
    if (text.isEmpty() || !begun_ || failure_ != 0)
        return;
    // The line position is the top of the text, as the printer's canvas places it.
    painter_.drawText(x, LinePosition + painter_.fontMetrics().ascent(), text);
}

void OurPrin::drawCentred(const QString& text)
{
    const int width = painter_.fontMetrics().horizontalAdvance(text);
    // The text is centred on the full device width; text wider than the page gets a negative x.
    drawAt(text, (Printer->width() - width) / 2);
}

void OurPrin::NewPageHeader()
{
    if (!begun_ || failure_ != 0)
        return;
    // The page turns only if something was printed below TopOfPage, so StartReport right after
    // BeginDocument uses the first page.
    if (LinePosition > TopOfPage) {
        if (!Printer->newPage()) {
            fail(platform::own_text::PrinterNoNewPage);
            return;
        }
        ++page_;
    }
    PixelsPerInch = Printer->logicalDpiX();
    const int pageWidth = Printer->width();
    setFontSize(FurniturePoints);
    const int h = painter_.fontMetrics().height();

    // The footer is drawn first: a rule at Bottom, computed from the 14-point font's height, then
    // the page number and print date half a line below it.
    Bottom = Printer->height() - 2 * h;
    LinePosition = Bottom;
    painter_.drawLine(RuleInset, LinePosition, pageWidth - RuleInset, LinePosition);

    LinePosition = static_cast<int>(LinePosition + 0.5 * h);
    drawCentred(Labels.label(printing::PList, printing::PageWord) + QLatin1Char(' ') + QString::number(page_)
                + QStringLiteral("  ") + Labels.label(printing::PList, printing::PrintedWord) + QLatin1Char(' ')
                + PrintDate);

    // Next come the title at the top, the report heading 1.5 lines down, and a rule 1.5 lines
    // below that.
    LinePosition = TopOfPage;
    drawCentred(Title);

    LinePosition = static_cast<int>(LinePosition + 1.5 * h);
    drawCentred(ReportLabel(HeadingItem));

    LinePosition = static_cast<int>(LinePosition + 1.5 * h);
    painter_.drawLine(RuleInset, LinePosition, pageWidth - RuleInset, LinePosition);

    // Bottom stays at the value set from the larger font, so body text stops two heading-line
    // heights above the foot of the page.
    setFontSize(BodyPoints);
    LineHeight = painter_.fontMetrics().height();
    LinePosition += LineHeight;
    LinesInBlock = 0;
}

void OurPrin::StartReport(int headingItem)
{
    HeadingItem = headingItem;
    NewPageHeader();
}

void OurPrin::KeepBlockTogether()
{
    // LinesInBlock counts the lines printed since the last call, so the previous block's length
    // stands in for this one. For example, 20 lines of 50 pixels from position 2800, with Bottom
    // at 3600, reach 3800 and turn the page.
    if (LinesInBlock * LineHeight + LinePosition >= Bottom)
        NewPageHeader();
    LinesInBlock = 0;
}

void OurPrin::PrintText(const QString& text, double inches)
{
    // The page turns when one more line would reach Bottom, and the text then prints just under
    // the new header.
    if (LinePosition + LineHeight >= Bottom)
        NewPageHeader();
    drawAt(text, static_cast<int>(PixelsPerInch * inches));
}

void OurPrin::PrintCString(const QString& text, double inches)
{
    PrintText(text, inches);
}

void OurPrin::PrintLabel(int item, double inches)
{
    PrintText(ReportLabel(item), inches);
}

void OurPrin::PrintCStringLine(const QString& text, double inches)
{
    PrintCString(text, inches);
    NewLines(1);
}

void OurPrin::PrintTextLine(const QString& text, double inches)
{
    PrintText(text, inches);
    NewLines(1);
}

void OurPrin::PrintLabelLine(int item, double inches)
{
    PrintLabel(item, inches);
    NewLines(1);
}

void OurPrin::PrintWrappedTextLines(const QString& text, double inches)
{
    const int x = static_cast<int>(PixelsPerInch * inches);
    // The width runs from x to RuleInset short of the right edge; with no printer it is 0, and the
    // text prints unwrapped.
    const int width = Printer ? Printer->width() - RuleInset - x : 0;
    for (const QString& line : wrapped(text, width))
        PrintTextLine(line, inches);
}

// Greedy: each line takes the most words that fit; a word wider than a whole
// line is cut where the line ends. The blanks at a break are dropped.
QStringList OurPrin::wrapped(const QString& text, int width) const
{
    // Before BeginDocument, or with no room, the text comes back whole as a single line.
    if (!begun_ || width <= 0)
        return {text};
    const QFontMetrics metrics = painter_.fontMetrics();
    QStringList lines;
    QString rest = text;
    while (metrics.horizontalAdvance(rest) > width) {
        const qsizetype fits = longestHeadThatFits(rest, width, metrics);
        // The last blank of the head, or the one right after it; the text's own indent does not count.
        qsizetype cut = rest.lastIndexOf(Blank, fits);
        // With no usable blank, the cut falls inside the word at the fitting length. It is at
        // least one character so the loop always advances, and it never splits a surrogate pair.
        if (cut < leadingBlanks(rest)) {
            cut = qMax<qsizetype>(fits, 1);
            if (cut > 1 && rest.at(cut - 1).isHighSurrogate())
                --cut;
        }
        lines << rest.left(cut);
        rest = rest.mid(cut);
        // The blanks at the break are dropped, so the next line starts with a word.
        rest.remove(0, leadingBlanks(rest));
    }
    // Empty input still gives one empty line, while an empty remainder after a break adds nothing.
    if (!rest.isEmpty() || lines.isEmpty())
        lines << rest;
    return lines;
}

void OurPrin::NewLines(int n)
{
    if (n == 0)
        return;
    LinePosition += n * LineHeight;
    // KeepBlockTogether reads LinesInBlock to size the next block.
    LinesInBlock += n;
}

QString FormatBitMask8(unsigned mask)
{
    // Only the low eight bits count; for example, 0x105 prints as "1.3.....", and a zero mask
    // prints "_".
    mask &= 0xFF;
    if (mask == 0)
        return QStringLiteral("_");
    QString text;
    for (int bit = 0; bit < 8; ++bit)
        text += (mask & (1u << bit)) ? QChar(u'1' + bit) : QChar(u'.');
    return text;
}

QString LongPrintDate(const QDate& date, const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    // The locale's long format is shortened to abbreviated day and month names, so "dddd" becomes
    // "ddd" and "MMMM" becomes "MMM".
    format.replace(QStringLiteral("dddd"), QStringLiteral("ddd"));
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return locale.toString(date, format);
}
