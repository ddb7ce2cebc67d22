// Report 12: the four scenarios side by side.
#include "printing/report/ReportRows.h"
#include "printing/report/Reports.h"

namespace printing {

void PrintScenarioReport(const ReportSnapshot& s, OurPrin& p)
{
    static const ColumnSet Columns = {2.8, 4.0, 5.2, 6.4};
    constexpr int Count = 4;
    ReportRows r(p);
    p.StartReport(0);
    // Indexes 0 to 3 directly, so the snapshot must hold at least four scenario records.
    auto scenario = [&s](int i) -> const ScenarioRecord& { return s.scenarios[static_cast<std::size_t>(i)]; };

    // The scenarios are numbered 1 to 4 at x 0.3, followed by a blank line.
    r.NameLines(0, Count, 0.3, [&](int i) { return s.text(scenario(i).name()); });
    r.Columns(1, 0.1, Columns, 0, Count, [](int i) { return Decimal(static_cast<unsigned>(i + 1)); });
    r.Columns(2, 0.1, Columns, 0, Count,
              [&](int i) { return s.text(scenario(i).text<16>(ScenarioRecord::Instructions)); });
    // The report ends on the retries line.
    p.PrintLabel(3, 0.1);
    // Unlike r.Columns, this loop issues no NewLines, which leaves the report's last line open.
    for (int i = 0; i < Count; ++i)
        p.PrintText(Decimal(scenario(i).u8(ScenarioRecord::Retries)), Columns[static_cast<std::size_t>(i)]);
}

} // namespace printing
