/*
 * Gives all four scenarios a numbered name and 20 retries; only the first gets the instruction
 * string "17".
 */
#include "config/model/ScenarioSection.h"

#include "config/model/SectionDefaults.h"

void ScenarioSection::WriteDefaults(Records& records)
{
    for (std::size_t i = 0; i < RecordCount; ++i) {
        ScenarioRecord& r = records[i];
        r.name() = config::NumberedName(170, int(i) + 1);
        r.instructions() = i == 0 ? "17" : "";
        r.setU8(ScenarioRecord::Retries, 20);
    }
}
