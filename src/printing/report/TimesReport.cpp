// Report 10: the times of zone groups, areas, outputs, the dialler and the
// miscellaneous options together.
#include "printing/report/ReportRows.h"
#include "printing/report/Reports.h"

#include <algorithm>

namespace printing {

void PrintTimesReport(const ReportSnapshot& s, OurPrin& p)
{
    static const ColumnSet Columns = {2.4, 3.0, 3.6, 4.2, 4.8, 5.4, 6.0, 6.6};
    constexpr int GroupBlock = 5;
    ReportRows r(p);
    p.StartReport(0);
    auto number = [](int i) { return Decimal(static_cast<unsigned>(i + 1)); };

    // Each section opens with a heading on a line of its own, and its rows are indented to 0.2 and
    // 0.3.
    p.PrintLabelLine(1, 0.1);
    // Clamped to the records the section holds. 20 groups make four blocks of five and 10 make
    // two.
    const int groups = std::clamp(s.zoneGroupCount, 0, static_cast<int>(ZoneGroupSection::RecordCount));
    for (int first = 0; first < groups; first += GroupBlock) {
        // Only the last block can be short: with 12 groups the third block has 2.
        const int n = std::min(GroupBlock, groups - first);
        r.Columns(2, 0.2, Columns, first, n, number);
        r.Columns(3, 0.3, Columns, first, n, [&](int i) {
            return Decimal(s.zoneGroups[static_cast<std::size_t>(i)].u16(ZoneGroupRecord::EntryDelay));
        });
        r.Lines(1);
    }

    p.PrintLabelLine(4, 0.1);
    // The areas are headed A to D, and the rows below read 16-bit values at offsets 102, 106, 108
    // and 104, in that printed order.
    r.Columns(5, 0.2, Columns, 0, 4, [](int i) { return QString(QChar(u'A' + i)); });
    for (const auto& [label, offset] : {std::pair{6, 102}, {7, 106}, {8, 108}, {9, 104}})
        r.Columns(label, 0.3, Columns, 0, 4,
                  [&](int i) { return Decimal(s.areas[static_cast<std::size_t>(i)].u16(offset)); });
    r.Lines(1);

    p.PrintLabelLine(10, 0.1);
    // The eight outputs are numbered 1 to 8.
    r.Columns(11, 0.2, Columns, 0, 8, number);
    for (const auto& [label, offset] : {std::pair{12, 103}, {13, 101}, {14, 105}})
        r.Columns(label, 0.3, Columns, 0, 8,
                  [&](int i) { return Decimal(s.outputs[static_cast<std::size_t>(i)].u16(offset)); });
    r.Lines(1);

    r.Row(15, Decimal(s.dialler.u16(DiallerRecord::MainsFailDelay)), 0.1, 2.4);
    r.Row(16, Decimal(s.dialler.u16(DiallerRecord::HoldOffDelay)), 0.1, 2.4);
    r.Row(17, Decimal(s.misc.u16(MiscRecord::TwoTriggerTime)), 0.1, 2.4);
    // These four values are single bytes, unlike the 16-bit delays above.
    for (const auto& [label, offset] : {std::pair{18, 116}, {19, 118}, {20, 117}, {21, 119}})
        r.Row(label, Decimal(s.misc.u8(offset)), 0.1, 2.4);
}

} // namespace printing
