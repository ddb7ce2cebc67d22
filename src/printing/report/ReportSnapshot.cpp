/*
 * Fills a snapshot from the sections' current records, the dialler and miscellaneous records and
 * the notes, and turns record bytes into text with the snapshot's own code page.
 */
#include "printing/report/ReportSnapshot.h"

#include "platform/CodePage.h"

namespace printing {

ReportSnapshot ReportSnapshot::FromSections()
{
    ReportSnapshot s;
    s.users = Users.Current();
    s.accessGroups = AccessGroups.Current();
    s.zoneGroups = ZoneGroups.Current();
    s.zones = Zones.Current();
    s.areas = Areas.Current();
    s.outputs = Outputs.Current();
    s.keypads = Keypads.Current();
    s.timeZones = TimeZones.Current();
    s.phoneNumbers = PhoneNumbers.Current();
    s.scenarios = Scenarios.Current();
    s.dialler = *DiallerRecordOf(DiallerOptions);
    s.misc = *MiscRecordOf(MiscOptions);
    s.notes = MiscOptions.Notes().Lines();
    return s;
}

QString ReportSnapshot::decode(std::string_view bytes) const
{
    // Uses codePage as it is set on this snapshot, so the caller must set it before any text is
    // read.
    return platform::bytesToText(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), codePage);
}

} // namespace printing
