/*
 * Declares the 138-byte keypad record, with a 100-character name followed by 32 one-byte flags,
 * and a section of eight such records. Any known version reads as the plain byte image. Writing a
 * 1A stream rebuilds each record so that only the name and flags are carried, while other versions
 * use the base writer.
 */
#pragma once
#include "config/model/RecordSection.h"

struct KeypadRecord : RawRecord<138> {
    // The name takes 101 bytes, 0 to 100, so the area flags start at 101.
    static constexpr std::size_t Name = 0;
    // The defaults set every flag to 1 and then clear the B to D flags, leaving only the A flag
    // set.
    static constexpr std::size_t Areas = 101; // 4 flags, A to D
    static constexpr std::size_t ArmDisarm = 105;
    static constexpr std::size_t StayUnstay = 106;
    static constexpr std::size_t ControlFunction = 107;
    static constexpr std::size_t BypassZones = 108;
    static constexpr std::size_t PanicKey = 109;
    static constexpr std::size_t DelayedPanicKey = 110;
    static constexpr std::size_t Combo13 = 111;
    static constexpr std::size_t Combo46 = 112;
    static constexpr std::size_t Combo79 = 113;
    static constexpr std::size_t BeepArmedAlarm = 114;
    static constexpr std::size_t BeepStayAlarm = 115;
    static constexpr std::size_t Beep24Hour = 116;
    static constexpr std::size_t BeepDayZones = 117;
    static constexpr std::size_t BeepArmedExit = 118;
    static constexpr std::size_t BeepStayExit = 119;
    static constexpr std::size_t BeepEntry = 120;
    static constexpr std::size_t BeepZoneFault = 121;
    static constexpr std::size_t BeepKeypadTamper = 122;
    static constexpr std::size_t BeepZoneTamper = 123;
    static constexpr std::size_t BeepPanelTamper = 124;
    static constexpr std::size_t BeepRadioInterference = 125;
    static constexpr std::size_t BeepPendantPanic = 126;
    static constexpr std::size_t BeepCombo13 = 127;
    static constexpr std::size_t BeepCombo46 = 128;
    static constexpr std::size_t BeepCombo79 = 129;
    static constexpr std::size_t BeepLineFail = 130;
    static constexpr std::size_t LedsOffArmed = 131;
    static constexpr std::size_t LedsOffMainsFail = 132;
    // A 1A write sends these 5 bytes, 133 to 137, as zero, because it copies only the name and
    // flags into a zeroed scratch record.
    static constexpr std::size_t NotUsed = 133; // 5 bytes
    // The 32 flags at 101 to 132 are one bit per keypad in the panel image.
    static constexpr std::size_t Flags = 101;
    // 101 + 32 = 133, so the run ends just before NotUsed and covers Areas through
    // LedsOffMainsFail.
    static constexpr std::size_t FlagCount = 32;
    static constexpr TextSlot TextSlots[] = {{Name, 100}};

    SmallString<100>& name() { return text<100>(Name); }
    const SmallString<100>& name() const { return text<100>(Name); }
};
static_assert(sizeof(KeypadRecord) == 138);

// The 1A WriteChunk returns RecordCount, eight, as the count of records it wrote.
class KeypadSection : public RecordSection<KeypadRecord, 8> {
protected:
    void WriteDefaults(Records& records) override;
    ChunkRead ReadChunk(config::StreamReader& in, std::uint16_t version, std::uint8_t revision,
                        Records& target) override;
    std::size_t WriteChunk(config::StreamWriter& out, std::uint16_t version) const override;
};

extern KeypadSection Keypads;
inline KeypadRecord* KeypadRecordAt(KeypadSection& section, std::size_t index) { return section.RecordAt(index); }
inline const KeypadRecord* KeypadRecordAt(const KeypadSection& section, std::size_t index) { return section.RecordAt(index); }
