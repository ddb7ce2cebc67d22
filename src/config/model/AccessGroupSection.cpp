#include "config/model/AccessGroupSection.h"

#include "config/model/BitFlags.h"
#include "config/model/SectionDefaults.h"

#include <cstring>

void AccessGroupSection::WriteDefaults(Records& records)
{
    for (std::size_t i = 0; i < RecordCount; ++i) {
        AccessGroupRecord& r = records[i];
        const bool first = i == 0;
        r.name() = config::NumberedName(168, int(i) + 1);
        r.setU8(AccessGroupRecord::Areas, 1);
        r.fill(AccessGroupRecord::Areas + 1, 3, first);
        r.setEach({AccessGroupRecord::CanArm, AccessGroupRecord::CanDisarm, AccessGroupRecord::ChangeOwnCode}, 1);
        r.setEach({AccessGroupRecord::CanArmStay, AccessGroupRecord::CanDisarmStay,
                   AccessGroupRecord::ChangePhoneNumbers, AccessGroupRecord::ChangeClock,
                   AccessGroupRecord::PrintEvents, AccessGroupRecord::AnswerPhone,
                   AccessGroupRecord::ChangeOtherCodes, AccessGroupRecord::InstallerMode},
                  first);
        r.setU8(AccessGroupRecord::ChildUnsetWarning, 0);
        r.fill(AccessGroupRecord::PendantOptions, 8, 0);
        r.fill(AccessGroupRecord::TimeZoneMask, 4, 0);
    }
}

ChunkRead AccessGroupSection::ReadChunk(config::StreamReader& in, std::uint16_t version, std::uint8_t revision,
                                        Records& target)
{
    if (!IsKnownStreamVersion(version))
        return ChunkRead::Skipped;
    if (version == StreamVersion1A) {
        if (ReadImage(in, target) == ChunkRead::Truncated)
            return ChunkRead::Truncated;
        // 1A panels have no pendant options 3 to 7.
        for (AccessGroupRecord& r : target)
            r.fill(AccessGroupRecord::PendantOptions + 3, 5, 0);
        return ChunkRead::Taken;
    }
    if (!UsesCompactLayout(version, revision))
        return ReadImage(in, target);

    for (AccessGroupRecord& r : target) {
        const auto c = in.take(CompactRecordSize);
        if (c.empty())
            return ChunkRead::Truncated;
        std::memcpy(r.bytes, c.data(), 117);
        SpreadBitRun(c[117], r.bytes, AccessGroupRecord::PendantOptions);
        std::memcpy(r.bytes + AccessGroupRecord::TimeZoneMask, c.data() + 118, 4);
    }
    return ChunkRead::Taken;
}
