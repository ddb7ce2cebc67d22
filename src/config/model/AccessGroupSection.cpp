/*
 * Fills the twenty access-group records with defaults and reads their chunk through two layouts.
 * One is a full-size layout that clears pendant options 3 to 7; the other is a 122-byte compact
 * layout.
 */
#include "config/model/AccessGroupSection.h"

#include "config/model/SectionDefaults.h"

#include <cstring>

void AccessGroupSection::WriteDefaults(Records& records)
{
    for (std::size_t i = 0; i < RecordCount; ++i) {
        AccessGroupRecord& r = records[i];
        // The first group gets every area and every right. The other groups get area A with arm,
        // disarm and change-own-code only.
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
        // Clears all eight pendant option flags, bytes 117 to 124.
        r.fill(AccessGroupRecord::PendantOptions, 8, 0);
        // Four bytes from the time-zone mask also clear the pendant type and both output masks.
        r.fill(AccessGroupRecord::TimeZoneMask, 4, 0);
    }
}

namespace {

using R = AccessGroupRecord;
// 1A panels have no pendant options 3 to 7.
constexpr ChunkPiece Pieces1A[] = {BytesPiece(0, 0, R::Size), ClearPiece(R::PendantOptions + 3, 5)};
// The compact record packs the pendant options into one byte.
constexpr ChunkPiece CompactPieces[] = {
    BytesPiece(0, 0, R::PendantOptions),
    BitsPiece(R::PendantOptions, R::PendantOptions),
    BytesPiece(R::PendantOptions + 1, R::TimeZoneMask, 4),
};
constexpr ChunkLayout Layout1A{R::Size, Pieces1A};
// Compact bytes 0 to 116 go to the record unchanged, and byte 117 spreads into the eight pendant
// flags. Bytes 118 to 121 land at 125 to 128, hence 122 bytes.
constexpr ChunkLayout CompactLayout{AccessGroupSection::CompactRecordSize, CompactPieces};

} // namespace

ChunkRead AccessGroupSection::ReadChunk(config::StreamReader& in, std::uint16_t version, std::uint8_t revision,
                                        Records& target)
{
    // Hands both layouts, along with the version and revision, to ReadByLayout.
    return ReadByLayout(in, version, revision, target, {&Layout1A, &CompactLayout}, ChunkRead::Skipped);
}
