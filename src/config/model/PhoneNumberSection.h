/*
 * Describes the 127-byte phone-number record by field offsets and keeps six of them as a
 * RecordSection whose chunk is their plain byte image, since no ReadChunk or WriteChunk is
 * overridden here.
 */
#pragma once
#include "config/model/RecordSection.h"

struct PhoneNumberRecord : RawRecord<127> {
    static constexpr std::size_t Name = 0;
    // The name's length byte and 100 characters fill offsets 0 to 100, so the number's length byte
    // starts at 101 and its 16 characters end at 117.
    static constexpr std::size_t Number = 101;        // SmallString<16>
    static constexpr std::size_t ReportingMode = 118; // 0 to 14
    static constexpr std::size_t MonitorCallProgress = 119;
    static constexpr std::size_t DialBlind = 120;
    static constexpr std::size_t GroupsWithContactId = 121;
    static constexpr std::size_t SendRestores = 122;
    static constexpr std::size_t SendTestCalls = 123;
    static constexpr std::size_t UsePrefix = 124;
    static constexpr std::size_t LongDtmf = 125;
    static constexpr std::size_t IgnoreDomesticKissOff = 126;
    // ClampTexts walks these after a chunk is taken, cutting a length byte above 100 or 16.
    static constexpr TextSlot TextSlots[] = {{Name, 100}, {Number, 16}};

    SmallString<100>& name() { return text<100>(Name); }
    const SmallString<100>& name() const { return text<100>(Name); }
    SmallString<16>& number() { return text<16>(Number); }
    const SmallString<16>& number() const { return text<16>(Number); }
};
static_assert(sizeof(PhoneNumberRecord) == 127);

class PhoneNumberSection : public RecordSection<PhoneNumberRecord, 6> {
protected:
    void WriteDefaults(Records& records) override;
};

extern PhoneNumberSection PhoneNumbers;
inline PhoneNumberRecord* PhoneNumberRecordAt(PhoneNumberSection& section, std::size_t index)
{
    return section.RecordAt(index);
}
inline const PhoneNumberRecord* PhoneNumberRecordAt(const PhoneNumberSection& section, std::size_t index) { return section.RecordAt(index); }
