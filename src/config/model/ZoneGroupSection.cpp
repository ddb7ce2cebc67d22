/*
 * Gives the 20 zone group records their defaults and converts them between memory and two stream
 * layouts. Version 1A carries only the first ten records at full size, with one flag moved to
 * another byte. The compact layout packs each run of flag bytes into the bits of one byte. Any
 * other known version goes through the base image reader and writer.
 */
#include "config/model/ZoneGroupSection.h"

#include "config/model/BitFlags.h"
#include "config/model/SectionDefaults.h"

#include <cstring>

using R = ZoneGroupRecord;

void ZoneGroupSection::WriteDefaults(Records& records)
{
    for (std::size_t i = 0; i < RecordCount; ++i) {
        R& r = records[i];
        r.name() = config::NumberedName(169, int(i) + 1);
        // Only the first group gets an entry delay (20); every other group gets 0.
        r.setU16(R::EntryDelay, i == 0 ? 20 : 0);
        r.setU8(R::Areas, 1);
        r.fill(R::Areas + 1, 3, 0);
        r.setU8(R::ActiveInStay, 0);
        r.setEach({R::CanBypass, R::CanAutoBypass}, 1);
        // Nine bytes, 119 minus 110, from Chime through SirenLockout.
        r.fill(R::Chime, R::MultipleReports - R::Chime, 0); // 110 to 118
        r.setU8(R::MultipleReports, 1);
        r.fill(R::OmbrelZone, 3, 0);
        r.setU8(R::RadioDeviceMode, 5);
        r.setU8(R::MessageNumber, 1);
        r.fill(R::UseForPa, 4, 0); // 125 to 128
        r.setU8(R::AlarmScene, 1);
        r.setU16(R::AlarmCode, 130);
        r.setU16(R::TamperCode, 137);
        r.setU8(R::ReportArea, 1);
        r.setU8(R::VibrationSensitivity, 1);
        r.setEach({R::HardWired, R::EolResistor, R::NormallyClosed}, 1);
        r.setEach({R::KeyswitchEnabled, R::KeyswitchArms, R::KeyswitchMomentary, R::VibrationSensor,
                   R::SecondSuperviseTime},
                  0);
        // HasTamper and NotUsed are not written.
    }
}

namespace {

// The 1A record keeps options C bit 7 at byte 135, where memory has the
// vibration sensitivity.
constexpr std::size_t SecondSuperviseTime1A = 135;

} // namespace

ChunkRead ZoneGroupSection::ReadChunk(config::StreamReader& in, std::uint16_t version, std::uint8_t revision,
                                      Records& target)
{
    if (!IsKnownStreamVersion(version))
        return ChunkRead::Skipped;

    // Each 1A record is a full 146-byte image. Its first 135 bytes are copied as they are, and
    // byte 135 moves to SecondSuperviseTime. Records 10 to 19 of target are not touched.
    if (version == StreamVersion1A) {
        for (std::size_t i = 0; i < RecordsIn1A; ++i) {
            const auto c = in.take(R::Size);
            // An empty take ends the read as Truncated, leaving the records already filled in
            // target.
            if (c.empty())
                return ChunkRead::Truncated;
            R& r = target[i];
            std::memcpy(r.bytes, c.data(), SecondSuperviseTime1A);
            r.setU8(R::SecondSuperviseTime, c[SecondSuperviseTime1A]);
            // These bytes were not copied from the chunk, so they are cleared rather than left
            // with old contents. NotUsed (145) is left as it was.
            r.fill(R::VibrationSensitivity, R::SecondSuperviseTime - R::VibrationSensitivity, 0); // 135 to 143
        }
        return ChunkRead::Taken;
    }

    if (!UsesCompactLayout(version, revision))
        return ReadImage(in, target);

    // Compact records are 129 bytes each, for all 20 groups. Bytes 0 to 102 are copied, and bytes
    // 103 to 106 are spread to flag bytes. Bytes 107 to 119 go to 123 to 135, and bytes 120 to 128
    // are not read.
    for (R& r : target) {
        const auto c = in.take(CompactRecordSize);
        if (c.empty())
            return ChunkRead::Truncated;
        std::memcpy(r.bytes, c.data(), 103); // name and entry delay
        SpreadBitRun(c[103], r.bytes, R::Areas);          // 103 to 110
        SpreadBitRun(c[104], r.bytes, R::TwentyFourHour); // 111 to 118
        // Only bits 0 to 3 go to 119 to 122. Bit 7 is taken separately below, and bits 4 to 6 are
        // not read from this byte. For example, 0x81 gives MultipleReports 1, the next three 0,
        // and SecondSuperviseTime 1.
        SpreadBitRun(c[105], r.bytes, R::MultipleReports, 4);
        r.setU8(R::SecondSuperviseTime, (c[105] >> 7) & 1);
        // Bit order here is not offset order: bit 2 goes to HasTamper (142) and bit 6 to
        // NormallyClosed (138).
        SpreadBits(c[106], r.bytes,
                   {R::HardWired, R::EolResistor, R::HasTamper, R::KeyswitchEnabled, R::KeyswitchArms,
                    R::KeyswitchMomentary, R::NormallyClosed, R::VibrationSensor});
        std::memcpy(r.bytes + R::RadioDeviceMode, c.data() + 107, 13); // 123 to 135
    }
    return ChunkRead::Taken;
}

std::size_t ZoneGroupSection::WriteChunk(config::StreamWriter& out, std::uint16_t version) const
{
    // Mirrors the 1A read: only the first ten records are written, and the returned count is 10.
    if (version != StreamVersion1A)
        return RecordSection::WriteChunk(out, version);
    for (std::size_t i = 0; i < RecordsIn1A; ++i) {
        // Works on a copy, so moving the flag into byte 135 overwrites VibrationSensitivity only
        // in what is written, not in current_.
        R r = current_[i];
        r.setU8(SecondSuperviseTime1A, current_[i].u8(R::SecondSuperviseTime));
        out.write(r.bytes, R::Size);
    }
    return RecordsIn1A;
}
