#pragma once
#include "config/model/ChunkLayout.h"
#include "config/model/PanelSection.h"
#include "config/model/RawRecord.h"
#include "config/model/StreamIo.h"
#include "config/model/StreamVersion.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>

// Where a text field of a record lies, so damaged lengths can be cut on read.
struct TextSlot {
    std::size_t offset;
    std::size_t capacity;
};

// What reading a chunk did.
enum class ChunkRead {
    Taken,     // the chunk was read (or the version reads nothing but still marks the section saved)
    Skipped,   // the version carries no chunk for this section: nothing read, `saved` untouched
    Truncated, // the stream ended inside the chunk
};

// The common body of every section: three copies of Count records of type
// Record, the copy semantics, and a chunk that is the byte image of `current`
// unless a section says otherwise. A section adds its defaults and, where its
// chunk differs by version, its own ReadChunk/WriteChunk.
template <typename Record, std::size_t Count>
class RecordSection : public PanelSection {
public:
    using RecordType = Record;
    using Records = std::array<Record, Count>;
    static constexpr std::size_t RecordCount = Count;
    static constexpr std::size_t CopyBytes = sizeof(Records);
    static_assert(sizeof(Records) == Record::Size * Count, "records are packed back to back");

    RecordSection()
    {
        // Empty texts and zero bytes in all copies until the defaults arrive.
        std::memset(current_.data(), 0, CopyBytes);
        std::memset(reference_.data(), 0, CopyBytes);
        std::memset(saved_.data(), 0, CopyBytes);
        std::memset(staged_.data(), 0, CopyBytes);
    }

    // The configuration reports (src/printing/report) draw from a copy of the
    // records taken when a print job is made, so a printing thread never reads
    // a section while the main thread edits it.
    void Print(OurPrin&) override {}

    bool LoadFromStream(config::StreamReader& in, std::uint16_t version, std::uint8_t revision) override
    {
        if (!StageFromStream(in, version, revision)) {
            DiscardStaged();
            return false;
        }
        CommitStaged();
        return true;
    }

    void SaveToStream(config::StreamWriter& out, bool alsoReference, std::uint16_t version) override
    {
        const std::size_t synced = WriteChunk(out, version);
        std::memcpy(saved_.data(), current_.data(), synced * Record::Size);
        if (alsoReference)
            std::memcpy(reference_.data(), current_.data(), synced * Record::Size);
    }

    bool IsUnchanged() const override { return std::memcmp(current_.data(), saved_.data(), CopyBytes) == 0; }

    void Initialise(bool factoryDefaults) override
    {
        if (factoryDefaults) {
            WriteDefaults(current_);
            saved_ = current_;
        }
        reference_ = current_;
    }

    bool StageFromStream(config::StreamReader& in, std::uint16_t version, std::uint8_t revision) override
    {
        staged_ = current_; // what a chunk does not carry keeps its content
        stagedRead_ = ReadChunk(in, version, revision, staged_);
        if (stagedRead_ == ChunkRead::Truncated)
            return false;
        if (stagedRead_ == ChunkRead::Taken)
            ClampTexts(staged_);
        return true;
    }

    void CommitStaged() override
    {
        if (stagedRead_ == ChunkRead::Taken) {
            current_ = staged_;
            saved_ = current_;
        }
        stagedRead_ = ChunkRead::Skipped;
    }

    void DiscardStaged() override { stagedRead_ = ChunkRead::Skipped; }

    // Copies of the records, for the pages, the image conversions and tests.
    Records& Current() { return current_; }
    const Records& Current() const { return current_; }
    const Records& Reference() const { return reference_; }
    const Records& Saved() const { return saved_; }

    Record* RecordAt(std::size_t index)
    {
        assert(index < Count);
        return &current_[index];
    }
    const Record* RecordAt(std::size_t index) const
    {
        assert(index < Count);
        return &current_[index];
    }

    // The Default button of a page: the whole reference record over the current one.
    void RestoreRecord(std::size_t index)
        requires(Count > 1)
    {
        if (index < Count)
            current_[index] = reference_[index];
    }
    void RestoreRecord()
        requires(Count == 1)
    {
        current_[0] = reference_[0];
    }

protected:
    virtual void WriteDefaults(Records& records) = 0;

    // The default chunk: the byte image of the records, read and written for
    // every version word and revision.
    virtual ChunkRead ReadChunk(config::StreamReader& in, std::uint16_t version, std::uint8_t revision,
                                Records& target)
    {
        (void)version;
        (void)revision;
        return ReadImage(in, target);
    }

    // Writes the chunk and returns how many leading records `saved` (and
    // `reference`) take from `current` afterwards.
    virtual std::size_t WriteChunk(config::StreamWriter& out, std::uint16_t version) const
    {
        (void)version;
        out.write(current_.data(), CopyBytes);
        return Count;
    }

    static ChunkRead ReadImage(config::StreamReader& in, Records& target)
    {
        return in.read(target.data(), CopyBytes) ? ChunkRead::Taken : ChunkRead::Truncated;
    }

    // A chunk whose layout differs by version: every record in turn by the
    // layout of this version, or the byte image where it has none. A version
    // word this program does not know reads nothing and answers `unknown`.
    static ChunkRead ReadByLayout(config::StreamReader& in, std::uint16_t version, std::uint8_t revision,
                                  Records& target, const VersionLayouts& layouts, ChunkRead unknown)
    {
        if (!IsKnownStreamVersion(version))
            return unknown;
        const ChunkLayout* layout = LayoutFor(layouts, version, revision);
        if (!layout)
            return ReadImage(in, target);
        for (Record& r : target)
            if (!ReadRecordChunk(in, *layout, r.bytes))
                return ChunkRead::Truncated;
        return ChunkRead::Taken;
    }

    // Writes the current revision, so of the layouts only the 1A one is written.
    std::size_t WriteByLayout(config::StreamWriter& out, std::uint16_t version, const VersionLayouts& layouts) const
    {
        const ChunkLayout* layout = LayoutFor(layouts, version, RevisionCurrent);
        if (!layout)
            return RecordSection::WriteChunk(out, version);
        for (const Record& r : current_)
            WriteRecordChunk(out, *layout, r.bytes);
        return Count;
    }

    // Copies only the given fields of one record from `reference` (the Times defaults).
    void RestoreBytes(std::size_t index, std::size_t offset, std::size_t count)
    {
        if (index < Count)
            current_[index].copyBytesFrom(reference_[index], offset, count);
    }

    static void ClampTexts(Records& records)
    {
        for (Record& r : records)
            for (const TextSlot& slot : Record::TextSlots)
                if (r.bytes[slot.offset] > slot.capacity)
                    r.bytes[slot.offset] = static_cast<std::uint8_t>(slot.capacity);
    }

    Records current_;
    Records reference_;
    Records saved_;

private:
    Records staged_;
    ChunkRead stagedRead_ = ChunkRead::Skipped;
};
