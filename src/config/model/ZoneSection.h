/*
 * Byte layout of a 129-byte zone record: a 100-character name, a 16-character LCD name, the zone's
 * group, a five-byte radio code and four one-byte codes. The section holds 64 records and
 * overrides only WriteDefaults. Zones, the global section, is reached through ZoneRecordAt, which
 * wraps RecordAt.
 */
#pragma once
#include "config/model/RecordSection.h"

struct ZoneRecord : RawRecord<129> {
    static constexpr std::size_t Name = 0;
    static constexpr std::size_t LcdName = 101;   // SmallString<16>
    static constexpr std::size_t ZoneGroup = 118; // 1 to 20, 0 none
    static constexpr std::size_t RadioCode = 119; // 5 bytes, all 0xFF = vacant
    static constexpr std::size_t RadioCodeBits = 124;
    static constexpr std::size_t ActivationCode = 125; // 4+2 codes
    static constexpr std::size_t RestoreCode = 126;
    static constexpr std::size_t BypassCode = 127;
    static constexpr std::size_t UnbypassCode = 128;
    // Both texts end one byte before the next field: the name before LcdName at 101, and the LCD
    // name before ZoneGroup at 118.
    static constexpr TextSlot TextSlots[] = {{Name, 100}, {LcdName, 16}};

    SmallString<100>& name() { return text<100>(Name); }
    const SmallString<100>& name() const { return text<100>(Name); }
    SmallString<16>& lcdName() { return text<16>(LcdName); }
    const SmallString<16>& lcdName() const { return text<16>(LcdName); }
};
// Fails the build if the record stops being exactly 129 bytes; UnbypassCode at 128 is its last
// byte.
static_assert(sizeof(ZoneRecord) == 129);

class ZoneSection : public RecordSection<ZoneRecord, 64> {
protected:
    void WriteDefaults(Records& records) override;
};

extern ZoneSection Zones;
inline ZoneRecord* ZoneRecordAt(ZoneSection& section, std::size_t index) { return section.RecordAt(index); }
inline const ZoneRecord* ZoneRecordAt(const ZoneSection& section, std::size_t index) { return section.RecordAt(index); }
