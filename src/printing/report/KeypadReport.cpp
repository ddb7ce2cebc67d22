// Report 8: the eight keypads side by side.
#include "printing/report/ReportRows.h"
#include "printing/report/Reports.h"

namespace printing {

namespace {
// x positions, in inches, of the eight keypad columns.
const ColumnSet Columns = {2.6, 3.2, 3.8, 4.4, 5.0, 5.6, 6.2, 6.8};
constexpr int KeypadCount = 8;
constexpr int AreaCount = 4;

// Per area A to D: its letter when bit `keypad` of the area's byte is set, else "_".
QString areasWithKeypadBit(const ReportSnapshot& s, int keypad, int byte)
{
    // For example, keypad 2 with bit 2 set only in areas A and C gives "A_C_".
    QString text;
    for (int a = 0; a < AreaCount; ++a)
        text += (s.areas[static_cast<std::size_t>(a)].u8(static_cast<std::size_t>(byte)) & (1u << keypad))
            ? QChar(u'A' + a)
            : QChar(u'_');
    return text;
}
} // namespace

void PrintKeypadReport(const ReportSnapshot& s, OurPrin& p)
{
    ReportRows r(p);
    p.StartReport(0);
    auto keypad = [&s](int i) -> const KeypadRecord& { return s.keypads[static_cast<std::size_t>(i)]; };
    auto columns = [&](int label, double x, const ReportRows::Cell& cell) {
        r.Columns(label, x, Columns, 0, KeypadCount, cell);
    };

    r.NameLines(0, KeypadCount, 0.3, [&](int i) { return s.text(keypad(i).name()); });
    // Keypad numbers print one-based, 1 to 8.
    columns(2, 0.1, [](int i) { return Decimal(static_cast<unsigned>(i + 1)); });
    columns(3, 0.1, [&](int i) { return AreaSet(keypad(i).bytes + KeypadRecord::Areas); });
    // Label n reads byte 100 + n, so labels and bytes must stay in step.
    for (int label = 5; label <= 32; ++label)
        columns(label, 0.1, [&](int i) { return Flag(keypad(i).u8(100 + label)); }); // bytes 105 to 132
    p.PrintLabelLine(4, 0.1);
    // These two rows read the area records, not the keypad's: bit i of area bytes 238 and 239 for
    // keypad i.
    columns(33, 0.2, [&](int i) { return areasWithKeypadBit(s, i, 238); });
    columns(34, 0.2, [&](int i) { return areasWithKeypadBit(s, i, 239); });
}

} // namespace printing
