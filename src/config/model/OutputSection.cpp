#include "config/model/OutputSection.h"

#include "config/model/BitFlags.h"
#include "config/model/SectionDefaults.h"

#include <cstring>

using R = OutputRecord;

void OutputSection::WriteDefaults(Records& records)
{
    for (std::size_t i = 0; i < RecordCount; ++i) {
        R& r = records[i];
        const bool siren = i < 2; // outputs 1 and 2
        r.name() = config::NumberedName(173, int(i) + 1);
        r.setU16(R::ResetTime, i < 4 ? 600 : 0);
        r.setU16(R::OnDelay, 0);
        r.setU16(R::PulseTime, 2);
        r.fill(R::Inverted, R::OnMessageFlags - R::Inverted, 0); // 107 to 133
        r.setEach({R::OnKeypadPanic, R::OnKeypadFire, R::OnKeypadMedical, R::OnPendantPanic, R::OnZoneTamper,
                   R::OnPanelTamper},
                  siren);
        r.setU8(R::OffMessage, 0);
        // The PA flags of both messages and the unused bytes are not written.
    }
}

ChunkRead OutputSection::ReadChunk(config::StreamReader& in, std::uint16_t version, std::uint8_t revision,
                                   Records& target)
{
    if (!IsKnownStreamVersion(version))
        return ChunkRead::Skipped;
    if (!UsesCompactLayout(version, revision))
        return ReadImage(in, target);

    for (R& r : target) {
        const auto c = in.take(CompactRecordSize);
        if (c.empty())
            return ChunkRead::Truncated;
        std::memset(r.bytes, 0, R::Size);
        std::memcpy(r.bytes, c.data(), 107); // name and the three times
        SpreadBitRun(c[107], r.bytes, R::Inverted);      // 107 to 114
        SpreadBitRun(c[108], r.bytes, R::OnKeypadPanic); // 115 to 122
        SpreadBitRun(c[109], r.bytes, R::OnZoneTamper);  // 123 to 130
        std::memcpy(r.bytes + R::TimeZoneMask, c.data() + 110, 12); // 131 to 142
    }
    return ChunkRead::Taken;
}
