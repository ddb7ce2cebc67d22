// Report 6: the four areas side by side.
#include "printing/report/ReportRows.h"
#include "printing/report/Reports.h"

namespace printing {

namespace {
// Column x positions, in inches, for areas A to D.
const ColumnSet Columns = {2.8, 4.1, 5.4, 6.7};
constexpr int AreaCount = 4;
constexpr int OutputCount = 8;

struct FlagRow {
    int label;
    int byte;
};

// Each FlagRow pairs a report label with the area-record byte that prints through Flag.
constexpr FlagRow OptionsA[] = {{24, 241}, {25, 242}, {26, 243}, {27, 244}, {28, 245}, {29, 246}};
// 1B and 1C: "Cannot Arm if Supervise Fail" is the record's flag at 248.
constexpr FlagRow ExtendedOptions[] = {{67, 249}, {66, 248}};
// Options1A is used only in the older layout; the extended layout prints ExtendedOptions instead,
// and both read byte 249.
constexpr FlagRow Options1A[] = {{31, 249}, {32, 250}, {33, 251}};
constexpr FlagRow LaterOptions[] = {{34, 252}, {35, 253}, {36, 254}, {37, 255}, {63, 256}, {38, 257}, {39, 258},
                                    {40, 259}, {41, 260}, {42, 261}, {43, 262}, {44, 263}, {45, 264}, {46, 265},
                                    {47, 266}, {48, 267}, {49, 268}, {50, 269}, {51, 270}};

// (label, output option b) of the outputs-affected rows.
constexpr FlagRow OutputLinks[] = {{8, 0},   {9, 1},   {10, 2},  {11, 3},  {12, 4},  {13, 5},  {14, 8},
                                   {15, 9},  {16, 10}, {17, 11}, {18, 12}, {19, 13}, {20, 14}};

// Builds eight characters, one per output: the output's digit when its link byte is set, else a
// dot. Output j reads OutputLinks + option + 16 * j; for example, option 2 of output 3 reads
// OutputLinks + 50 and shows '4' when set.
QString outputDigits(const AreaRecord& area, int option)
{
    QString text;
    for (int j = 0; j < OutputCount; ++j)
        text += area.u8(static_cast<std::size_t>(AreaRecord::OutputLinks + option + 16 * j)) ? QChar(u'1' + j)
                                                                                               : QChar(u'.');
    return text;
}
} // namespace

void PrintAreaReport(const ReportSnapshot& s, OurPrin& p)
{
    ReportRows r(p);
    p.StartReport(0);
    auto area = [&s](int i) -> const AreaRecord& { return s.areas[static_cast<std::size_t>(i)]; };
    auto columns = [&](int label, double x, const ReportRows::Cell& cell) {
        r.Columns(label, x, Columns, 0, AreaCount, cell);
    };
    // A generic lambda, so it accepts any of the FlagRow arrays whatever its length.
    auto flags = [&](auto const& rows, double x) {
        for (const FlagRow& f : rows)
            columns(f.label, x, [&](int i) { return Flag(area(i).u8(f.byte)); });
    };
    auto u16Row = [&](int label, int offset, double x = 0.1) {
        columns(label, x, [&](int i) { return Decimal(area(i).u16(offset)); });
    };
    auto byteRow = [&](int label, int offset, double x = 0.1) {
        columns(label, x, [&](int i) { return Decimal(area(i).u8(offset)); });
    };
    auto letter = [](int i) { return QString(QChar(u'A' + i)); };

    // Each area's letter and name print on a line of their own before the table.
    for (int i = 0; i < AreaCount; ++i) {
        p.PrintText(letter(i), 0.2);
        p.PrintTextLine(s.text(area(i).name()), 1.2);
    }
    r.Lines(1);
    // The first table row uses the letters A to D as column heads.
    columns(1, 0.1, letter);
    u16Row(3, 102);
    u16Row(4, 106);
    u16Row(5, 108);
    u16Row(6, 104);

    flags(OptionsA, 0.5);
    // The layout decides how bytes 248 to 251 print: the extended layout prints 249 and 248, and
    // the older layout prints 249, 250 and 251.
    if (s.extendedLayout)
        flags(ExtendedOptions, 0.5);
    else
        flags(Options1A, 0.5);
    flags(LaterOptions, 0.5);

    columns(21, 0.1, [&](int i) { return FormatBitMask8(area(i).u8(238)); });
    columns(22, 0.1, [&](int i) { return FormatBitMask8(area(i).u8(239)); });
    byteRow(59, 273);
    byteRow(60, 274);
    u16Row(61, 275);
    // Prints four upper-case hex digits, zero-padded; for example, 0x2a becomes 002A.
    columns(62, 0.1, [&](int i) { return QStringLiteral("%1").arg(area(i).u16(277), 4, 16, QLatin1Char('0')).toUpper(); });
    columns(23, 0.1, [&](int i) { return FormatBitMask8(area(i).u8(240)); });

    p.PrintLabelLine(7, 0.1);
    for (const FlagRow& link : OutputLinks)
        columns(link.label, 0.2, [&](int i) { return outputDigits(area(i), link.byte); });

    p.PrintLabelLine(52, 0.1);
    byteRow(56, 279, 0.2);
    // The PA rows exist only in the older layout: flags at 280 to 282, a byte at 284, flags at 285
    // to 287, a byte at 289, and flags at 290 to 292.
    if (!s.extendedLayout) {
        // Use for PA, preset and repeat of the armed, disarmed and stay messages.
        auto paFlags = [&](int firstByte) {
            for (int k = 0; k < 3; ++k)
                columns(53 + k, 0.2, [&](int i) { return Flag(area(i).u8(firstByte + k)); });
        };
        paFlags(280);
        byteRow(57, 284);
        paFlags(285);
        byteRow(58, 289);
        paFlags(290);
    }
}

} // namespace printing
