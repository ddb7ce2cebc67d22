#pragma once
#include "printing/report/OurPrin.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

// The row shapes the reports share, over the page layout, and the value texts.
namespace printing {

QString Flag(std::uint8_t value);              // "Y" when set, "_" when clear
QString Decimal(unsigned value);
QString Hex2(std::uint8_t value);              // two upper-case hexadecimal digits
QString HexBytes(const std::uint8_t* bytes, int count);
QString AreaSet(const std::uint8_t* fourFlags); // letters of the set areas, "" for none
QString ClockText(std::int32_t seconds);       // "%02d:%02d" of hours and minutes

// Positions of a report's value columns, in inches.
using ColumnSet = std::vector<double>;

class ReportRows {
public:
    // Values at the columns of records first .. first + count - 1.
    using Cell = std::function<QString(int record)>;

    explicit ReportRows(OurPrin& print)
        : p(print)
    {
    }

    OurPrin& p;

    // A label at labelX, its value at valueX, and a line.
    void Row(int label, const QString& value, double labelX = 0.1, double valueX = 4.0);
    // A label, one of two labels as its value by the flag, and a line.
    void Choice(int label, std::uint8_t flag, int whenSet, int whenClear, double labelX = 0.1,
                double valueX = 4.0);
    // A label at labelX, each record's cell at its column, and a line.
    void Columns(int label, double labelX, const ColumnSet& columns, int first, int count, const Cell& cell);
    // One line per record: its number (first + 1 on) at numberX and its name at nameX; then a line.
    void NameLines(int first, int count, double numberX, const std::function<QString(int)>& name,
                   double nameX = 1.0);
    void Lines(int n) { p.NewLines(n); }
};

} // namespace printing
