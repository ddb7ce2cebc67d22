// Report 7: the eight outputs side by side.
#include "printing/report/ReportRows.h"
#include "printing/report/Reports.h"

namespace printing {

namespace {
// X positions in inches of the eight output columns, 0.6 inch apart. Each row is drawn by
// r.Columns over outputs 0 to 7, with first 0 and count OutputCount.
const ColumnSet Columns = {2.4, 3.0, 3.6, 4.2, 4.8, 5.4, 6.0, 6.6};
constexpr int OutputCount = 8;
constexpr int AreaCount = 4;

// Pairs a row's label in the report's list with the option number that linkedAreas reads.
struct LinkRow {
    int label;
    int option;
};
// (label, output option b) of the area rows.
constexpr LinkRow AreaLinks[] = {{38, 0},  {39, 1},  {40, 2},  {41, 3},  {42, 4},  {43, 5}, {44, 8},
                                 {45, 9},  {46, 10}, {47, 11}, {48, 12}, {49, 13}, {50, 14}};

// Letters of the areas that give output n (0-based) the option; "_" for none.
QString linkedAreas(const ReportSnapshot& s, int output, int option)
{
    QString text;
    // Each area record keeps 16 option bytes per output starting at OutputLinks. For example,
    // output 2 with option 9 reads byte OutputLinks + 41 of each area, and if areas 0 and 2 have
    // it set, the text becomes "AC".
    for (int a = 0; a < AreaCount; ++a)
        if (s.areas[static_cast<std::size_t>(a)].u8(
                static_cast<std::size_t>(AreaRecord::OutputLinks + 16 * output + option)))
            text += QChar(u'A' + a);
    // An output linked to no area prints "_" rather than an empty cell, so the column is never
    // left blank.
    return text.isEmpty() ? QStringLiteral("_") : text;
}
} // namespace

void PrintOutputReport(const ReportSnapshot& s, OurPrin& p)
{
    ReportRows r(p);
    p.StartReport(0);
    // Output i is s.outputs[i], where i runs from 0 to 7 in every row below.
    auto output = [&s](int i) -> const OutputRecord& { return s.outputs[static_cast<std::size_t>(i)]; };
    auto columns = [&](int label, double x, const ReportRows::Cell& cell) {
        r.Columns(label, x, Columns, 0, OutputCount, cell);
    };
    // Prints a row with one Flag per output, taken from option byte `byte` of that output's
    // record.
    auto flagRow = [&](int label, double x, int byte) {
        columns(label, x, [&](int i) { return Flag(output(i).u8(byte)); });
    };

    r.NameLines(0, OutputCount, 0.3, [&](int i) { return s.text(output(i).name()); });
    columns(1, 0.1, [](int i) { return Decimal(static_cast<unsigned>(i + 1)); });
    columns(2, 0.1, [&](int i) { return Decimal(output(i).u16(OutputRecord::OnDelay)); });
    columns(3, 0.1, [&](int i) { return Decimal(output(i).u16(OutputRecord::PulseTime)); });
    columns(4, 0.1, [&](int i) { return Decimal(output(i).u16(OutputRecord::ResetTime)); });
    // Gives 24 flag rows, one per label from 14 to 37, where the byte is 93 plus the label, so
    // label 14 reads byte 107.
    for (int label = 14; label <= 37; ++label)
        flagRow(label, 0.1, 93 + label); // bytes 107 to 130
    columns(5, 0.1, [&](int i) { return FormatBitMask8(output(i).u8(OutputRecord::TimeZoneMask)); });
    columns(6, 0.1, [&](int i) { return FormatBitMask8(output(i).u8(OutputRecord::AutoTimeZones)); });

    p.PrintLabelLine(7, 0.1);
    // The option numbers skip 6 and 7: label 43 reads option 5 and label 44 reads option 8.
    for (const LinkRow& link : AreaLinks)
        columns(link.label, 0.2, [&](int i) { return linkedAreas(s, i, link.option); });

    p.PrintLabelLine(8, 0.1);
    columns(12, 0.2, [&](int i) { return Decimal(output(i).u8(OutputRecord::OnMessage)); });
    // With the extended layout only the ON message number is printed. Otherwise labels 9 to 11 are
    // printed twice, once for the ON message flags and once for the OFF message flags.
    if (!s.extendedLayout) {
        for (int k = 0; k < 3; ++k)
            flagRow(9 + k, 0.3, OutputRecord::OnMessageFlags + k);
        columns(13, 0.2, [&](int i) { return Decimal(output(i).u8(OutputRecord::OffMessage)); });
        for (int k = 0; k < 3; ++k)
            flagRow(9 + k, 0.3, OutputRecord::OffMessageFlags + k);
    }
}

} // namespace printing
