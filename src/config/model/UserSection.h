/*
 * Names the byte offsets of a 118-byte user record on top of RawRecord, with text accessors for
 * the name and access code. It also declares a section of 101 such records that overrides defaults
 * and chunk reading, plus the global Users and accessor wrappers over RecordAt.
 */
#pragma once
#include "config/model/RecordSection.h"

// One user (index 0 to 99 are users 1 to 100, index 100 the installer).
struct UserRecord : RawRecord<118> {
    static constexpr std::size_t Name = 0;          // SmallString<100>
    static constexpr std::size_t AccessCode = 101;  // SmallString<6>, digits
    static constexpr std::size_t PendantCode = 108; // 5 bytes, all 0xFF = vacant
    static constexpr std::size_t PendantExtra = 113;
    static constexpr std::size_t AccessGroup = 114; // 1 to 20
    static constexpr std::size_t UserType = 115;    // 0 keypad, 1 radio
    static constexpr std::size_t ArmCode = 116;     // 4+2 codes
    static constexpr std::size_t DisarmCode = 117;
    // The offsets leave one byte past each text's capacity: the name spans 0 to 100 and the access
    // code 101 to 107, before PendantCode at 108.
    static constexpr TextSlot TextSlots[] = {{Name, 100}, {AccessCode, 6}};

    SmallString<100>& name() { return text<100>(Name); }
    const SmallString<100>& name() const { return text<100>(Name); }
    SmallString<6>& accessCode() { return text<6>(AccessCode); }
    const SmallString<6>& accessCode() const { return text<6>(AccessCode); }
};
// Fails the build if the record stops being exactly 118 bytes; DisarmCode at 117 is its last byte.
static_assert(sizeof(UserRecord) == 118);

class UserSection : public RecordSection<UserRecord, 101> {
public:
    // The installer record is the last of the section's 101 records.
    static constexpr std::size_t InstallerIndex = 100;
    // Size of one record in the compact stream layout, against 118 bytes in memory.
    static constexpr std::size_t CompactRecordSize = 50;
    static constexpr std::size_t CompactNameChars = 32;

protected:
    void WriteDefaults(Records& records) override;
    ChunkRead ReadChunk(config::StreamReader& in, std::uint16_t version, std::uint8_t revision,
                        Records& target) override;
};

extern UserSection Users;
inline UserRecord* UserRecordAt(UserSection& section, std::size_t index) { return section.RecordAt(index); }
inline const UserRecord* UserRecordAt(const UserSection& section, std::size_t index) { return section.RecordAt(index); }
