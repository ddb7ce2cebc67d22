#include "config/model/OutputSection.h"

#include "config/model/SectionDefaults.h"

using R = OutputRecord;

void OutputSection::WriteDefaults(Records& records)
{
    for (std::size_t i = 0; i < RecordCount; ++i) {
        R& r = records[i];
        const bool siren = i < 2; // outputs 1 and 2
        r.name() = config::NumberedName(173, int(i) + 1);
        r.setU16(R::ResetTime, i < 4 ? 600 : 0);
        r.setU16(R::OnDelay, 0);
        r.setU16(R::PulseTime, 2);
        r.fill(R::Inverted, R::OnMessageFlags - R::Inverted, 0); // 107 to 133
        r.setEach({R::OnKeypadPanic, R::OnKeypadFire, R::OnKeypadMedical, R::OnPendantPanic, R::OnZoneTamper,
                   R::OnPanelTamper},
                  siren);
        r.setU8(R::OffMessage, 0);
        // The PA flags of both messages and the unused bytes are not written.
    }
}

namespace {

// The compact record packs the flags into bits; it leaves nothing of the
// record it is read over.
constexpr ChunkPiece CompactPieces[] = {
    ClearPiece(0, R::Size),
    BytesPiece(0, 0, R::Inverted), // the name and the three times
    BitsPiece(107, R::Inverted),
    BitsPiece(108, R::OnKeypadPanic),
    BitsPiece(109, R::OnZoneTamper),
    BytesPiece(110, R::TimeZoneMask, 12), // 131 to 142
};
constexpr ChunkLayout CompactLayout{OutputSection::CompactRecordSize, CompactPieces};

} // namespace

ChunkRead OutputSection::ReadChunk(config::StreamReader& in, std::uint16_t version, std::uint8_t revision,
                                   Records& target)
{
    return ReadByLayout(in, version, revision, target, {nullptr, &CompactLayout}, ChunkRead::Skipped);
}
