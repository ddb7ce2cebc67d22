// Report 11: the six phone numbers in two blocks of three.
#include "printing/report/ReportRows.h"
#include "printing/report/Reports.h"

namespace printing {

namespace {
// Three column positions in inches, reused by each block of three numbers.
const ColumnSet Columns = {3.4, 4.8, 6.2};
constexpr int BlockSize = 3;
constexpr int Count = 6;

// The label of a reporting mode; none for a mode beyond the table.
int modeLabel(std::uint8_t mode)
{
    // Modes 0 to 4 map to labels 10 to 14, so mode 2 gives 12. Modes 5 to 8 share label 15, and 9
    // to 12 share label 16.
    if (mode <= 4)
        return 10 + mode;
    if (mode <= 8)
        return 15;
    if (mode <= 12)
        return 16;
    switch (mode) {
    case 13: return 17;
    case 14: return 20;
    case 15: return 0;
    // Any mode above 15 gives -1, and the caller then prints the mode's number instead of a label.
    default: return -1;
    }
}

struct FlagRow {
    int label;
    int byte;
};
// Pairs each flag row's label with the number record's byte; bytes 119 to 126 are read in order.
constexpr FlagRow Flags[] = {{4, 119}, {5, 120}, {6, 121}, {7, 122}, {8, 123}, {9, 124}, {18, 125}, {19, 126}};
} // namespace

void PrintPhoneNumberReport(const ReportSnapshot& s, OurPrin& p)
{
    ReportRows r(p);
    p.StartReport(0);
    auto number = [&s](int i) -> const PhoneNumberRecord& { return s.phoneNumbers[static_cast<std::size_t>(i)]; };

    // Runs twice, with first set to 0 and then 3. Each pass asks to keep its block together,
    // prints its rows for numbers first to first + 2, and ends with r.Lines(3).
    for (int first = 0; first < Count; first += BlockSize) {
        auto columns = [&](int label, const ReportRows::Cell& cell) {
            r.Columns(label, 0.1, Columns, first, BlockSize, cell);
        };
        p.KeepBlockTogether();
        r.NameLines(first, BlockSize, 0.4, [&](int i) { return s.text(number(i).name()); });
        columns(1, [](int i) { return Decimal(static_cast<unsigned>(i + 1)); });
        columns(2, [&](int i) { return s.text(number(i).text<16>(PhoneNumberRecord::Number)); });
        // A mode beyond the table prints its number.
        columns(3, [&](int i) {
            const std::uint8_t mode = number(i).u8(PhoneNumberRecord::ReportingMode);
            const int label = modeLabel(mode);
            // For example, mode 200 gets label -1 from modeLabel and so prints as "200".
            return label < 0 ? Decimal(mode) : p.ReportLabel(label);
        });
        for (const FlagRow& f : Flags)
            columns(f.label, [&](int i) { return Flag(number(i).u8(f.byte)); });
        r.Lines(3);
    }
}

} // namespace printing
