/*
 * Declares the single 97-byte dialler record, whose fields are named byte offsets, and the
 * one-record section that holds it. The section reads and writes its chunk through the 1A and
 * compact layouts in its source file, and DiallerRecordOf gives that record.
 */
#pragma once
#include "config/model/RecordSection.h"

struct DiallerRecord : RawRecord<97> {
    // The prefix text takes 17 bytes, 0 to 16, so DialMode starts at 17.
    static constexpr std::size_t Prefix = 0;     // SmallString<16>, digits
    static constexpr std::size_t DialMode = 17;  // 0 off, 1 DTMF, 2 decadic, 3 reverse decadic
    static constexpr std::size_t ModemProtocol = 18; // 0 Bell 103, 1 V21, 2 auto
    static constexpr std::size_t FaxDefeat = 19;
    static constexpr std::size_t IgnoreLineFail = 20;
    static constexpr std::size_t Send24HourToVoice = 21;
    static constexpr std::size_t KeypadListen = 22; // bits
    static constexpr std::size_t SpeakerListen = 23; // bits
    static constexpr std::size_t AutoAnswerRings = 24;
    // The 19 scene bytes run 25 to 43, and the last three of them also have their own names below.
    static constexpr std::size_t Scenes = 25; // 19 bytes, one per event
    static constexpr std::size_t SceneCount = 19;
    static constexpr std::size_t SceneExpanderFail = 41;
    static constexpr std::size_t SceneExpanderTamper = 42;
    static constexpr std::size_t SceneCallBack = 43;
    static constexpr std::size_t OutputsDtmfCode = 44;    // u16
    static constexpr std::size_t MicrophoneDtmfCode = 46; // u16
    static constexpr std::size_t PanicCode = 48;          // u16 contact ID
    static constexpr std::size_t FireCode = 50;
    static constexpr std::size_t MedicalCode = 52;
    static constexpr std::size_t TestDays = 54; // 7 flags, Sunday first
    static constexpr std::size_t TestTime = 61; // i32 seconds since midnight
    // One byte per code, 65 to 81.
    static constexpr std::size_t MiscCodes = 65; // 17 4+2 codes
    static constexpr std::size_t MiscCodeCount = 17;
    static constexpr std::size_t MainsFailDelay = 82; // u16, Times
    static constexpr std::size_t HoldOffDelay = 84;   // u16, Times
    static constexpr std::size_t InterferenceScene = 86;
    // Bytes 87 to 96 lie outside what the compact layout copies, so a compact read leaves them as
    // they were.
    static constexpr std::size_t NotUsed = 87; // 10 bytes
    static constexpr TextSlot TextSlots[] = {{Prefix, 16}};

    SmallString<16>& prefix() { return text<16>(Prefix); }
    const SmallString<16>& prefix() const { return text<16>(Prefix); }
};
static_assert(sizeof(DiallerRecord) == 97);

class DiallerSection : public RecordSection<DiallerRecord, 1> {
public:
    // The 1A chunk lacks scenes 41 to 43: its 41 leading bytes, 43 moved bytes and 10 padding
    // bytes give 94, which a static_assert checks.
    static constexpr std::size_t RecordSize1A = 94;

    // Bytes 82 to 85 of record 0, the two u16 delays.
    void RestoreTimes() { RestoreBytes(0, DiallerRecord::MainsFailDelay, 4); }

protected:
    void WriteDefaults(Records& records) override;
    ChunkRead ReadChunk(config::StreamReader& in, std::uint16_t version, std::uint8_t revision,
                        Records& target) override;
    std::size_t WriteChunk(config::StreamWriter& out, std::uint16_t version) const override;
};

extern DiallerSection DiallerOptions;
inline DiallerRecord* DiallerRecordOf(DiallerSection& section) { return section.RecordAt(0); }
inline const DiallerRecord* DiallerRecordOf(const DiallerSection& section) { return section.RecordAt(0); }
