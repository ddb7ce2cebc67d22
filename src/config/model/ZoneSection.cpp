/*
 * Gives each of the 64 zones a numbered name, an empty LCD name, a group, a vacant radio code and
 * four report codes built from its number.
 */
#include "config/model/ZoneSection.h"

#include "config/model/SectionDefaults.h"

void ZoneSection::WriteDefaults(Records& records)
{
    for (std::size_t i = 0; i < RecordCount; ++i) {
        ZoneRecord& r = records[i];
        const int zone = int(i) + 1;
        r.name() = config::NumberedName(172, zone);
        r.lcdName() = "";
        // Zone 1 goes to group 1, zones 2 to 16 to group 2, and the rest to none (0).
        r.setU8(ZoneRecord::ZoneGroup, zone == 1 ? 1 : zone <= 16 ? 2 : 0);
        r.fill(ZoneRecord::RadioCode, 5, 0xFF);
        r.setU8(ZoneRecord::RadioCodeBits, 0);
        // d is the zone's last decimal digit, with 0x10 standing in for 0. Zone 23 gives 0x03,
        // 0x13, 0x23, 0x33; zone 20 gives 0x10, 0x20, 0x30, 0x40.
        const auto d = static_cast<std::uint8_t>(zone % 10 == 0 ? 0x10 : zone % 10);
        r.setU8(ZoneRecord::ActivationCode, d);
        r.setU8(ZoneRecord::RestoreCode, static_cast<std::uint8_t>(d + 0x10));
        r.setU8(ZoneRecord::BypassCode, static_cast<std::uint8_t>(d + 0x20));
        r.setU8(ZoneRecord::UnbypassCode, static_cast<std::uint8_t>(d + 0x30));
    }
}
