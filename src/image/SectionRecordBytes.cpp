/*
 * Gives the image walkers the live section records. record() looks up each kind's record in its
 * section and returns its bytes, so packing and unpacking read and write the sections directly.
 * The static_assert makes compilation fail unless every record type's size equals its ShapeOf
 * size, because the walkers address fields by fixed byte offsets. imageRecords returns one
 * function-static instance of this class.
 */
#include "image/RecordBytes.h"

#include "config/model/SectionRegistry.h"

namespace {

// True only when the record type's size equals the shape size for its kind, for example 118 bytes
// for UserRecord.
template <typename Record>
constexpr bool fits(RecordKind kind)
{
    return sizeof(Record) == static_cast<std::size_t>(ShapeOf(kind).size);
}
static_assert(fits<UserRecord>(RecordKind::User) && fits<AccessGroupRecord>(RecordKind::AccessGroup)
              && fits<ZoneGroupRecord>(RecordKind::ZoneGroup) && fits<ZoneRecord>(RecordKind::Zone)
              && fits<AreaRecord>(RecordKind::Area) && fits<OutputRecord>(RecordKind::Output)
              && fits<KeypadRecord>(RecordKind::Keypad) && fits<TimeZoneRecord>(RecordKind::TimeZone)
              && fits<PhoneNumberRecord>(RecordKind::PhoneNumber) && fits<ScenarioRecord>(RecordKind::Scenario)
              && fits<DiallerRecord>(RecordKind::Dialler) && fits<MiscRecord>(RecordKind::Misc),
              "the field maps address the records by their byte layouts");

// The current copies of the twelve configuration sections.
class SectionRecordBytes : public RecordBytes {
public:
    std::uint8_t* record(RecordKind kind, int index) override
    {
        // The section lookups take the index as a size_t.
        const auto i = static_cast<std::size_t>(index);
        switch (kind) {
        case RecordKind::User: return UserRecordAt(Users, i)->bytes;
        case RecordKind::AccessGroup: return AccessGroupRecordAt(AccessGroups, i)->bytes;
        case RecordKind::ZoneGroup: return ZoneGroupRecordAt(ZoneGroups, i)->bytes;
        case RecordKind::Zone: return ZoneRecordAt(Zones, i)->bytes;
        case RecordKind::Area: return AreaRecordAt(Areas, i)->bytes;
        case RecordKind::Output: return OutputRecordAt(Outputs, i)->bytes;
        case RecordKind::Keypad: return KeypadRecordAt(Keypads, i)->bytes;
        case RecordKind::TimeZone: return TimeZoneRecordAt(TimeZones, i)->bytes;
        case RecordKind::PhoneNumber: return PhoneNumberRecordAt(PhoneNumbers, i)->bytes;
        case RecordKind::Scenario: return ScenarioRecordAt(Scenarios, i)->bytes;
        // Dialler and Misc each have a single record, so index is ignored for them.
        case RecordKind::Dialler: return DiallerRecordOf(DiallerOptions)->bytes;
        case RecordKind::Misc: return MiscRecordOf(MiscOptions)->bytes;
        }
        // Reached only by a value outside the listed enumerators.
        return nullptr;
    }
};

} // namespace

RecordBytes& imageRecords()
{
    static SectionRecordBytes sections;
    return sections;
}
