/*
 * Formats record values as page text and draws the row shapes the reports share, through the print
 * context p. Each row method prints at x positions in inches and then advances with NewLines, so
 * consecutive calls stack rows down the page.
 */
#include "printing/report/ReportRows.h"

namespace printing {

QString Flag(std::uint8_t value)
{
    return value != 0 ? QStringLiteral("Y") : QStringLiteral("_");
}

QString Decimal(unsigned value)
{
    return QString::number(value);
}

QString Hex2(std::uint8_t value)
{
    // Width 2, base 16, zero padded, then upper-cased: 10 gives "0A".
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

QString HexBytes(const std::uint8_t* bytes, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += Hex2(bytes[i]);
    return text;
}

QString AreaSet(const std::uint8_t* fourFlags)
{
    QString text;
    for (int i = 0; i < 4; ++i)
        if (fourFlags[i] != 0)
            text += QChar(u'A' + i);
    return text;
}

QString ClockText(std::int32_t seconds)
{
    // Minutes are what remains after whole hours, and seconds are dropped: 3725 gives "01:02".
    return QStringLiteral("%1:%2")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'));
}

void ReportRows::Row(int label, const QString& value, double labelX, double valueX)
{
    p.PrintLabel(label, labelX);
    p.PrintText(value, valueX);
    p.NewLines(1);
}

void ReportRows::Choice(int label, std::uint8_t flag, int whenSet, int whenClear, double labelX, double valueX)
{
    Row(label, p.ReportLabel(flag != 0 ? whenSet : whenClear), labelX, valueX);
}

void ReportRows::Columns(int label, double labelX, const ColumnSet& columns, int first, int count, const Cell& cell)
{
    p.PrintLabel(label, labelX);
    // A column past the end of the ColumnSet is not printed, so the number of positions caps
    // count.
    for (int i = 0; i < count && i < static_cast<int>(columns.size()); ++i)
        p.PrintText(cell(first + i), columns[static_cast<std::size_t>(i)]);
    p.NewLines(1);
}

void ReportRows::NameLines(int first, int count, double numberX, const std::function<QString(int)>& name,
                           double nameX)
{
    for (int i = first; i < first + count; ++i) {
        p.PrintText(Decimal(static_cast<unsigned>(i + 1)), numberX);
        p.PrintText(name(i), nameX);
        p.NewLines(1);
    }
    // An extra blank line separates the name list from the rows that follow.
    p.NewLines(1);
}

} // namespace printing
