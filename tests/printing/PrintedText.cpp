/*
 * Reads printed PDFs back as text for the report tests by running pdftotext. FromPdf takes the
 * -layout output, splits it into pages at form feeds and normalises each page's lines.
 * PageHeadings and ReportRows then pick lines by their position on the page, and RowsInOrder and
 * Collapsed compare and reshape those rows. WordBoxesFromPdf reads the -bbox output instead, to
 * get each word's position on its page.
 */
#include <gtest/gtest.h>

#include "printing/PrintedText.h"

#include <QProcess>
#include <QRegularExpression>

PrintedText PrintedText::FromPdf(const QString& pdfFile)
{
    PrintedText t;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfFile, QStringLiteral("-")});
    // A timeout after 60 s or a failing exit yields an empty result, so tests then fail on missing
    // rows.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return t;
    t.pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    // Text that ends with a form feed leaves an empty last piece, which is dropped so pages match
    // the printed pages.
    if (!t.pages.isEmpty() && t.pages.last().trimmed().isEmpty())
        t.pages.removeLast();
    static const QRegularExpression gap(QStringLiteral("\\s{2,}"));
    for (const QString& page : t.pages) {
        QStringList lines;
        for (const QString& raw : page.split(QLatin1Char('\n'))) {
            const QString line = raw.trimmed();
            if (!line.isEmpty())
                lines << QString(line).replace(gap, QStringLiteral(" | "));
        }
        t.lines.push_back(lines);
    }
    return t;
}

QStringList PrintedText::PageHeadings() const
{
    QStringList headings;
    for (const QStringList& page : lines)
        headings << (page.size() > 1 ? page.at(1) : QString());
    return headings;
}

QStringList PrintedText::ReportRows(const QString& heading) const
{
    QStringList rows;
    for (const QStringList& page : lines)
        if (page.size() > 3 && page.at(1) == heading)
            rows << page.mid(2, page.size() - 3);
    return rows;
}

::testing::AssertionResult RowsInOrder(const QStringList& rows, const QStringList& expected)
{
    int at = 0;
    for (const QString& row : expected) {
        const int found = rows.indexOf(row, at);
        if (found < 0) {
            // Tells a row found only before the previous match apart from a row that is absent
            // altogether.
            const bool elsewhere = rows.contains(row);
            return ::testing::AssertionFailure()
                << "row \"" << row.toStdString() << "\" " << (elsewhere ? "out of order" : "missing")
                << "; rows:\n" << rows.join(QLatin1Char('\n')).toStdString();
        }
        at = found + 1;
    }
    return ::testing::AssertionSuccess();
}

std::vector<PrintedPageBoxes> WordBoxesFromPdf(const QString& pdfFile)
{
    std::vector<PrintedPageBoxes> pages;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfFile, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return pages;
    static const QRegularExpression tag(QStringLiteral(
        "<page width=\"([0-9.]+)\"|<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength(1) > 0) {
            pages.push_back({m.captured(1).toDouble(), {}});
        } else if (!pages.empty()) {
            pages.back().words.push_back(
                {m.captured(5), m.captured(2).toDouble(), m.captured(4).toDouble(), m.captured(3).toDouble()});
        }
    }
    return pages;
}

QStringList Collapsed(const QStringList& rows)
{
    QStringList out;
    for (const QString& row : rows)
        out << QString(row).replace(QStringLiteral(" | "), QStringLiteral(" "));
    return out;
}
