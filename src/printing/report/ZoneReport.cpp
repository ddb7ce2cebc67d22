// Report 5: the 64 zones in blocks of six, the last block holding zones 61 to 64.
#include "printing/report/ReportRows.h"
#include "printing/report/Reports.h"

#include <algorithm>

namespace printing {

namespace {
const ColumnSet Columns = {1.6, 2.6, 3.6, 4.6, 5.6, 6.6};
constexpr int BlockSize = 6;
constexpr int ZoneCount = 64;

// A zone whose group number is 0 or beyond the data version's groups has no
// group record, and so no hard-wired group.
bool inHardWiredGroup(const ReportSnapshot& s, const ZoneRecord& zone)
{
    const int group = zone.u8(ZoneRecord::ZoneGroup);
    const int count = std::clamp(s.zoneGroupCount, 0, static_cast<int>(ZoneGroupSection::RecordCount));
    return group >= 1 && group <= count
        && s.zoneGroups[static_cast<std::size_t>(group - 1)].u8(ZoneGroupRecord::HardWired) != 0;
}

bool radioVacant(const ReportSnapshot& s, const ZoneRecord& zone)
{
    return zone.u8(ZoneRecord::RadioCode) == 0xFF || (s.extendedLayout && inHardWiredGroup(s, zone));
}
} // namespace

void PrintZoneReport(const ReportSnapshot& s, OurPrin& p)
{
    ReportRows r(p);
    p.StartReport(0);
    auto zone = [&s](int i) -> const ZoneRecord& { return s.zones[static_cast<std::size_t>(i)]; };

    for (int first = 0; first < ZoneCount; first += BlockSize) {
        const int n = std::min(BlockSize, ZoneCount - first);
        const bool lastBlock = first + n == ZoneCount;
        auto columns = [&](int label, double x, const ReportRows::Cell& cell) {
            r.Columns(label, x, Columns, first, n, cell);
        };
        p.KeepBlockTogether();
        r.NameLines(first, n, 0.4, [&](int i) { return s.text(zone(i).name()); });
        columns(1, 0.1, [](int i) { return Decimal(static_cast<unsigned>(i + 1)); });
        columns(3, 0.1, [&](int i) { return Decimal(zone(i).u8(ZoneRecord::ZoneGroup)); });
        // Zones 61 to 64 of a 1A panel are wired only.
        if (s.extendedLayout || !lastBlock) {
            columns(4, 0.1, [&](int i) {
                return radioVacant(s, zone(i)) ? QString() : HexBytes(zone(i).bytes + ZoneRecord::RadioCode, 5);
            });
            columns(6, 0.3, [&](int i) {
                return radioVacant(s, zone(i)) ? QStringLiteral("_") : Hex2(zone(i).u8(ZoneRecord::RadioCodeBits));
            });
        }
        p.PrintLabelLine(7, 0.1);
        for (int k = 0; k < 4; ++k)
            columns(8 + k, 0.2, [&](int i) { return Hex2(zone(i).u8(ZoneRecord::ActivationCode + k)); });
        r.Lines(3);
    }
}

} // namespace printing
