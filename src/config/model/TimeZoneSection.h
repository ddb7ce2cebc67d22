/*
 * Lays out the 117-byte time-zone record, a name, seven day flags, an inverted byte and two times,
 * and keeps eight of them as a section read and written as their byte image.
 */
#pragma once
#include "config/model/RecordSection.h"

struct TimeZoneRecord : RawRecord<117> {
    static constexpr std::size_t Name = 0;
    static constexpr std::size_t Days = 101; // 7 flags, Sunday first
    static constexpr std::size_t Inverted = 108;
    // Four little-endian bytes from 109 to 112, so 08:30 is stored as 30600; EndTime takes 113 to
    // 116, the record's last byte.
    static constexpr std::size_t StartTime = 109; // i32 seconds since midnight
    static constexpr std::size_t EndTime = 113;   // i32 seconds since midnight
    static constexpr TextSlot TextSlots[] = {{Name, 100}};

    SmallString<100>& name() { return text<100>(Name); }
    const SmallString<100>& name() const { return text<100>(Name); }
};
static_assert(sizeof(TimeZoneRecord) == 117);

class TimeZoneSection : public RecordSection<TimeZoneRecord, 8> {
protected:
    void WriteDefaults(Records& records) override;
};

extern TimeZoneSection TimeZones;
inline TimeZoneRecord* TimeZoneRecordAt(TimeZoneSection& section, std::size_t index)
{
    return section.RecordAt(index);
}
inline const TimeZoneRecord* TimeZoneRecordAt(const TimeZoneSection& section, std::size_t index) { return section.RecordAt(index); }
