#include "config/model/KeypadSection.h"

#include "config/model/SectionDefaults.h"

#include <cstring>

using R = KeypadRecord;

void KeypadSection::WriteDefaults(Records& records)
{
    for (std::size_t i = 0; i < RecordCount; ++i) {
        R& r = records[i];
        r.name() = config::NumberedName(174, int(i) + 1);
        r.fill(R::Flags, R::FlagCount, 1);
        r.fill(R::Areas + 1, 3, 0);
        r.setEach({R::DelayedPanicKey, R::BeepZoneFault, R::BeepRadioInterference, R::BeepLineFail, R::LedsOffArmed,
                   R::LedsOffMainsFail},
                  0);
    }
}

ChunkRead KeypadSection::ReadChunk(config::StreamReader& in, std::uint16_t version, std::uint8_t revision,
                                   Records& target)
{
    (void)revision;
    // Every version word marks the keypads saved; only the known ones carry them.
    if (!IsKnownStreamVersion(version))
        return ChunkRead::Taken;
    return ReadImage(in, target);
}

std::size_t KeypadSection::WriteChunk(config::StreamWriter& out, std::uint16_t version) const
{
    if (version != StreamVersion1A)
        return RecordSection::WriteChunk(out, version);
    // The 1A chunk is assembled field by field: the name as a text (length and
    // characters), the flags; what no field covers goes out as zero.
    for (const R& r : current_) {
        R scratch;
        std::memset(scratch.bytes, 0, R::Size);
        scratch.name() = r.name().view();
        std::memcpy(scratch.bytes + R::Flags, r.bytes + R::Flags, R::FlagCount);
        out.write(scratch.bytes, R::Size);
    }
    return RecordCount;
}
