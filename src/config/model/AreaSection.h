/*
 * Gives each field of the 294-byte area record a byte offset, and declares the section of four
 * areas. The section has defaults, version-dependent reading, 1A writing and a restore of the four
 * times. Most flags take one byte each; the compact stream form packs them eight to a byte, which
 * is why options A, B, C and reporting each span eight bytes.
 */
#pragma once
#include "config/model/RecordSection.h"

// One area, A to D.
struct AreaRecord : RawRecord<294> {
    static constexpr std::size_t Name = 0;
    static constexpr std::size_t LcdLetter = 101;
    static constexpr std::size_t ExitDelay = 102;       // u16, Times
    static constexpr std::size_t StayEntryDelay = 104;  // u16, Times
    static constexpr std::size_t ChimeBeepTime = 106;   // u16, Times
    static constexpr std::size_t ChimeOutputTime = 108; // u16, Times
    // 8 outputs times 16 flags is 128 bytes, 110 to 237; flags 6, 7 and 15 have no names here.
    static constexpr std::size_t OutputLinks = 110;     // 8 blocks of 16 flags, one block per output
    static constexpr std::size_t OutputLinkFlags = 16;
    // Flags of an output-link block (0 to 7 options A, 8 to 15 options B).
    static constexpr std::size_t LinkAlarmArmed = 0;
    static constexpr std::size_t LinkAlarmStay = 1;
    static constexpr std::size_t LinkPendantChirps = 2;
    static constexpr std::size_t LinkZonesSealed = 3;
    static constexpr std::size_t LinkPulseArmDisarm = 4;
    static constexpr std::size_t LinkChimeMode = 5;
    static constexpr std::size_t LinkAnyBypass = 8;
    static constexpr std::size_t LinkAutoBypass = 9;
    static constexpr std::size_t LinkEntryBeeps = 10;
    static constexpr std::size_t LinkExitBeeps = 11;
    static constexpr std::size_t LinkFollowArm = 12;
    static constexpr std::size_t LinkFollowStay = 13;
    static constexpr std::size_t LinkFollowDisarm = 14;
    // The default of 0xFF sets the bits of all eight keypads.
    static constexpr std::size_t ArmKeyKeypads = 238;  // bit n = keypad n + 1
    static constexpr std::size_t StayKeyKeypads = 239;
    static constexpr std::size_t TimeZoneMask = 240;
    static constexpr std::size_t OptionsA = 241; // 8 flags, 241 to 248
    static constexpr std::size_t ArmOnlySealed = 241;
    static constexpr std::size_t ArmKeyBeforeCode = 242;
    static constexpr std::size_t StayKeyBeforeCode = 243;
    static constexpr std::size_t CodeToArm = 244;
    static constexpr std::size_t CodeToBypass = 245;
    static constexpr std::size_t ControlDisablesDayZones = 246;
    static constexpr std::size_t OptionsASpare = 247;
    static constexpr std::size_t NoArmSupervisedFail = 248;
    static constexpr std::size_t OptionsB = 249;   // 8 flags, 249 to 256
    static constexpr std::size_t OptionsC = 257;   // 8 flags, 257 to 264
    static constexpr std::size_t Reporting = 265;  // 8 flags, 265 to 272
    // DiallerScene also marks the end of the 33-byte range the defaults clear from the time-zone
    // mask.
    static constexpr std::size_t DiallerScene = 273;
    static constexpr std::size_t SpecialScene = 274;
    static constexpr std::size_t DtmfCode = 275;    // u16
    static constexpr std::size_t AccountCode = 277; // u16
    // Each message takes five bytes: the number, three flags and one byte the defaults leave
    // alone. So DisarmedMessage starts 5 bytes after ArmedMessage.
    static constexpr std::size_t ArmedMessage = 279;
    static constexpr std::size_t ArmedMessageFlags = 280; // use for PA, preset, repeat
    static constexpr std::size_t DisarmedMessage = 284;
    static constexpr std::size_t DisarmedMessageFlags = 285;
    static constexpr std::size_t StayMessage = 289;
    static constexpr std::size_t StayMessageFlags = 290;
    static constexpr TextSlot TextSlots[] = {{Name, 100}};

    // Example: output 2 with LinkAlarmStay gives 110 + 16 * 2 + 1 = 143.
    static constexpr std::size_t OutputLink(std::size_t output, std::size_t flag)
    {
        return OutputLinks + OutputLinkFlags * output + flag;
    }

    SmallString<100>& name() { return text<100>(Name); }
    const SmallString<100>& name() const { return text<100>(Name); }
};
static_assert(sizeof(AreaRecord) == 294);
// The last flag of the last block must fall just before ArmKeyKeypads at 238.
static_assert(AreaRecord::OutputLink(7, 15) == 237);

class AreaSection : public RecordSection<AreaRecord, 4> {
public:
    // 241 bytes up to the time-zone mask, four packed flag bytes, and 21 bytes from the dialler
    // scene to the end.
    static constexpr std::size_t CompactRecordSize = 266;

    // Hands RestoreBytes the eight bytes from 102: the exit, stay-entry, chime beep and chime
    // output times, two bytes each.
    void RestoreTimes(std::size_t index) { RestoreBytes(index, AreaRecord::ExitDelay, 8); }

protected:
    void WriteDefaults(Records& records) override;
    ChunkRead ReadChunk(config::StreamReader& in, std::uint16_t version, std::uint8_t revision,
                        Records& target) override;
    std::size_t WriteChunk(config::StreamWriter& out, std::uint16_t version) const override;
};

extern AreaSection Areas;
// Both overloads reach a record by index through RecordAt.
inline AreaRecord* AreaRecordAt(AreaSection& section, std::size_t index) { return section.RecordAt(index); }
inline const AreaRecord* AreaRecordAt(const AreaSection& section, std::size_t index) { return section.RecordAt(index); }
