/*
 * Fills the four area records A to D with defaults, and reads and writes their chunk. A 1A stream
 * holds the full record with two options-A bytes swapped, so the same swap is applied on read and
 * on write. A compact stream packs options A, B, C and reporting into one byte each, giving
 * 266-byte records that are spread back into the 294-byte form.
 */
#include "config/model/AreaSection.h"

#include "config/model/BitFlags.h"
#include "config/model/SectionDefaults.h"

#include <cstring>
#include <utility>

using R = AreaRecord;

void AreaSection::WriteDefaults(Records& records)
{
    for (std::size_t i = 0; i < RecordCount; ++i) {
        R& r = records[i];
        // i runs from 0 to 3, so the names and LCD letters are 'A' to 'D'.
        const char letter = static_cast<char>('A' + i);
        r.name() = config::NumberedName(171, std::string(1, letter));
        r.setU8(R::LcdLetter, static_cast<std::uint8_t>(letter));
        r.setU16(R::ExitDelay, 60);
        r.setU16(R::StayEntryDelay, 20);
        r.setU16(R::ChimeBeepTime, 20);
        r.setU16(R::ChimeOutputTime, 20);
        for (std::size_t output = 0; output < 8; ++output) {
            // Flags 6, 7 and 15 of each block are not written here.
            r.fill(R::OutputLink(output, 0), 6, 0); // flags 0 to 5
            r.fill(R::OutputLink(output, 8), 7, 0); // flags 8 to 14
        }
        // The first output block follows armed alarms; the second follows both armed and stay
        // alarms.
        r.setU8(R::OutputLink(0, R::LinkAlarmArmed), 1);
        r.setU8(R::OutputLink(1, R::LinkAlarmArmed), 1);
        r.setU8(R::OutputLink(1, R::LinkAlarmStay), 1);
        // With all eight keypad bits set, the arm and stay keys work at every keypad.
        r.setU8(R::ArmKeyKeypads, 0xFF);
        r.setU8(R::StayKeyKeypads, 0xFF);
        // 273 minus 240 is 33 bytes, clearing the mask, options A to C and reporting before single
        // flags are set again below.
        r.fill(R::TimeZoneMask, R::DiallerScene - R::TimeZoneMask, 0); // 240 to 272
        r.setU8(R::ControlDisablesDayZones, 1);
        r.setU8(R::Reporting, 1);
        r.setU8(R::DiallerScene, 1);
        r.setU8(R::SpecialScene, 1);
        r.setU16(R::DtmfCode, 0);
        r.setU16(R::AccountCode, 0);
        // Each message number and its three flags; the byte after each is not written.
        for (std::size_t message : {R::ArmedMessage, R::DisarmedMessage, R::StayMessage})
            r.fill(message, 4, 0);
    }
}

namespace {

// The 1A record keeps the failed-supervised-device flag and the spare flag of
// options A the other way round.
R SwappedFor1A(const R& r)
{
    // Swapping is its own inverse, so this one function serves both reading and writing.
    R out = r;
    std::swap(out.bytes[R::OptionsASpare], out.bytes[R::NoArmSupervisedFail]);
    return out;
}

} // namespace

ChunkRead AreaSection::ReadChunk(config::StreamReader& in, std::uint16_t version, std::uint8_t revision,
                                 Records& target)
{
    if (!IsKnownStreamVersion(version))
        return ChunkRead::Skipped;

    if (version == StreamVersion1A) {
        // On a cut-short read, the function returns before the swap, so the records are left
        // unswapped.
        if (ReadImage(in, target) == ChunkRead::Truncated)
            return ChunkRead::Truncated;
        for (R& r : target)
            r = SwappedFor1A(r);
        return ChunkRead::Taken;
    }

    if (!UsesCompactLayout(version, revision))
        return ReadImage(in, target);

    for (R& r : target) {
        const auto c = in.take(CompactRecordSize);
        // An empty take means the stream ended before a full 266-byte record.
        if (c.empty())
            return ChunkRead::Truncated;
        std::memcpy(r.bytes, c.data(), 241); // name to time-zone mask
        // The list puts NoArmSupervisedFail seventh and the spare flag eighth, the same places a
        // 1A image holds them.
        SpreadBits(c[241], r.bytes,
                   {R::ArmOnlySealed, R::ArmKeyBeforeCode, R::StayKeyBeforeCode, R::CodeToArm, R::CodeToBypass,
                    R::ControlDisablesDayZones, R::NoArmSupervisedFail, R::OptionsASpare});
        SpreadBitRun(c[242], r.bytes, R::OptionsB);
        SpreadBitRun(c[243], r.bytes, R::OptionsC);
        SpreadBitRun(c[244], r.bytes, R::Reporting);
        // 241 copied bytes, four packed bytes and these 21 make the 266-byte compact record.
        std::memcpy(r.bytes + R::DiallerScene, c.data() + 245, 21); // 273 to 293
    }
    return ChunkRead::Taken;
}

std::size_t AreaSection::WriteChunk(config::StreamWriter& out, std::uint16_t version) const
{
    if (version != StreamVersion1A)
        return RecordSection::WriteChunk(out, version);
    for (const R& r : current_) {
        const R swapped = SwappedFor1A(r);
        out.write(swapped.bytes, R::Size);
    }
    // Reports the four records written as full 294-byte images.
    return RecordCount;
}
