// How current, reference and saved move under initialise, load, save and restore.
#include "config/model/SectionRegistry.h"
#include "config/model/StreamIo.h"

#include <gtest/gtest.h>

#include <cstring>

using config::StreamReader;
using config::StreamWriter;

namespace {

// Compares the whole fixed-size record arrays raw, padding and unused text bytes included.
template <typename Records>
bool SameBytes(const Records& a, const Records& b)
{
    return std::memcmp(a.data(), b.data(), sizeof(Records)) == 0;
}

class SectionCopies : public ::testing::Test {
protected:
    void SetUp() override { InitialiseAllSections(true); }

    // A configuration stream written with also-reference false and read back.
    static QByteArray Saved(std::uint16_t version)
    {
        StreamWriter out;
        // Passing false saves without moving Reference, so a "file" can be made without changing
        // the defaults used for restoring.
        SaveAllSections(out, false, version);
        return out.toByteArray();
    }
};

TEST_F(SectionCopies, FactoryDefaultsFillAllThreeCopies)
{
    EXPECT_TRUE(AllSectionsUnchanged());
    EXPECT_TRUE(SameBytes(Zones.Current(), Zones.Reference()));
    EXPECT_TRUE(SameBytes(Zones.Current(), Zones.Saved()));
}

TEST_F(SectionCopies, OneChangedByteInAnySectionCounts)
{
    // The registry is a null-terminated array of section pointers.
    for (PanelSection* const* s = SectionRegistry; *s; ++s)
        EXPECT_TRUE((*s)->IsUnchanged());
    // Byte 155 is the last byte of the 156-byte misc record; flipping it twice restores equality.
    MiscRecordOf(MiscOptions)->bytes[155] ^= 1; // the last byte of the last section
    EXPECT_FALSE(MiscOptions.IsUnchanged());
    EXPECT_FALSE(AllSectionsUnchanged());
    MiscRecordOf(MiscOptions)->bytes[155] ^= 1;
    EXPECT_TRUE(AllSectionsUnchanged());
}

TEST_F(SectionCopies, NameEditedLongerAndBackStillCountsAsChange)
{
    UserRecord* u = UserRecordAt(Users, 3);
    const std::string before = u->name().str();
    // Assigning a longer text and then the original leaves the longer text's characters after the
    // length, so the record bytes still differ from Saved.
    u->name() = before + " with a much longer text";
    u->name() = before;
    EXPECT_EQ(u->name().str(), before);
    EXPECT_FALSE(Users.IsUnchanged());
}

TEST_F(SectionCopies, InitialiseWithoutDefaultsOnlyMovesReference)
{
    AreaRecordAt(Areas, 1)->setU16(AreaRecord::ExitDelay, 45);
    const auto savedBefore = Areas.Saved();
    // Passing false copies Current into Reference but leaves Current and Saved alone.
    Areas.Initialise(false);
    EXPECT_EQ(AreaRecordAt(Areas, 1)->u16(AreaRecord::ExitDelay), 45);
    EXPECT_EQ(Areas.Reference()[1].u16(AreaRecord::ExitDelay), 45);
    EXPECT_TRUE(SameBytes(Areas.Saved(), savedBefore));
    EXPECT_FALSE(Areas.IsUnchanged()); // the save question is not affected
}

TEST_F(SectionCopies, LoadingAFileKeepsTheDefaultsForTheDefaultButtons)
{
    // A "file" whose output 3 has another name and reset time.
    OutputRecordAt(Outputs, 2)->name() = "Strobe";
    OutputRecordAt(Outputs, 2)->setU16(OutputRecord::ResetTime, 99);
    const QByteArray file = Saved(StreamVersion1C);
    EXPECT_EQ(Outputs.Reference()[2].u16(OutputRecord::ResetTime), 600); // saving a file leaves reference

    InitialiseAllSections(true);
    StreamReader in(file);
    ASSERT_TRUE(LoadAllSections(in, StreamVersion1C, RevisionCurrent));
    // A load sets Saved to the loaded bytes and leaves Reference at the defaults, so a restore
    // goes back to factory values rather than to the file.
    EXPECT_TRUE(AllSectionsUnchanged());
    EXPECT_EQ(OutputRecordAt(Outputs, 2)->name().str(), "Strobe");

    Outputs.RestoreRecord(2);
    EXPECT_EQ(OutputRecordAt(Outputs, 2)->name().str(), "Output 3");
    EXPECT_EQ(OutputRecordAt(Outputs, 2)->u16(OutputRecord::ResetTime), 600);
}

TEST_F(SectionCopies, SaveAsDefaultsMovesReference)
{
    ScenarioRecordAt(Scenarios, 1)->setU8(ScenarioRecord::Retries, 3);
    StreamWriter out;
    // Passing true moves Reference as well as Saved, so record 1 now restores to 3 retries.
    SaveAllSections(out, true, StreamVersion1C);
    EXPECT_EQ(Scenarios.Reference()[1].u8(ScenarioRecord::Retries), 3);
    EXPECT_TRUE(AllSectionsUnchanged());
}

TEST_F(SectionCopies, RestoreTimesCopiesOnlyTheTimeFields)
{
    AreaRecord* a = AreaRecordAt(Areas, 0);
    a->name() = "Shop";
    // Ten bytes, offsets 101 to 110, are overwritten; RestoreTimes must rewrite only the time
    // words inside them.
    for (std::size_t off = 101; off <= 110; ++off)
        a->bytes[off] = 0x77; // LCD letter, the four times and the first link flag
    Areas.RestoreTimes(0);
    EXPECT_EQ(a->name().str(), "Shop");
    EXPECT_EQ(a->bytes[101], 0x77);
    EXPECT_EQ(a->u16(AreaRecord::ExitDelay), 60);
    EXPECT_EQ(a->u16(AreaRecord::ChimeOutputTime), 20);
    EXPECT_EQ(a->bytes[110], 0x77);

    OutputRecord* o = OutputRecordAt(Outputs, 0);
    // The fill covers offsets 101 to 107; the reset time at 101-102 and the pulse time at 105 come
    // back, while 107 stays 0x77.
    o->fill(101, 7, 0x77);
    Outputs.RestoreTimes(0);
    EXPECT_EQ(o->u16(OutputRecord::ResetTime), 600);
    EXPECT_EQ(o->u16(OutputRecord::PulseTime), 2);
    EXPECT_EQ(o->bytes[107], 0x77);

    ZoneGroupRecord* z = ZoneGroupRecordAt(ZoneGroups, 0);
    // The fill covers offsets 100 to 103; only the entry delay at 101-102 is restored.
    z->fill(100, 4, 0x77);
    ZoneGroups.RestoreEntryDelay(0);
    EXPECT_EQ(z->u16(ZoneGroupRecord::EntryDelay), 20);
    EXPECT_EQ(z->bytes[100], 0x77);
    EXPECT_EQ(z->bytes[103], 0x77);

    MiscRecord* m = MiscRecordOf(MiscOptions);
    // The fill covers offsets 113 to 121; the two-trigger time at 114-115 and the heartbeat at 120
    // come back, while 113 and 121 keep 0x77.
    m->fill(113, 9, 0x77);
    MiscOptions.RestoreTimes();
    EXPECT_EQ(m->bytes[113], 0x77);
    EXPECT_EQ(m->u16(MiscRecord::TwoTriggerTime), 60);
    EXPECT_EQ(m->u8(MiscRecord::Heartbeat), 16);
    EXPECT_EQ(m->bytes[121], 0x77);

    DiallerRecord* d = DiallerRecordOf(DiallerOptions);
    // The fill covers offsets 81 to 86; the delays at 82-83 and 84 come back, while 81 and 86 keep
    // 0x77.
    d->fill(81, 6, 0x77);
    DiallerOptions.RestoreTimes();
    EXPECT_EQ(d->bytes[81], 0x77);
    EXPECT_EQ(d->u16(DiallerRecord::MainsFailDelay), 600);
    EXPECT_EQ(d->u16(DiallerRecord::HoldOffDelay), 0);
    EXPECT_EQ(d->bytes[86], 0x77);

    DiallerOptions.RestoreRecord();
    // RestoreRecord rewrites the whole record, so offset 81 gets back its default 0x84, the last
    // of the 17 codes stored from offset 65.
    EXPECT_EQ(d->bytes[81], 0x84);
}

TEST_F(SectionCopies, SavingIn1AKeepsZoneGroupsBeyondTenUnsaved)
{
    ZoneGroupRecordAt(ZoneGroups, 14)->setU8(ZoneGroupRecord::Chime, 1);
    ZoneGroupRecordAt(ZoneGroups, 2)->setU8(ZoneGroupRecord::Chime, 1);
    StreamWriter out;
    // A 1A save writes zone group 2 but not group 14, so group 14's Saved and Reference keep 0 and
    // the section still counts as changed.
    SaveAllSections(out, true, StreamVersion1A);
    EXPECT_FALSE(ZoneGroups.IsUnchanged());
    EXPECT_EQ(ZoneGroups.Saved()[2].u8(ZoneGroupRecord::Chime), 1);
    EXPECT_EQ(ZoneGroups.Saved()[14].u8(ZoneGroupRecord::Chime), 0);
    EXPECT_EQ(ZoneGroups.Reference()[14].u8(ZoneGroupRecord::Chime), 0);
}

TEST_F(SectionCopies, StreamEndingEarlyChangesNoSection)
{
    UserRecordAt(Users, 0)->name() = "Owner";
    KeypadRecordAt(Keypads, 0)->name() = "Hall";
    const QByteArray file = Saved(StreamVersion1C);
    InitialiseAllSections(true);

    // Cut inside the keypads: users, zones and the others before them read whole.
    const int keypadsEnd = 11918 + 2580 + 2920 + 8256 + 1176 + 1144 + 1104;
    // The seven summed section lengths give 29098; cutting one byte short leaves the keypads
    // incomplete.
    const QByteArray cut = file.left(keypadsEnd - 1);
    StreamReader in(cut);
    EXPECT_FALSE(LoadAllSections(in, StreamVersion1C, RevisionCurrent));
    // Users were read whole before the cut, but a failed load must leave every section at its
    // earlier content.
    EXPECT_EQ(UserRecordAt(Users, 0)->name().str(), "User 1");
    EXPECT_EQ(KeypadRecordAt(Keypads, 0)->name().str(), "Keypad 1");
    EXPECT_TRUE(AllSectionsUnchanged());

    // A single section read alone behaves the same.
    const QByteArray fewBytes = file.left(100);
    StreamReader shortUsers(fewBytes);
    EXPECT_FALSE(Users.LoadFromStream(shortUsers, StreamVersion1C, RevisionCurrent));
    EXPECT_EQ(UserRecordAt(Users, 0)->name().str(), "User 1");

    // A stream that ends right after the miscellaneous record is whole.
    StreamReader whole(file);
    // The full stream loads even though nothing follows the misc record.
    EXPECT_TRUE(LoadAllSections(whole, StreamVersion1C, RevisionCurrent));
    EXPECT_EQ(UserRecordAt(Users, 0)->name().str(), "Owner");
}

TEST_F(SectionCopies, UnknownVersionWords)
{
    const QByteArray file = Saved(StreamVersion1C);
    UserRecordAt(Users, 0)->name() = "Edited";
    KeypadRecordAt(Keypads, 0)->name() = "Edited";
    ZoneRecordAt(Zones, 0)->name() = "Edited";

    StreamReader in(file);
    // 0x1B7F is a version word that the sections do not know, yet the load still reports success.
    ASSERT_TRUE(LoadAllSections(in, 0x1B7F, RevisionCurrent));
    // Users read nothing and stay unsaved; keypads read nothing but count as
    // saved; zones are read for every version word.
    EXPECT_EQ(UserRecordAt(Users, 0)->name().str(), "Edited");
    EXPECT_FALSE(Users.IsUnchanged());
    EXPECT_EQ(KeypadRecordAt(Keypads, 0)->name().str(), "Edited");
    EXPECT_TRUE(Keypads.IsUnchanged());
    // Zones read from the start of the stream, where user 1's name is, because the users section
    // consumed nothing.
    EXPECT_EQ(ZoneRecordAt(Zones, 0)->name().str(), "User 1"); // the stream's first bytes
}

} // namespace
