// Report 9: the eight time zones side by side.
#include "printing/report/ReportRows.h"
#include "printing/report/Reports.h"

namespace printing {

void PrintTimeZoneReport(const ReportSnapshot& s, OurPrin& p)
{
    static const ColumnSet Columns = {2.4, 3.0, 3.6, 4.2, 4.8, 5.4, 6.0, 6.6};
    constexpr int Count = 8;
    ReportRows r(p);
    p.StartReport(0);
    // Indexes 0 to 7 directly, so the snapshot must hold at least eight time zone records.
    auto zone = [&s](int i) -> const TimeZoneRecord& { return s.timeZones[static_cast<std::size_t>(i)]; };
    auto columns = [&](int label, const ReportRows::Cell& cell) { r.Columns(label, 0.1, Columns, 0, Count, cell); };

    r.NameLines(0, Count, 0.3, [&](int i) { return s.text(zone(i).name()); });
    columns(1, [](int i) { return Decimal(static_cast<unsigned>(i + 1)); });
    // The label picks the byte: label 4 reads byte 101 and label 11 reads byte 108, one weekday
    // per row.
    for (int label = 4; label <= 11; ++label)
        columns(label, [&](int i) { return Flag(zone(i).u8(97 + label)); }); // Sunday to Saturday, inverted
    // 28800 seconds prints as "08:00".
    columns(2, [&](int i) { return ClockText(zone(i).i32(TimeZoneRecord::StartTime)); });
    // The report ends on the end-time line.
    p.PrintLabel(3, 0.1);
    // Written directly rather than through r.Columns, so no NewLines follows the last row.
    for (int i = 0; i < Count; ++i)
        p.PrintText(ClockText(zone(i).i32(TimeZoneRecord::EndTime)), Columns[static_cast<std::size_t>(i)]);
}

} // namespace printing
