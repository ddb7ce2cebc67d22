/*
 * Lays out the 119-byte scenario record, a name, a digit string and one retries byte, and keeps
 * four of them as a section whose chunk is the byte image.
 */
#pragma once
#include "config/model/RecordSection.h"

struct ScenarioRecord : RawRecord<119> {
    static constexpr std::size_t Name = 0;
    // Follows the 101-byte name; its 17 bytes run to 117, leaving 118 for retries.
    static constexpr std::size_t Instructions = 101; // SmallString<16>, digit string
    static constexpr std::size_t Retries = 118;
    static constexpr TextSlot TextSlots[] = {{Name, 100}, {Instructions, 16}};

    SmallString<100>& name() { return text<100>(Name); }
    const SmallString<100>& name() const { return text<100>(Name); }
    SmallString<16>& instructions() { return text<16>(Instructions); }
    const SmallString<16>& instructions() const { return text<16>(Instructions); }
};
static_assert(sizeof(ScenarioRecord) == 119);

class ScenarioSection : public RecordSection<ScenarioRecord, 4> {
protected:
    void WriteDefaults(Records& records) override;
};

extern ScenarioSection Scenarios;
inline ScenarioRecord* ScenarioRecordAt(ScenarioSection& section, std::size_t index)
{
    return section.RecordAt(index);
}
inline const ScenarioRecord* ScenarioRecordAt(const ScenarioSection& section, std::size_t index) { return section.RecordAt(index); }
