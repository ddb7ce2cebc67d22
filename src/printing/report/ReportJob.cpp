/*
 * Runs the selected configuration reports, in table order, into one document. The print context's
 * current report is set before each call, printing stops at the first failure, and the document is
 * ended whenever it began.
 */
#include "printing/report/Reports.h"

namespace printing {

const ReportEntry ConfigurationReports[ReportCount] = {
    {1, PrintMiscReport},       {2, PrintUserReport},         {3, PrintAccessGroupReport},
    {4, PrintZoneGroupReport},  {5, PrintZoneReport},         {6, PrintAreaReport},
    {7, PrintOutputReport},     {8, PrintKeypadReport},       {9, PrintTimeZoneReport},
    {10, PrintTimesReport},     {11, PrintPhoneNumberReport}, {12, PrintScenarioReport},
    {13, PrintDiallerReport},
};

bool SelectsAnyReport(std::uint16_t selection)
{
    // With ReportCount 13 the mask is 0x1FFF, so bits 13 to 15 are ignored and a selection of only
    // 0x8000 gives false.
    return (selection & ((1u << ReportCount) - 1)) != 0;
}

bool PrintConfigurationReports(OurPrin& p, const ReportSnapshot& s, std::uint16_t selection)
{
    if (!p.BeginDocument())
        return false;
    for (const ReportEntry& report : ConfigurationReports) {
        if (!(selection & (1u << (report.number - 1))))
            continue;
        // Set before the report draws so the print context knows which report's labels to use.
        p.CurrentReport = report.number;
        report.print(s, p);
        if (p.Failure() != 0)
            break;
    }
    return p.EndDocument();
}

} // namespace printing
