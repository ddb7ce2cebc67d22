/*
 * Byte layout of a 146-byte zone group record: a 100-character name, 16-bit delay and codes, and
 * one byte per option flag. The trailing comments tie runs of flag bytes to bits of option bytes A
 * to D as the compact stream packs them. The section holds 20 records, overrides defaults, reading
 * and writing, and can restore one group's entry delay.
 */
#pragma once
#include "config/model/RecordSection.h"

struct ZoneGroupRecord : RawRecord<146> {
    static constexpr std::size_t Name = 0;
    static constexpr std::size_t EntryDelay = 101; // u16, Times
    // Four one-byte flags at 103 to 106, one per area.
    static constexpr std::size_t Areas = 103;      // 4 flags, options A bits 0 to 3
    static constexpr std::size_t ActiveInStay = 107;
    static constexpr std::size_t CanBypass = 108;
    static constexpr std::size_t CanAutoBypass = 109;
    static constexpr std::size_t Chime = 110;
    static constexpr std::size_t TwentyFourHour = 111; // options B bit 0
    static constexpr std::size_t TwentyFourHourFire = 112;
    static constexpr std::size_t TwentyFourHourAutoClear = 113;
    static constexpr std::size_t PermanentChime = 114;
    static constexpr std::size_t Handover = 115;
    static constexpr std::size_t TwoTrigger = 116;
    static constexpr std::size_t ArmUnsealed = 117;
    static constexpr std::size_t SirenLockout = 118;
    static constexpr std::size_t MultipleReports = 119; // options C bits 0 to 3 at 119 to 122
    static constexpr std::size_t OmbrelZone = 120;
    static constexpr std::size_t SoakTest = 121;
    static constexpr std::size_t OptionsCSpare = 122;
    static constexpr std::size_t RadioDeviceMode = 123;
    static constexpr std::size_t MessageNumber = 124;
    static constexpr std::size_t UseForPa = 125; // options C bits 4 to 6 at 125 to 127
    static constexpr std::size_t UsePaPreset = 126;
    static constexpr std::size_t RepeatPa = 127;
    static constexpr std::size_t Reserved = 128;
    static constexpr std::size_t AlarmScene = 129;
    // Each code takes two bytes: AlarmCode 130 to 131 and TamperCode 132 to 133.
    static constexpr std::size_t AlarmCode = 130;  // u16 contact ID
    static constexpr std::size_t TamperCode = 132; // u16
    static constexpr std::size_t ReportArea = 134; // 1 to 4
    static constexpr std::size_t VibrationSensitivity = 135;
    // Eight flag bytes, 136 to 143, one per bit of the compact options D byte.
    static constexpr std::size_t HardWired = 136; // options D at 136 to 143
    static constexpr std::size_t EolResistor = 137;
    static constexpr std::size_t NormallyClosed = 138;
    static constexpr std::size_t KeyswitchEnabled = 139;
    static constexpr std::size_t KeyswitchArms = 140;
    static constexpr std::size_t KeyswitchMomentary = 141;
    static constexpr std::size_t HasTamper = 142;
    static constexpr std::size_t VibrationSensor = 143;
    // In memory this sits after options D; the 1A stream keeps it at byte 135 instead.
    static constexpr std::size_t SecondSuperviseTime = 144; // options C bit 7
    static constexpr std::size_t NotUsed = 145;
    static constexpr TextSlot TextSlots[] = {{Name, 100}};

    SmallString<100>& name() { return text<100>(Name); }
    const SmallString<100>& name() const { return text<100>(Name); }
};
static_assert(sizeof(ZoneGroupRecord) == 146);

class ZoneGroupSection : public RecordSection<ZoneGroupRecord, 20> {
public:
    // Version 1A holds only the first ten of the 20 groups.
    static constexpr std::size_t RecordsIn1A = 10;
    // Of each 129-byte compact record, ReadChunk uses bytes 0 to 119.
    static constexpr std::size_t CompactRecordSize = 129;

    // Restores the two bytes of the u16 at EntryDelay for the one record at index.
    void RestoreEntryDelay(std::size_t index) { RestoreBytes(index, ZoneGroupRecord::EntryDelay, 2); }

protected:
    void WriteDefaults(Records& records) override;
    ChunkRead ReadChunk(config::StreamReader& in, std::uint16_t version, std::uint8_t revision,
                        Records& target) override;
    std::size_t WriteChunk(config::StreamWriter& out, std::uint16_t version) const override;
};

extern ZoneGroupSection ZoneGroups;
inline ZoneGroupRecord* ZoneGroupRecordAt(ZoneGroupSection& section, std::size_t index)
{
    return section.RecordAt(index);
}
inline const ZoneGroupRecord* ZoneGroupRecordAt(const ZoneGroupSection& section, std::size_t index) { return section.RecordAt(index); }
