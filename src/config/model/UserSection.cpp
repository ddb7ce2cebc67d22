/*
 * Builds the user defaults, giving every user but the installer a paired arm and disarm code byte,
 * and reads the user chunk: compact records for 1B and 1C streams of the compact revision, the
 * byte image for other known versions, nothing for unknown ones.
 */
#include "config/model/UserSection.h"

#include "config/model/SectionDefaults.h"

#include <cstring>

void UserSection::WriteDefaults(Records& records)
{
    for (std::size_t i = 0; i < RecordCount; ++i) {
        UserRecord& r = records[i];
        r.name() = i == InstallerIndex ? config::DefaultsMessageText(127) : config::NumberedName(128, int(i) + 1);
        r.accessCode() = i == 0 ? "580" : i == InstallerIndex ? "736154" : "";
        r.fill(UserRecord::PendantCode, 5, 0xFF);
        r.setU8(UserRecord::PendantExtra, 0xFF);
        r.setU8(UserRecord::AccessGroup, 1);
        r.setU8(UserRecord::UserType, 0);
        if (i == InstallerIndex)
            continue;
        // 4+2 codes repeat every 20 users; a units digit of 0 is written as 0xA.
        const unsigned k = unsigned(i % 20) + 1;
        const unsigned tens = k / 10;
        const unsigned units = k % 10 == 0 ? 0xA : k % 10;
        const auto arm = static_cast<std::uint8_t>(0x40 + 0x10 * tens + units);
        r.setU8(UserRecord::ArmCode, arm);
        r.setU8(UserRecord::DisarmCode, static_cast<std::uint8_t>(arm + 0x20));
    }
}

ChunkRead UserSection::ReadChunk(config::StreamReader& in, std::uint16_t version, std::uint8_t revision,
                                 Records& target)
{
    if (!IsKnownStreamVersion(version))
        return ChunkRead::Skipped;
    if (!UsesCompactLayout(version, revision))
        return ReadImage(in, target);

    for (UserRecord& r : target) {
        const auto c = in.take(CompactRecordSize);
        // A failed take is empty and moves nothing; records already filled stay only in the staged
        // copy, which is then never committed.
        if (c.empty())
            return ChunkRead::Truncated;
        // A 32-character name inside the 100-character field: only the length
        // byte and the characters it carries are written.
        const std::size_t length = c[0] < CompactNameChars ? c[0] : CompactNameChars;
        // Bytes of the name field past this length, and fields the compact record lacks, keep what
        // staging copied from `current`.
        r.setU8(UserRecord::Name, static_cast<std::uint8_t>(length));
        std::memcpy(r.bytes + UserRecord::Name + 1, c.data() + 1, length);
        std::memcpy(r.bytes + UserRecord::AccessCode, c.data() + 33, 7);
        std::memcpy(r.bytes + UserRecord::PendantCode, c.data() + 40, 5);
        std::memcpy(r.bytes + UserRecord::PendantExtra, c.data() + 45, 5);
    }
    return ChunkRead::Taken;
}
