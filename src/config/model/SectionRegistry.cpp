/*
 * Walks the null-terminated section table in chunk order to check, initialise, save and load every
 * section. Saving and loading share one stream, so each chunk begins where the previous section's
 * ended. Loading stages all sections before any commits.
 */
#include "config/model/SectionRegistry.h"

// The section objects live here, in registry order, so they are constructed
// in that order before anything can use them.
UserSection Users;
AccessGroupSection AccessGroups;
ZoneGroupSection ZoneGroups;
ZoneSection Zones;
AreaSection Areas;
OutputSection Outputs;
KeypadSection Keypads;
TimeZoneSection TimeZones;
PhoneNumberSection PhoneNumbers;
ScenarioSection Scenarios;
DiallerSection DiallerOptions;
MiscSection MiscOptions;

PanelSection* const SectionRegistry[SectionCount + 1] = {
    &Users,    &AccessGroups, &ZoneGroups,   &Zones,     &Areas,          &Outputs,     &Keypads,
    &TimeZones, &PhoneNumbers, &Scenarios, &DiallerOptions, &MiscOptions, nullptr,
};

bool AllSectionsUnchanged()
{
    for (PanelSection* const* s = SectionRegistry; *s; ++s)
        if (!(*s)->IsUnchanged())
            return false;
    return true;
}

void InitialiseAllSections(bool factoryDefaults)
{
    for (PanelSection* const* s = SectionRegistry; *s; ++s)
        (*s)->Initialise(factoryDefaults);
}

void SaveAllSections(config::StreamWriter& out, bool alsoReference, std::uint16_t version)
{
    for (PanelSection* const* s = SectionRegistry; *s; ++s)
        (*s)->SaveToStream(out, alsoReference, version);
}

bool LoadAllSections(config::StreamReader& in, std::uint16_t version, std::uint8_t revision)
{
    PanelSection* const* s = SectionRegistry;
    // Stops at the first section whose stage fails, leaving s on it; s reaches the null entry only
    // when every stage succeeded.
    for (; *s; ++s)
        if (!(*s)->StageFromStream(in, version, revision))
            break;
    if (*s) {
        // Discards every section, those staged successfully and those never reached, so no section
        // takes part of a damaged stream.
        for (PanelSection* const* t = SectionRegistry; *t; ++t)
            (*t)->DiscardStaged();
        return false;
    }
    for (PanelSection* const* t = SectionRegistry; *t; ++t)
        (*t)->CommitStaged();
    return true;
}
