#pragma once
#include <cstdint>

// The print context a report draws through; defined by the printing code.
struct OurPrin;

namespace config {
class StreamReader;
class StreamWriter;
}

// One configuration section: a fixed array of records held as `current`,
// `reference` and `saved`. The first five virtual operations are the section's
// own; the staging trio lets a whole configuration stream be read before any
// section takes it, so a damaged stream leaves every section as it was.
class PanelSection {
public:
    virtual void Print(OurPrin& print) = 0;
    // Reads the section's chunk; false (and nothing changed) when the stream
    // ends inside it. `revision` is that of the configuration header read
    // before the sections.
    virtual bool LoadFromStream(config::StreamReader& in, std::uint16_t version, std::uint8_t revision) = 0;
    virtual void SaveToStream(config::StreamWriter& out, bool alsoReference, std::uint16_t version) = 0;
    virtual bool IsUnchanged() const = 0;
    virtual void Initialise(bool factoryDefaults) = 0;

    // Reads the chunk into a scratch copy only; false when the stream ended early.
    virtual bool StageFromStream(config::StreamReader& in, std::uint16_t version, std::uint8_t revision) = 0;
    // Takes the staged chunk as LoadFromStream would.
    virtual void CommitStaged() = 0;
    virtual void DiscardStaged() = 0;

protected:
    PanelSection() = default;
    // Sections are static objects that are never destroyed through the base.
    ~PanelSection() = default;
    PanelSection(const PanelSection&) = delete;
    PanelSection& operator=(const PanelSection&) = delete;
};
