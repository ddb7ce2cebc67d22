// Report 1: the miscellaneous options, the header values and the installation notes.
#include "printing/report/ReportRows.h"
#include "printing/report/Reports.h"

#include <tuple>

namespace printing {

namespace {
// Each row passes its label, its record byte and two alternative labels to ReportRows::Choice.
struct ChoiceRow {
    int label;
    int byte;
    int whenSet;
    int whenClear;
};

void choices(ReportRows& r, const MiscRecord& m, std::initializer_list<ChoiceRow> rows)
{
    for (const ChoiceRow& c : rows)
        r.Choice(c.label, m.u8(c.byte), c.whenSet, c.whenClear);
}

struct ByteRow {
    int label;
    int byte;
};

void bytes(ReportRows& r, const MiscRecord& m, std::initializer_list<ByteRow> rows)
{
    for (const ByteRow& b : rows)
        r.Row(b.label, Decimal(m.u8(b.byte)));
}

// Label numbers used as the two alternatives of the yes/no rows.
constexpr int Yes = 83, No = 84;
} // namespace

void PrintMiscReport(const ReportSnapshot& s, OurPrin& p)
{
    ReportRows r(p);
    const MiscRecord& m = s.misc;
    p.StartReport(0);

    r.Row(2, s.phone);
    r.Row(3, s.configTitle);
    // Only a first byte of 0xFF means no code: 0 is a code digit like any other.
    r.Row(4, p.ReportLabel(s.siteCodeFirst != 0xFF ? 6 : 5));

    choices(r, m, {{7, 34, 8, 9}, {10, 35, 11, 12}, {13, 36, 15, 16}, {14, 37, 16, 17}, {18, 38, 20, 21}});
    // The layout decides how bytes 39 to 44 print: the extended layout prints 42 to 44 as yes/no
    // rows, and the older layout prints 39 to 44 as six choice rows.
    if (s.extendedLayout)
        choices(r, m, {{85, 42, Yes, No}, {86, 43, Yes, No}, {87, 44, Yes, No}});
    else
        choices(r, m, {{19, 39, 20, 21}, {22, 40, 24, 25}, {23, 41, 24, 25}, {26, 42, 28, 27}, {29, 43, 31, 30},
                       {32, 44, 34, 33}});
    choices(r, m, {{35, 45, 36, 37}, {38, 46, 40, 39}, {41, 47, 42, 43}, {44, 48, 45, 46}, {75, 49, 76, 77}});

    bytes(r, m, {{61, 112}, {62, 113}});
    r.Row(63, Decimal(m.u16(MiscRecord::TwoTriggerTime)));
    bytes(r, m, {{64, 116}, {65, 118}, {66, 117}, {67, 119}});

    if (s.extendedLayout) {
        bytes(r, m, {{78, 120}});
        // In the extended layout, bytes 39 to 41 print again as yes/no rows under labels 79 to 81,
        // together with byte 144.
        choices(r, m, {{79, 39, Yes, No}, {80, 40, Yes, No}, {81, 41, Yes, No}, {82, 144, Yes, No}});
    }

    // Voice / PA messages.
    p.PrintLabelLine(47, 0.1);
    if (!s.extendedLayout)
        r.Row(48, Decimal(m.u8(MiscRecord::Volume)), 0.2);
    // One row per message, showing its byte at 0.6. In the older layout the next three bytes print
    // as flags 49 to 51, so each message spans four bytes from MessageRow(k).
    for (int k = 0; k < static_cast<int>(MiscRecord::MessageRowCount); ++k) {
        const int row = static_cast<int>(MiscRecord::MessageRow(static_cast<std::size_t>(k)));
        r.Row(52 + k, Decimal(m.u8(row)), 0.6);
        if (!s.extendedLayout) {
            r.Row(49, Flag(m.u8(row + 1)), 0.7);
            r.Row(50, Flag(m.u8(row + 2)), 0.7);
            r.Row(51, Flag(m.u8(row + 3)), 0.7);
        }
    }

    // LCD buttons A and B.
    p.PrintLabelLine(68, 0.1);
    // Buttons A and B print the same rows, each from its own offsets.
    for (const auto& [label, areas, message] :
         {std::tuple{69, MiscRecord::ButtonAAreas, MiscRecord::ButtonADisarmMessage},
          std::tuple{70, MiscRecord::ButtonBAreas, MiscRecord::ButtonBDisarmMessage}}) {
        p.PrintLabelLine(label, 0.2);
        r.Row(71, AreaSet(m.bytes + areas), 0.3);
        r.Row(72, Flag(m.u8(message)), 0.3);
    }

    // Daylight saving, from the clock record kept with the configuration.
    r.Lines(1);
    bytes(r, m, {{88, 137}, {89, 138}, {90, 139}});
    r.Lines(1);
    bytes(r, m, {{91, 140}, {92, 141}, {93, 142}});
    r.Lines(1);
    // Only the top bit of byte 143 is passed on; for example, 0x7F passes 0 and 0x80 passes 0x80.
    r.Choice(94, m.u8(143) & 0x80, Yes, No);
    r.Lines(1);

    p.PrintLabelLine(73, 0.1);
    r.Lines(1);
    // Each stored note is decoded and word-wrapped from 0.3 inches.
    for (const std::string& line : s.notes)
        p.PrintWrappedTextLines(s.decode(line), 0.3);
    // With no notes, label 74 prints at one inch after four empty lines.
    if (s.notes.empty()) {
        r.Lines(4);
        p.PrintLabelLine(74, 1.0);
    }
}

} // namespace printing
