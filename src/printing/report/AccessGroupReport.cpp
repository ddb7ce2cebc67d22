// Report 3: the twenty access groups in blocks of five.
#include "printing/report/ReportRows.h"
#include "printing/report/Reports.h"

namespace printing {

namespace {
// Column x positions, in inches, for the five groups of one block.
const ColumnSet Columns = {2.8, 3.8, 4.8, 5.8, 6.8};
constexpr int BlockSize = 5;
constexpr int GroupCount = 20;

// Maps a pendant type byte to a report label; any byte other than 0, 1, 21 or 31 gets label 24.
int pendantTypeLabel(std::uint8_t type)
{
    switch (type) {
    case 0: return 25;
    case 1: return 26;
    case 21: return 27;
    case 31: return 28;
    default: return 24;
    }
}
} // namespace

void PrintAccessGroupReport(const ReportSnapshot& s, OurPrin& p)
{
    ReportRows r(p);
    p.StartReport(0);
    auto group = [&s](int i) -> const AccessGroupRecord& { return s.accessGroups[static_cast<std::size_t>(i)]; };

    // Twenty groups in blocks of five give four blocks, starting at groups 0, 5, 10 and 15.
    for (int first = 0; first < GroupCount; first += BlockSize) {
        // Prints one row: the label at x, then Flag of the given record byte for each group in the
        // block.
        auto flagRow = [&](int label, double x, int byte) {
            r.Columns(label, x, Columns, first, BlockSize, [&](int i) { return Flag(group(i).u8(byte)); });
        };
        // The line count of the block just printed stands in for the size of this one; if that
        // many lines would reach Bottom, a new page starts first.
        p.KeepBlockTogether();
        r.NameLines(first, BlockSize, 0.4, [&](int i) { return s.text(group(i).name()); });
        // Group numbers print one-based, so the first block shows 1 to 5.
        r.Columns(1, 0.1, Columns, first, BlockSize, [](int i) { return Decimal(static_cast<unsigned>(i + 1)); });
        r.Columns(2, 0.1, Columns, first, BlockSize, [&](int i) { return AreaSet(group(i).bytes + 101); });
        for (int label = 3; label <= 6; ++label)
            flagRow(label, 0.1, 102 + label); // bytes 105 to 108
        p.PrintLabelLine(7, 0.1);
        for (int label = 8; label <= 15; ++label)
            flagRow(label, 0.2, 101 + label); // bytes 109 to 116
        p.PrintLabelLine(16, 0.1);
        for (int label = 17; label <= 19; ++label)
            flagRow(label, 0.2, 100 + label); // bytes 117 to 119
        r.Columns(20, 0.1, Columns, first, BlockSize, [&](int i) { return FormatBitMask8(group(i).u8(125)); });
        r.Columns(23, 0.1, Columns, first, BlockSize,
                  [&](int i) { return p.ReportLabel(pendantTypeLabel(group(i).u8(126))); });
        r.Columns(21, 0.1, Columns, first, BlockSize, [&](int i) { return FormatBitMask8(group(i).u8(127)); });
        r.Columns(22, 0.1, Columns, first, BlockSize, [&](int i) { return FormatBitMask8(group(i).u8(128)); });
        r.Lines(3);
    }
}

} // namespace printing
