#include "config/model/MiscSection.h"

#include "config/model/SectionDefaults.h"

#include <cstring>

using R = MiscRecord;

namespace {

constexpr std::uint8_t ExpanderCodeDefaults[8] = {0xC1, 0xC2, 0xD1, 0xD2, 0xE1, 0xE2, 0xF1, 0xF2};

// The 1A record is the first 120 bytes of the memory layout and 10 bytes that
// carry nothing; the clock copy keeps its content.
constexpr ChunkPiece Pieces1A[] = {
    BytesPiece(0, 0, R::Heartbeat),
    ClearPiece(R::Heartbeat, R::StoredClock - R::Heartbeat),    // 120 to 129
    ClearPiece(R::SystemOptions3, R::Size - R::SystemOptions3), // 144 to 155
};
// The compact record packs the option flags into bits and puts the heartbeat
// between the scan sensitivity and the duress digit.
constexpr ChunkPiece CompactPieces[] = {
    BytesPiece(0, R::Text1, 34), // the two texts
    BitsPiece(34, R::SystemOptions),
    BitsPiece(35, R::SystemOptions + 8),
    BitsPiece(36, R::SystemOptions3),
    BytesPiece(37, R::ButtonAAreas, R::ZoneScanSensitivity - R::ButtonAAreas), // 50 to 111
    BytesPiece(99, R::ZoneScanSensitivity, 1),
    BytesPiece(100, R::Heartbeat, 1),
    BytesPiece(101, R::DuressDigit, 1),
    BytesPiece(102, R::TwoTriggerTime, R::Heartbeat - R::TwoTriggerTime), // 114 to 119
    BytesPiece(108, R::ExpanderBoard, R::StoredClock - R::ExpanderBoard), // 121 to 129
    BytesPiece(117, R::StoredClock, R::StoredClockSize),                  // 130 to 143
    BytesPiece(131, R::NotUsed, R::Size - R::NotUsed),                    // 152 to 155
};
constexpr ChunkLayout Layout1A{MiscSection::RecordSize1A, Pieces1A};
constexpr ChunkLayout CompactLayout{MiscSection::CompactRecordSize, CompactPieces};
constexpr VersionLayouts Layouts{&Layout1A, &CompactLayout};

} // namespace

void MiscSection::WriteDefaults(Records& records)
{
    R& r = records[0];
    r.text1() = "";
    r.text2() = "";
    r.fill(R::SystemOptions, R::SystemOptionCount, 0);
    r.setEach({R::SystemOptions + 2, R::SystemOptions + 4}, 1); // installer direct access, tamper EOL
    r.setEach({R::ButtonAAreas, R::ButtonAAreas + 1, R::ButtonAAreas + 2, R::ButtonAAreas + 3, R::ButtonADisarmMessage},
              0);
    r.setU8(R::ButtonAAreas, 1);
    r.setEach({R::ButtonBAreas, R::ButtonBAreas + 1, R::ButtonBAreas + 2, R::ButtonBAreas + 3, R::ButtonBDisarmMessage},
              0);
    r.setU8(R::ButtonBAreas + 1, 1);
    r.setU8(R::Volume, 3);
    for (std::size_t row = 0; row < R::MessageRowCount; ++row) {
        r.setU8(R::MessageRow(row), row < 4 ? 1 : 0);
        r.fill(R::MessageRow(row) + 1, 3, 0); // the fifth byte of a row is not written
    }
    r.setU8(R::ZoneScanSensitivity, 6);
    r.setU8(R::DuressDigit, 0);
    r.setU16(R::TwoTriggerTime, 60);
    r.setU8(R::SupervisionTime, 240);
    r.setU8(R::OmbrelResetTime, 120);
    r.setU8(R::SecondSupervisionTime, 240);
    r.setU8(R::ReceiverFailResetTime, 0);
    r.setU8(R::Heartbeat, 16);
    r.setU8(R::ExpanderBoard, 0);
    std::memcpy(r.bytes + R::ExpanderCodes, ExpanderCodeDefaults, sizeof ExpanderCodeDefaults);
    const auto clock = config::DefaultsStoredClock();
    std::memcpy(r.bytes + R::StoredClock, clock.data(), R::StoredClockSize);
    r.fill(R::SystemOptions3, 8, 0);
}

void MiscSection::Initialise(bool factoryDefaults)
{
    Base::Initialise(factoryDefaults);
    if (factoryDefaults)
        notes_.Clear();
}

ChunkRead MiscSection::ReadChunk(config::StreamReader& in, std::uint16_t version, std::uint8_t revision,
                                 Records& target)
{
    // The record is read only for the known versions, but the section is
    // marked saved (and the notes read) for every one.
    return ReadByLayout(in, version, revision, target, Layouts, ChunkRead::Taken);
}

std::size_t MiscSection::WriteChunk(config::StreamWriter& out, std::uint16_t version) const
{
    return WriteByLayout(out, version, Layouts);
}

void MiscSection::SaveToStream(config::StreamWriter& out, bool alsoReference, std::uint16_t version)
{
    Base::SaveToStream(out, alsoReference, version);
    notes_.Write(out);
}

bool MiscSection::StageFromStream(config::StreamReader& in, std::uint16_t version, std::uint8_t revision)
{
    if (!Base::StageFromStream(in, version, revision))
        return false;
    stagedNotes_.Read(in);
    notesStaged_ = true;
    return true;
}

void MiscSection::CommitStaged()
{
    Base::CommitStaged();
    if (notesStaged_)
        notes_ = std::move(stagedNotes_);
    stagedNotes_.Clear();
    notesStaged_ = false;
}

void MiscSection::DiscardStaged()
{
    Base::DiscardStaged();
    stagedNotes_.Clear();
    notesStaged_ = false;
}
