/*
 * Declares the 143-byte output record, with a 100-character name, three u16 times, one-byte flags
 * and message bytes, and a section of eight such records. Only the compact chunk has a layout. It
 * clears the whole record before copying, so a compact read keeps nothing earlier. For 1A and
 * other versions the lookup gives no layout, which the chunk header treats as the byte image.
 */
#pragma once
#include "config/model/RecordSection.h"

struct OutputRecord : RawRecord<143> {
    static constexpr std::size_t Name = 0;
    static constexpr std::size_t ResetTime = 101; // u16, Times
    static constexpr std::size_t OnDelay = 103;   // u16, Times
    static constexpr std::size_t PulseTime = 105; // u16, Times
    // Flags 107 to 130 fill three compact bytes of eight bits: 107 to 114, 115 to 122 and 123 to
    // 130.
    static constexpr std::size_t Inverted = 107;
    static constexpr std::size_t Flash = 108;
    static constexpr std::size_t SinglePulse = 109;
    static constexpr std::size_t OneShot = 110;
    static constexpr std::size_t DtmfControlled = 111;
    static constexpr std::size_t KeypadControlled = 112;
    static constexpr std::size_t ChimeUsesPulse = 113;
    static constexpr std::size_t AlarmUsesPulse = 114;
    static constexpr std::size_t OnKeypadPanic = 115;
    static constexpr std::size_t OnKeypadFire = 116;
    static constexpr std::size_t OnKeypadMedical = 117;
    static constexpr std::size_t OnDuress = 118;
    static constexpr std::size_t OnKeypadTamper = 119;
    static constexpr std::size_t OnPendantPanic = 120;
    static constexpr std::size_t On24HourAlarm = 121;
    static constexpr std::size_t On24HourFire = 122;
    static constexpr std::size_t OnZoneTamper = 123;
    static constexpr std::size_t OnPanelTamper = 124;
    static constexpr std::size_t OnMainsFail = 125;
    static constexpr std::size_t OnLowBattery = 126;
    static constexpr std::size_t OnLineFail = 127;
    static constexpr std::size_t OnCallFail = 128;
    static constexpr std::size_t Blink = 129;
    static constexpr std::size_t SmokeReset = 130;
    // The compact chunk carries 12 bytes from its offset 110 into record bytes 131 to 142.
    static constexpr std::size_t TimeZoneMask = 131;
    static constexpr std::size_t AutoTimeZones = 132;
    static constexpr std::size_t OnMessage = 133;
    // Four bytes, 134 to 137.
    static constexpr std::size_t OnMessageFlags = 134; // use for PA, preset, repeat
    static constexpr std::size_t OffMessage = 138;
    static constexpr std::size_t OffMessageFlags = 139;
    static constexpr TextSlot TextSlots[] = {{Name, 100}};

    SmallString<100>& name() { return text<100>(Name); }
    const SmallString<100>& name() const { return text<100>(Name); }
};
static_assert(sizeof(OutputRecord) == 143);

class OutputSection : public RecordSection<OutputRecord, 8> {
public:
    // 107 bytes of name and times, 3 flag bytes and 12 message bytes give 122.
    static constexpr std::size_t CompactRecordSize = 122;

    // Bytes 101 to 106 of the record at index: ResetTime, OnDelay and PulseTime.
    void RestoreTimes(std::size_t index) { RestoreBytes(index, OutputRecord::ResetTime, 6); }

protected:
    void WriteDefaults(Records& records) override;
    ChunkRead ReadChunk(config::StreamReader& in, std::uint16_t version, std::uint8_t revision,
                        Records& target) override;
};

extern OutputSection Outputs;
inline OutputRecord* OutputRecordAt(OutputSection& section, std::size_t index) { return section.RecordAt(index); }
inline const OutputRecord* OutputRecordAt(const OutputSection& section, std::size_t index) { return section.RecordAt(index); }
