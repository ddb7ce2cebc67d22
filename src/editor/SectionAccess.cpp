/*
 * Maps a SectionId to its section object, so callers can reach record bytes, sizes, counts and the
 * restore operation without knowing each section's type. visit switches on the id and calls the
 * generic lambda with the matching global section, so each operation is instantiated once per
 * section type.
 */
#include "editor/SectionAccess.h"

#include "config/model/SectionRegistry.h"

namespace editor {

namespace {

template <class Section> std::uint8_t* bytesOf(Section& s, int index)
{
    // A negative or too-large index gives null instead of reaching past the section's records.
    if (index < 0 || std::size_t(index) >= Section::RecordCount)
        return nullptr;
    return s.Current()[std::size_t(index)].bytes;
}

template <class F> auto visit(SectionId id, F&& f)
{
    switch (id) {
    case SectionId::Users: return f(Users);
    case SectionId::AccessGroups: return f(AccessGroups);
    case SectionId::ZoneGroups: return f(ZoneGroups);
    case SectionId::Zones: return f(Zones);
    case SectionId::Areas: return f(Areas);
    case SectionId::Outputs: return f(Outputs);
    case SectionId::Keypads: return f(Keypads);
    case SectionId::Scenarios: return f(Scenarios);
    case SectionId::TimeZones: return f(TimeZones);
    case SectionId::PhoneNumbers: return f(PhoneNumbers);
    case SectionId::Dialler: return f(DiallerOptions);
    case SectionId::Misc: return f(MiscOptions);
    }
    // Reached only for a value outside the enum's twelve names; it falls back to Users.
    return f(Users);
}

} // namespace

std::uint8_t* recordBytes(SectionId section, int index)
{
    return visit(section, [index](auto& s) { return bytesOf(s, index); });
}

std::size_t recordSize(SectionId section)
{
    return visit(section, [](auto& s) { return std::remove_reference_t<decltype(s)>::RecordType::Size; });
}

int recordCount(SectionId section)
{
    return visit(section, [](auto& s) { return int(std::remove_reference_t<decltype(s)>::RecordCount); });
}

void restoreRecord(SectionId section, int index)
{
    visit(section, [index](auto& s) {
        using S = std::remove_reference_t<decltype(s)>;
        if (index < 0 || std::size_t(index) >= S::RecordCount)
            return;
        // Sections with one record restore without an index, and only index 0 gets this far for
        // them.
        if constexpr (S::RecordCount > 1)
            s.RestoreRecord(std::size_t(index));
        else
            s.RestoreRecord();
    });
}

} // namespace editor
