/*
 * Gives each field of the 129-byte access-group record a byte offset, and declares the section of
 * twenty such records with its defaults and chunk reading. Each area flag, right and pendant
 * option takes one byte. The static_assert keeps the record at exactly 129 bytes.
 */
#pragma once
#include "config/model/RecordSection.h"

struct AccessGroupRecord : RawRecord<129> {
    static constexpr std::size_t Name = 0;
    static constexpr std::size_t Areas = 101; // 4 flags, A to D
    static constexpr std::size_t CanArm = 105;
    static constexpr std::size_t CanDisarm = 106;
    static constexpr std::size_t CanArmStay = 107;
    static constexpr std::size_t CanDisarmStay = 108;
    static constexpr std::size_t ChangePhoneNumbers = 109;
    static constexpr std::size_t ChangeClock = 110;
    static constexpr std::size_t PrintEvents = 111;
    static constexpr std::size_t AnswerPhone = 112;
    static constexpr std::size_t ChangeOwnCode = 113;
    static constexpr std::size_t ChangeOtherCodes = 114;
    static constexpr std::size_t InstallerMode = 115;
    static constexpr std::size_t ChildUnsetWarning = 116;
    static constexpr std::size_t PendantOptions = 117; // 8 flags
    // The time-zone mask, pendant type and both output masks are four adjacent bytes, 125 to 128,
    // which the compact layout copies as one block.
    static constexpr std::size_t TimeZoneMask = 125;
    static constexpr std::size_t PendantType = 126; // 0 none, 1 Crow, 21 Ness, 31 Visonic
    static constexpr std::size_t OutputsOn = 127;   // bit n = output n + 1
    static constexpr std::size_t OutputsOff = 128;
    static constexpr TextSlot TextSlots[] = {{Name, 100}};

    // The name is the 100-byte text at offset 0, the single slot listed in TextSlots.
    SmallString<100>& name() { return text<100>(Name); }
    const SmallString<100>& name() const { return text<100>(Name); }
};
static_assert(sizeof(AccessGroupRecord) == 129);

class AccessGroupSection : public RecordSection<AccessGroupRecord, 20> {
public:
    // 117 bytes up to the pendant options, one byte holding all eight of them, and four bytes from
    // the time-zone mask make 122.
    static constexpr std::size_t CompactRecordSize = 122;

protected:
    void WriteDefaults(Records& records) override;
    ChunkRead ReadChunk(config::StreamReader& in, std::uint16_t version, std::uint8_t revision,
                        Records& target) override;
};

extern AccessGroupSection AccessGroups;
// Both overloads forward to RecordAt, giving mutable or read-only access to the same record.
inline AccessGroupRecord* AccessGroupRecordAt(AccessGroupSection& section, std::size_t index)
{
    return section.RecordAt(index);
}
inline const AccessGroupRecord* AccessGroupRecordAt(const AccessGroupSection& section, std::size_t index) { return section.RecordAt(index); }
