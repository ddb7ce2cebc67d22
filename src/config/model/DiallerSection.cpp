#include "config/model/DiallerSection.h"

#include "config/model/SectionDefaults.h"

#include <cstring>

using R = DiallerRecord;

namespace {

constexpr std::uint8_t MiscCodeDefaults[R::MiscCodeCount] = {0x86, 0x87, 0x81, 0x83, 0x82, 0x94, 0x95, 0x96, 0x97,
                                                              0x88, 0x89, 0x90, 0x91, 0x92, 0x93, 0x85, 0x84};

// The 1A record lacks the three newest scenes (41 to 43): what follows them
// sits three bytes lower, and the record ends with 10 bytes that carry nothing.
constexpr std::size_t After1AScenes = R::OutputsDtmfCode; // 44
constexpr std::size_t Moved1ABytes = R::NotUsed - After1AScenes; // 44 to 86
constexpr std::size_t Padding1A = 10;
static_assert(R::SceneExpanderFail + Moved1ABytes + Padding1A == DiallerSection::RecordSize1A);
constexpr ChunkPiece Pieces1A[] = {
    BytesPiece(0, 0, R::SceneExpanderFail),
    ClearPiece(R::SceneExpanderFail, 3),
    BytesPiece(R::SceneExpanderFail, After1AScenes, Moved1ABytes),
};
// The compact record has the memory layout, but only the named fields are taken.
constexpr ChunkPiece CompactPieces[] = {BytesPiece(0, 0, R::NotUsed)};
constexpr ChunkLayout Layout1A{DiallerSection::RecordSize1A, Pieces1A};
constexpr ChunkLayout CompactLayout{R::Size, CompactPieces};
constexpr VersionLayouts Layouts{&Layout1A, &CompactLayout};

} // namespace

void DiallerSection::WriteDefaults(Records& records)
{
    R& r = records[0];
    r.prefix() = "";
    r.setU8(R::DialMode, 0);
    r.setU8(R::ModemProtocol, 2);
    r.setU8(R::FaxDefeat, 1);
    r.setU8(R::IgnoreLineFail, 0);
    r.setU8(R::Send24HourToVoice, 0);
    r.setU8(R::KeypadListen, 0x7F);
    r.setU8(R::SpeakerListen, 0);
    r.setU8(R::AutoAnswerRings, 25);
    r.fill(R::Scenes, R::SceneCount, 1);
    r.setU16(R::OutputsDtmfCode, 0);
    r.setU16(R::MicrophoneDtmfCode, 0);
    r.setU16(R::PanicCode, 120);
    r.setU16(R::FireCode, 110);
    r.setU16(R::MedicalCode, 100);
    r.fill(R::TestDays, 7, 1);
    r.setI32(R::TestTime, 82800); // 23:00:00
    std::memcpy(r.bytes + R::MiscCodes, MiscCodeDefaults, R::MiscCodeCount);
    r.setU16(R::MainsFailDelay, 600);
    r.setU16(R::HoldOffDelay, 0);
    r.setU8(R::InterferenceScene, 1);
}

ChunkRead DiallerSection::ReadChunk(config::StreamReader& in, std::uint16_t version, std::uint8_t revision,
                                    Records& target)
{
    // Every version word marks the dialler saved; only the known ones carry it.
    return ReadByLayout(in, version, revision, target, Layouts, ChunkRead::Taken);
}

std::size_t DiallerSection::WriteChunk(config::StreamWriter& out, std::uint16_t version) const
{
    return WriteByLayout(out, version, Layouts);
}
