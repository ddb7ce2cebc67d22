/*
 * Helpers for report-printing tests: a factory-default snapshot with blank notes, printing a
 * report selection onto a Letter PDF at 600 dpi in a scratch folder and reading back its text and
 * word boxes, and building and locating long note lines.
 */
#include "printing/ReportPrinting.h"

#include "support/TempDir.h"

#include <QPdfWriter>

namespace reporttest {

printing::ReportSnapshot DefaultSnapshot(bool extendedLayout)
{
    InitialiseAllSections(true);
    MiscOptions.Notes().Clear();
    printing::ReportSnapshot s = printing::ReportSnapshot::FromSections();
    s.phone = QStringLiteral("0123 456");
    s.configTitle = QStringLiteral("Site.C64R");
    s.extendedLayout = extendedLayout;
    s.zoneGroupCount = extendedLayout ? 20 : 10;
    return s;
}

PrintedText Print(const printing::ReportSnapshot& s, std::uint16_t selection, QString* error,
                  std::vector<PrintedPageBoxes>* boxes)
{
    TempDir dir;
    const QString file = dir.file(QStringLiteral("report.pdf"));
    {
        // Writer and printer die at this block's end, before the file is read back below.
        QPdfWriter writer(file);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        OurPrin p(&writer, PrintDate, printing::PrintLabelSet::BuiltIn());
        printing::PrintConfigurationReports(p, s, selection);
        if (error)
            *error = p.Error();
    }
    if (boxes)
        *boxes = WordBoxesFromPdf(file);
    return PrintedText::FromPdf(file);
}

std::string NumberedWords(const std::string& stem, int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += (i > 1 ? " " : "") + stem + (i < 10 ? "0" : "") + std::to_string(i);
    return text;
}

int RowsOfNote(const QStringList& rows, int from, const std::string& note, const QString& separator)
{
    const QString expected = QString::fromStdString(note);
    QString joined;
    for (int i = from; i < rows.size(); ++i) {
        joined += (i > from ? separator : QString()) + rows.at(i);
        // The answer is decided once the joined rows are as long as the note: rows "ab", "cd" with
        // note "ab cd" and separator " " give 2.
        if (joined.size() >= expected.size())
            return joined == expected ? i - from + 1 : -1;
    }
    return -1;
}

} // namespace reporttest
