#pragma once
#include <cstddef>
#include <cstdint>

namespace editor {

// The twelve configuration sections as the binding tables name them.
enum class SectionId : std::uint8_t {
    Users,
    AccessGroups,
    ZoneGroups,
    Zones,
    Areas,
    Outputs,
    Keypads,
    Scenarios,
    TimeZones,
    PhoneNumbers,
    Dialler,
    Misc,
};

// The bytes of record `index` of the section's current copy; null when the
// index is outside the section.
std::uint8_t* recordBytes(SectionId section, int index);
std::size_t recordSize(SectionId section);
int recordCount(SectionId section);
// The Default button: the record's reference copy over its current one.
void restoreRecord(SectionId section, int index);

} // namespace editor
