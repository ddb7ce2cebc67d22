#pragma once
#include "config/model/SectionRegistry.h"
#include "printing/report/PrintLabels.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

// Everything a configuration report reads, copied on the main thread when a
// job is created: the sections' current records, the installation notes and
// the values of the main window the reports print. The printing thread reads
// only this copy, so edits made meanwhile cannot reach a running job.
namespace printing {

struct ReportSnapshot {
    UserSection::Records users;
    AccessGroupSection::Records accessGroups;
    ZoneGroupSection::Records zoneGroups;
    ZoneSection::Records zones;
    AreaSection::Records areas;
    OutputSection::Records outputs;
    KeypadSection::Records keypads;
    TimeZoneSection::Records timeZones;
    PhoneNumberSection::Records phoneNumbers;
    ScenarioSection::Records scenarios;
    DiallerRecord dialler;
    MiscRecord misc;
    std::vector<std::string> notes;

    QString phone;                    // the main window's phone field
    QString configTitle;              // the name the data file was saved as
    std::uint8_t siteCodeFirst = 0xFF; // first nibble of the site code; 0xFF = none
    bool extendedLayout = true;       // data versions 1B and 1C
    int zoneGroupCount = 20;          // 10 for data version 1A
    int codePage = 1252;              // of the record texts

    // The current records of the twelve sections and the notes; the caller
    // fills the other fields.
    static ReportSnapshot FromSections();

    // A record's text as the page shows it.
    template <std::size_t N>
    QString text(const SmallString<N>& s) const
    {
        return decode(s.view());
    }
    QString decode(std::string_view bytes) const;
};

} // namespace printing
