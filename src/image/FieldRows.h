#pragma once
#include "image/FieldWalker.h"

#include <array>
#include <optional>
#include <span>

// A field map written as a table: each row is one field, walked in image
// order from where the row before it ended, so a row that a data version
// lacks moves the rows after it down. Rows run both ways and list
// themselves, as the walker's own field rules do.
struct FieldRow {
    enum class Rule { Skip, U8, U16, TimesTen, TimeOfDay, BitRun, Bits };
    enum class In { All, Only1A, Not1A };

    const char* name; // the listing name; null for a field not listed
    Rule rule;
    int field;           // the record offset (Skip: the image bytes passed over)
    std::optional<RecordKind> kind = std::nullopt; // none: the kind of the walk's place
    int count = 1;       // repetitions, each in image bytes of its own
    int recordStep = 0;  // the record index added per repetition
    int fieldStep = 0;   // the record offset added per repetition
    int flags = 8;       // BitRun: how many flags
    std::array<short, 8> bits{}; // Bits: the record offset of bit b; -1 for a bit not used
    In in = In::All;
};

// Where a table's rows are: the record the walk starts at, and for a
// repeated record's fields the tag and indent of their listing lines
// (no tag: the block's own, unindented).
struct RowPlace {
    RecordKind kind = RecordKind::Misc;
    int index = 0;
    const char* tag = nullptr;
    int indent = 0;
};

// Walks the rows from `offset` and returns the offset after the last one.
int WalkRows(FieldWalker& w, int offset, std::span<const FieldRow> rows, RowPlace place = {});

// Rows, by rule; of() names the record of a row in a table of several.
namespace rows {
constexpr FieldRow skip(const char* name, int bytes) { return {name, FieldRow::Rule::Skip, bytes}; }
constexpr FieldRow u8(const char* name, int field) { return {name, FieldRow::Rule::U8, field}; }
constexpr FieldRow u16(const char* name, int field) { return {name, FieldRow::Rule::U16, field}; }
constexpr FieldRow timesTen(const char* name, int field) { return {name, FieldRow::Rule::TimesTen, field}; }
constexpr FieldRow timeOfDay(const char* name, int field) { return {name, FieldRow::Rule::TimeOfDay, field}; }
constexpr FieldRow bitRun(const char* name, int field, int flags = 8)
{
    FieldRow row{name, FieldRow::Rule::BitRun, field};
    row.flags = flags;
    return row;
}
constexpr FieldRow bits(const char* name, std::array<short, 8> offsets)
{
    FieldRow row{name, FieldRow::Rule::Bits, 0};
    row.bits = offsets;
    return row;
}
constexpr FieldRow of(RecordKind kind, FieldRow row)
{
    row.kind = kind;
    return row;
}
// The same field of `count` records in turn.
constexpr FieldRow ofRecords(FieldRow row, int count)
{
    row.count = count;
    row.recordStep = 1;
    return row;
}
// `count` fields of one record, `step` bytes apart in the record.
constexpr FieldRow repeated(FieldRow row, int count, int step)
{
    row.count = count;
    row.fieldStep = step;
    return row;
}
constexpr FieldRow only1A(FieldRow row)
{
    row.in = FieldRow::In::Only1A;
    return row;
}
constexpr FieldRow not1A(FieldRow row)
{
    row.in = FieldRow::In::Not1A;
    return row;
}
} // namespace rows
