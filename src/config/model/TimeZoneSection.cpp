/*
 * Names the eight time zones and clears their day flags, inverted byte and both times, which then
 * start at midnight.
 */
#include "config/model/TimeZoneSection.h"

#include "config/model/SectionDefaults.h"

void TimeZoneSection::WriteDefaults(Records& records)
{
    for (std::size_t i = 0; i < RecordCount; ++i) {
        TimeZoneRecord& r = records[i];
        r.name() = config::NumberedName(253, int(i) + 1);
        r.fill(TimeZoneRecord::Days, 8, 0); // days and inverted
        r.setI32(TimeZoneRecord::StartTime, 0);
        r.setI32(TimeZoneRecord::EndTime, 0);
    }
}
