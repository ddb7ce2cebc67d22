/*
 * Factory defaults for the six phone-number records: a numbered name, an empty number and fixed
 * option bytes.
 */
#include "config/model/PhoneNumberSection.h"

#include "config/model/SectionDefaults.h"

using R = PhoneNumberRecord;

void PhoneNumberSection::WriteDefaults(Records& records)
{
    for (std::size_t i = 0; i < RecordCount; ++i) {
        R& r = records[i];
        r.name() = config::NumberedName(175, int(i) + 1);
        // Writes only the length byte, so old digits after it stay in the record and still count
        // in IsUnchanged.
        r.number() = "";
        r.setEach({R::ReportingMode, R::MonitorCallProgress, R::SendRestores, R::SendTestCalls}, 1);
        r.setEach({R::DialBlind, R::GroupsWithContactId, R::UsePrefix, R::IgnoreDomesticKissOff}, 0);
        // Long DTMF is not written.
    }
}
