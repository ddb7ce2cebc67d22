#pragma once
#include "config/model/AccessGroupSection.h"
#include "config/model/AreaSection.h"
#include "config/model/DiallerSection.h"
#include "config/model/KeypadSection.h"
#include "config/model/MiscSection.h"
#include "config/model/OutputSection.h"
#include "config/model/PanelSection.h"
#include "config/model/PhoneNumberSection.h"
#include "config/model/ScenarioSection.h"
#include "config/model/TimeZoneSection.h"
#include "config/model/UserSection.h"
#include "config/model/ZoneGroupSection.h"
#include "config/model/ZoneSection.h"

#include <cstdint>

// The twelve sections in the order of their chunks in every configuration
// stream, ending with a null pointer. The miscellaneous options come last:
// their chunk ends with the installation notes, which run to the end.
inline constexpr int SectionCount = 12;
extern PanelSection* const SectionRegistry[SectionCount + 1];

// False at the first section that reports a change; later ones are not asked.
bool AllSectionsUnchanged();
void InitialiseAllSections(bool factoryDefaults);
void SaveAllSections(config::StreamWriter& out, bool alsoReference, std::uint16_t version);
// Reads the twelve chunks. Either every section takes its chunk, or, when the
// stream ends inside one, none does and false is returned.
bool LoadAllSections(config::StreamReader& in, std::uint16_t version, std::uint8_t revision);
