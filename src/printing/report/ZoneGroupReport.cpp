// Report 4: the zone groups the data version has (20, or 10 for 1A) in blocks of five.
#include "printing/report/ReportRows.h"
#include "printing/report/Reports.h"

#include <algorithm>

namespace printing {

namespace {
// One position per group of a five-group block.
const ColumnSet Columns = {2.5, 3.5, 4.5, 5.5, 6.5};
constexpr int BlockSize = 5;

// Pairs a report label with the record byte whose Flag fills that row.
struct FlagRow {
    int label;
    int byte;
};

// Options A to C, every data version.
constexpr FlagRow CommonFlags[] = {{4, 107},  {5, 108},  {6, 109},  {7, 110},  {8, 114},
                                   {9, 111},  {10, 112}, {11, 113}, {12, 115}, {13, 116},
                                   {14, 117}, {15, 118}, {16, 120}, {17, 121}, {18, 144}};
// Options D and the polarity, 1B and 1C: "Zone has Tamper" and "Polarity"
// print the record's own tamper (142) and normally-closed (138) flags.
constexpr FlagRow ExtendedFlags[] = {{48, 136}, {49, 137}, {53, 142}, {50, 139},
                                     {51, 140}, {52, 141}, {19, 138}, {55, 143}};

// The device names follow the record's values in every data version.
int radioDeviceLabel(std::uint8_t mode)
{
    // Modes 0 to 6 map straight to labels 34 to 40, so mode 3 gives 37.
    if (mode <= 6)
        return 34 + mode;
    switch (mode) {
    case 11: return 41;
    case 12: return 42;
    case 21: return 43;
    case 31: return 44;
    case 32: return 45;
    case 33: return 46;
    // Any unlisted mode falls back to label 33.
    default: return 33;
    }
}

QString reportAreaLetter(std::uint8_t area)
{
    // Adds 9 and prints in upper-case hex: 1 gives "A", 6 gives "F" and 7 gives "10".
    return QString::number(area + 9, 16).toUpper();
}
} // namespace

void PrintZoneGroupReport(const ReportSnapshot& s, OurPrin& p)
{
    ReportRows r(p);
    p.StartReport(0);
    auto group = [&s](int i) -> const ZoneGroupRecord& { return s.zoneGroups[static_cast<std::size_t>(i)]; };
    // Clamped to the records the section holds, so 20 gives four blocks and 10 gives two.
    const int count = std::clamp(s.zoneGroupCount, 0, static_cast<int>(ZoneGroupSection::RecordCount));

    for (int first = 0; first < count; first += BlockSize) {
        // Only the final block can be short; with a count of 12 it holds 2 groups.
        const int n = std::min(BlockSize, count - first);
        // Both helpers capture first and n by reference and are rebuilt on each pass, so they
        // always fill the current block.
        auto columns = [&](int label, double x, const ReportRows::Cell& cell) {
            r.Columns(label, x, Columns, first, n, cell);
        };
        auto flagRow = [&](int label, double x, int byte) {
            columns(label, x, [&](int i) { return Flag(group(i).u8(byte)); });
        };
        p.KeepBlockTogether();
        r.NameLines(first, n, 0.2, [&](int i) { return s.text(group(i).name()); });
        columns(1, 0.1, [](int i) { return Decimal(static_cast<unsigned>(i + 1)); });
        columns(2, 0.1, [&](int i) { return Decimal(group(i).u16(ZoneGroupRecord::EntryDelay)); });
        columns(3, 0.1, [&](int i) { return AreaSet(group(i).bytes + ZoneGroupRecord::Areas); });
        for (const FlagRow& f : CommonFlags)
            flagRow(f.label, 0.1, f.byte);
        // The extended layout adds eight flag rows, with label 19 reading byte 138. The 1A layout
        // instead fills label 19 with label 21 or label 20, chosen by byte 122.
        if (s.extendedLayout) {
            for (const FlagRow& f : ExtendedFlags)
                flagRow(f.label, 0.1, f.byte);
        } else {
            columns(19, 0.1, [&](int i) { return p.ReportLabel(group(i).u8(122) ? 21 : 20); });
        }

        // Label 22 heads the rows at 0.2 that follow it.
        p.PrintLabelLine(22, 0.1);
        flagRow(23, 0.2, ZoneGroupRecord::MultipleReports);
        columns(24, 0.2, [&](int i) { return Decimal(group(i).u8(ZoneGroupRecord::AlarmScene)); });
        columns(25, 0.2, [&](int i) { return Decimal(group(i).u16(ZoneGroupRecord::AlarmCode)); });
        columns(26, 0.2, [&](int i) { return Decimal(group(i).u16(ZoneGroupRecord::TamperCode)); });
        columns(27, 0.2, [&](int i) { return reportAreaLetter(group(i).u8(ZoneGroupRecord::ReportArea)); });

        // The message number and the three PA flags are printed only for the non-extended layout.
        if (!s.extendedLayout) {
            columns(28, 0.1, [&](int i) { return Decimal(group(i).u8(ZoneGroupRecord::MessageNumber)); });
            flagRow(29, 0.2, ZoneGroupRecord::UseForPa);
            flagRow(30, 0.2, ZoneGroupRecord::UsePaPreset);
            flagRow(31, 0.2, ZoneGroupRecord::RepeatPa);
        }

        p.PrintLabelLine(32, 0.1);
        // Each group gets one line: its number at 0.2, then the device label for its mode at 0.6.
        // PrintLabelLine ends that line.
        for (int i = first; i < first + n; ++i) {
            p.PrintText(Decimal(static_cast<unsigned>(i + 1)), 0.2);
            p.PrintLabelLine(radioDeviceLabel(group(i).u8(ZoneGroupRecord::RadioDeviceMode)), 0.6);
        }

        // After three blank lines, the vibration row prints below the block's device lines.
        r.Lines(3);
        columns(54, 0.2, [&](int i) { return Decimal(group(i).u8(ZoneGroupRecord::VibrationSensitivity)); });
    }
}

} // namespace printing
