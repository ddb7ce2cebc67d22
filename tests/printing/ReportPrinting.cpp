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

PrintedText Print(const printing::ReportSnapshot& s, std::uint16_t selection, QString* error)
{
    TempDir dir;
    const QString file = dir.file(QStringLiteral("report.pdf"));
    {
        QPdfWriter writer(file);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        OurPrin p(&writer, PrintDate, printing::PrintLabelSet::BuiltIn());
        printing::PrintConfigurationReports(p, s, selection);
        if (error)
            *error = p.Error();
    }
    return PrintedText::FromPdf(file);
}

} // namespace reporttest
