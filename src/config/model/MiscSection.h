/*
 * Declares the 156-byte miscellaneous options record and its one-record section, which also owns
 * the installation notes. Saving writes the record chunk and then the notes. Staging reads the
 * chunk and then every remaining byte as notes into a staged copy, which CommitStaged moves into
 * place and DiscardStaged drops. Because the notes carry no length, this chunk must be the last
 * one read from or written to a stream.
 */
#pragma once
#include "config/model/InstallationNotes.h"
#include "config/model/RecordSection.h"

struct MiscRecord : RawRecord<156> {
    static constexpr std::size_t Text1 = 0;  // SmallString<16>
    static constexpr std::size_t Text2 = 17; // SmallString<16>
    // The compact chunk packs these 16 flags into its bytes 34 and 35, one bit each.
    static constexpr std::size_t SystemOptions = 34; // 16 flags, 34 to 49
    static constexpr std::size_t SystemOptionCount = 16;
    static constexpr std::size_t ButtonAAreas = 50; // 4 flags
    static constexpr std::size_t ButtonADisarmMessage = 54;
    static constexpr std::size_t ButtonBAreas = 58; // 4 flags
    static constexpr std::size_t ButtonBDisarmMessage = 62;
    static constexpr std::size_t Volume = 66;
    // 9 rows: message number, use for PA, use PA preset, repeat PA, one byte not used.
    static constexpr std::size_t MessageRows = 67;
    // Row n starts at 67 + 5n, so row 8 starts at 107 and the rows end at 111.
    static constexpr std::size_t MessageRowSize = 5;
    static constexpr std::size_t MessageRowCount = 9;
    static constexpr std::size_t ZoneScanSensitivity = 112;
    static constexpr std::size_t DuressDigit = 113;
    static constexpr std::size_t TwoTriggerTime = 114; // u16, Times
    static constexpr std::size_t SupervisionTime = 116;  // Times
    static constexpr std::size_t OmbrelResetTime = 117;  // Times
    static constexpr std::size_t SecondSupervisionTime = 118; // Times
    static constexpr std::size_t ReceiverFailResetTime = 119; // Times
    // A 1A chunk stops just before this byte: it carries 0 to 119 and then 10 bytes of nothing.
    static constexpr std::size_t Heartbeat = 120;             // Times
    static constexpr std::size_t ExpanderBoard = 121;
    static constexpr std::size_t ExpanderCodes = 122; // 8 4+2 codes
    // A 1A read names neither clears nor copies these 14 bytes, so the record keeps its current
    // clock copy.
    static constexpr std::size_t StoredClock = 130;   // 14 bytes, the stored clock record
    static constexpr std::size_t StoredClockSize = 14;
    // A 1A read clears these flags and the spare bytes after them, 144 to 155.
    static constexpr std::size_t SystemOptions3 = 144; // 8 flags: call-back only, 7 spare
    static constexpr std::size_t NotUsed = 152;        // 4 bytes
    static constexpr TextSlot TextSlots[] = {{Text1, 16}, {Text2, 16}};

    static constexpr std::size_t MessageRow(std::size_t row) { return MessageRows + MessageRowSize * row; }

    SmallString<16>& text1() { return text<16>(Text1); }
    const SmallString<16>& text1() const { return text<16>(Text1); }
    SmallString<16>& text2() { return text<16>(Text2); }
    const SmallString<16>& text2() const { return text<16>(Text2); }
};
static_assert(sizeof(MiscRecord) == 156);
static_assert(MiscRecord::MessageRow(9) == MiscRecord::ZoneScanSensitivity);

// The miscellaneous options; its chunk ends with the installation notes, which
// run to the end of the stream, so this section is the last one.
class MiscSection : public RecordSection<MiscRecord, 1> {
    using Base = RecordSection<MiscRecord, 1>;

public:
    // 120 carried bytes plus 10 that carry nothing.
    static constexpr std::size_t RecordSize1A = 130;
    // 34 text bytes, 3 flag bytes and 98 bytes of values give 135.
    static constexpr std::size_t CompactRecordSize = 135;

    void SaveToStream(config::StreamWriter& out, bool alsoReference, std::uint16_t version) override;
    void Initialise(bool factoryDefaults) override;
    bool StageFromStream(config::StreamReader& in, std::uint16_t version, std::uint8_t revision) override;
    void CommitStaged() override;
    void DiscardStaged() override;

    // Bytes 114 to 120: the u16 two-trigger time and the five one-byte times up to the heartbeat.
    void RestoreTimes() { RestoreBytes(0, MiscRecord::TwoTriggerTime, 7); }

    InstallationNotes& Notes() { return notes_; }
    const InstallationNotes& Notes() const { return notes_; }

protected:
    void WriteDefaults(Records& records) override;
    ChunkRead ReadChunk(config::StreamReader& in, std::uint16_t version, std::uint8_t revision,
                        Records& target) override;
    std::size_t WriteChunk(config::StreamWriter& out, std::uint16_t version) const override;

private:
    // The notes that are saved; stagedNotes_ holds what StageFromStream read until it is committed
    // or discarded.
    InstallationNotes notes_;
    InstallationNotes stagedNotes_;
    // Set only after the base stage succeeds, so CommitStaged replaces notes_ only when notes were
    // read.
    bool notesStaged_ = false;
};

extern MiscSection MiscOptions;
inline MiscRecord* MiscRecordOf(MiscSection& section) { return section.RecordAt(0); }
inline const MiscRecord* MiscRecordOf(const MiscSection& section) { return section.RecordAt(0); }
