/*
 * Runs a table of FieldRow entries through a FieldWalker. Each row becomes one field-rule call per
 * repetition, and the image offset advances by that rule's width. Rows outside the walker's data
 * version are passed over without taking image space. The returned offset lets the caller chain
 * the next table from where this one ended.
 */
#include "image/FieldRows.h"

namespace {

int imageBytes(const FieldRow& row)
{
    switch (row.rule) {
    // Skip rows reuse field as their width in image bytes; the two-byte rules take 2 and all
    // others 1.
    case FieldRow::Rule::Skip: return row.field;
    case FieldRow::Rule::U16:
    case FieldRow::Rule::TimesTen:
    case FieldRow::Rule::TimeOfDay: return 2;
    case FieldRow::Rule::U8:
    case FieldRow::Rule::BitRun:
    case FieldRow::Rule::Bits: break;
    }
    return 1;
}

bool inVersion(const FieldRow& row, bool v1A)
{
    switch (row.in) {
    case FieldRow::In::All: return true;
    case FieldRow::In::Only1A: return v1A;
    case FieldRow::In::Not1A: return !v1A;
    }
    return true;
}

void walkOne(FieldWalker& w, int offset, const FieldRow& row, RecordKind kind, int index, int field)
{
    // Returning before rec() means a Skip row never touches a record, so its kind and index need
    // not be valid.
    if (row.rule == FieldRow::Rule::Skip)
        return;
    std::uint8_t* rec = w.rec(kind, index);
    switch (row.rule) {
    case FieldRow::Rule::Skip: break;
    case FieldRow::Rule::U8: w.u8(offset, rec + field); break;
    case FieldRow::Rule::U16: w.u16(offset, rec + field); break;
    case FieldRow::Rule::TimesTen: w.timesTen(offset, rec + field); break;
    case FieldRow::Rule::TimeOfDay: w.timeOfDay(offset, rec + field); break;
    case FieldRow::Rule::BitRun: w.bitRun(offset, rec + field, row.flags); break;
    case FieldRow::Rule::Bits: {
        std::array<std::uint8_t*, 8> flags{};
        for (std::size_t b = 0; b < flags.size(); ++b)
            flags[b] = row.bits[b] < 0 ? nullptr : rec + row.bits[b];
        w.bits(offset, flags);
        break;
    }
    }
}

} // namespace

int WalkRows(FieldWalker& w, int offset, std::span<const FieldRow> rows, RowPlace place)
{
    for (const FieldRow& row : rows) {
        if (!inVersion(row, w.is1A()))
            continue;
        // The name is listed once per row, at the first repetition's offset, not once per
        // repetition.
        if (row.name) {
            if (place.tag)
                w.subName(offset, place.tag, row.name, place.indent);
            else
                w.name(offset, row.name);
        }
        for (int k = 0; k < row.count; ++k) {
            // Example: ofRecords(timesTen("Exit_Delay", 102), 4) at offset 2 walks field 102 of
            // records 0 to 3 at image offsets 2, 4, 6 and 8, leaving offset at 10.
            walkOne(w, offset, row, row.kind.value_or(place.kind), place.index + k * row.recordStep, row.field + k * row.fieldStep);
            offset += imageBytes(row);
        }
    }
    return offset;
}
