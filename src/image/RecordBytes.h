#pragma once
#include <cstdint>

// The sections whose records the image carries, and their shapes.
enum class RecordKind {
    User,
    AccessGroup,
    ZoneGroup,
    Zone,
    Area,
    Output,
    Keypad,
    TimeZone,
    PhoneNumber,
    Scenario,
    Dialler,
    Misc,
};

struct RecordShape {
    int count;
    int size;
};

constexpr RecordShape ShapeOf(RecordKind kind)
{
    switch (kind) {
    case RecordKind::User: return {101, 118};
    case RecordKind::AccessGroup: return {20, 129};
    case RecordKind::ZoneGroup: return {20, 146};
    case RecordKind::Zone: return {64, 129};
    case RecordKind::Area: return {4, 294};
    case RecordKind::Output: return {8, 143};
    case RecordKind::Keypad: return {8, 138};
    case RecordKind::TimeZone: return {8, 117};
    case RecordKind::PhoneNumber: return {6, 127};
    case RecordKind::Scenario: return {4, 119};
    case RecordKind::Dialler: return {1, 97};
    case RecordKind::Misc: return {1, 156};
    }
    return {0, 0};
}

// The current copies of the section records as their byte layouts, which
// the field maps address by offset.
class RecordBytes {
public:
    virtual ~RecordBytes() = default;
    // Record `index` (below ShapeOf(kind).count) of the current copy.
    virtual std::uint8_t* record(RecordKind kind, int index) = 0;
};

// The configuration sections' current records, which Pack and Unpack use.
RecordBytes& imageRecords();
