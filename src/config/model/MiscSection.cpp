#include "config/model/MiscSection.h"

#include "config/model/BitFlags.h"
#include "config/model/SectionDefaults.h"

#include <cstring>

using R = MiscRecord;

namespace {

constexpr std::uint8_t ExpanderCodeDefaults[8] = {0xC1, 0xC2, 0xD1, 0xD2, 0xE1, 0xE2, 0xF1, 0xF2};

// The 1A record is the first 120 bytes of the memory layout and 10 bytes that
// carry nothing.
constexpr std::size_t Carried1A = R::Heartbeat; // 0 to 119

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
    if (!IsKnownStreamVersion(version))
        return ChunkRead::Taken;
    R& r = target[0];

    if (version == StreamVersion1A) {
        const auto c = in.take(RecordSize1A);
        if (c.empty())
            return ChunkRead::Truncated;
        std::memcpy(r.bytes, c.data(), Carried1A);
        r.fill(R::Heartbeat, R::StoredClock - R::Heartbeat, 0); // 120 to 129
        r.fill(R::SystemOptions3, R::Size - R::SystemOptions3, 0); // 144 to 155
        return ChunkRead::Taken;                                   // the clock copy keeps its content
    }

    if (!UsesCompactLayout(version, revision))
        return ReadImage(in, target);

    const auto c = in.take(CompactRecordSize);
    if (c.empty())
        return ChunkRead::Truncated;
    std::memcpy(r.bytes, c.data(), 34); // the two texts
    SpreadBitRun(c[34], r.bytes, R::SystemOptions);
    SpreadBitRun(c[35], r.bytes, R::SystemOptions + 8);
    SpreadBitRun(c[36], r.bytes, R::SystemOptions3);
    std::memcpy(r.bytes + R::ButtonAAreas, c.data() + 37, 62); // 50 to 111
    r.setU8(R::ZoneScanSensitivity, c[99]);
    r.setU8(R::Heartbeat, c[100]);
    r.setU8(R::DuressDigit, c[101]);
    std::memcpy(r.bytes + R::TwoTriggerTime, c.data() + 102, 6); // 114 to 119
    std::memcpy(r.bytes + R::ExpanderBoard, c.data() + 108, 9);   // 121 to 129
    std::memcpy(r.bytes + R::StoredClock, c.data() + 117, 14);    // 130 to 143
    std::memcpy(r.bytes + R::NotUsed, c.data() + 131, 4);         // 152 to 155
    return ChunkRead::Taken;
}

std::size_t MiscSection::WriteChunk(config::StreamWriter& out, std::uint16_t version) const
{
    if (version != StreamVersion1A)
        return Base::WriteChunk(out, version);
    out.write(current_[0].bytes, Carried1A);
    out.writeZeros(RecordSize1A - Carried1A);
    return RecordCount;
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
