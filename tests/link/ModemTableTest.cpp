// The modem table: the store entry, the export file and the table's edits.
#include "link/modem/ModemTable.h"

#include <gtest/gtest.h>

using panellink::ModemEntry;
using panellink::ModemTable;
using panellink::ModemTimeouts;

namespace {

// Builds a test entry by copying the first entry of a default table and replacing only fields[1],
// the field that export writes as "Initialize=". Every other field keeps its default value.
ModemEntry entryWith(const QByteArray& init)
{
    ModemEntry e = ModemTable::defaults("x").entries()[0];
    e.fields[1] = init;
    return e;
}

TEST(ModemTableTest, DefaultsRoundTripThroughTheStoreEntryByteForByte)
{
    const ModemTable t = ModemTable::defaults(QStringLiteral("Default"));
    const QByteArray bytes = t.serialize();
    // In the stored form, the first line is the selected index ("0"), then the entry's name, then
    // its strings, each ending in CRLF. "^M" is kept as literal text. The whole entry ends with
    // one zero byte after the last CRLF, and parse must turn these exact bytes back into the same
    // bytes.
    EXPECT_TRUE(bytes.startsWith("0\r\nDefault\r\nATS10=200^M\r\nATDT\r\n^M\r\n+++^M\r\n+++\r\nATH^M\r\n"));
    EXPECT_TRUE(bytes.endsWith("RING\r\n120\r\n1\r\n5\r\n6\r\n" + QByteArray(1, '\0')));
    const auto back = ModemTable::parse(bytes, QStringLiteral("Default"));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->serialize(), bytes);
}

TEST(ModemTableTest, DamagedEntriesAreRefusedOrTakenOnlyWhole)
{
    // Input shorter than one whole entry yields no table at all, and so does empty input. Parse
    // never returns a partial first entry.
    EXPECT_FALSE(ModemTable::parse("0\r\nonly\r\na few lines\r\n", "Default").has_value());
    EXPECT_FALSE(ModemTable::parse(QByteArray(), "Default").has_value());

    ModemTable two = ModemTable::defaults("Default");
    two.add("Second", entryWith("ATZ^M"));
    QByteArray bytes = two.serialize();
    // chop(1) drops the closing zero byte so that a third entry holding only a name and one string
    // can follow the two whole entries. The zero byte is put back at 129. The result keeps the two
    // whole entries and drops the cut one, and the selection "7" ends as 1, the last index of
    // those two.
    bytes.chop(1);
    bytes += "Third\r\nATZ\r\n"; // a third entry cut short
    bytes.replace(0, 1, "7");     // a selection beyond the table
    const auto t = ModemTable::parse(bytes + '\0', "Default");
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->count(), 2);
    EXPECT_EQ(t->selected(), 1);
}

TEST(ModemTableTest, AddOverwritesAByNameEntryAndRefusesANinth)
{
    ModemTable t = ModemTable::defaults("Default");
    // Starts from the one default entry and adds MaxEntries - 1 more, named M1 upward, so the
    // table is full. Each add must succeed.
    for (int i = 1; i < ModemTable::MaxEntries; ++i)
        ASSERT_TRUE(t.add("M" + QByteArray::number(i), entryWith("AT" + QByteArray::number(i))));
    const QByteArray full = t.serialize();
    // A new name in a full table is refused, and the stored bytes stay exactly as they were.
    EXPECT_FALSE(t.add("Ninth", entryWith("ATN")));
    EXPECT_EQ(t.serialize(), full);
    // An existing name is overwritten in place rather than added, so the count stays at
    // MaxEntries. M3 was added when i was 3 and Default sits at index 0, so the new init string is
    // found at entries()[3].
    EXPECT_TRUE(t.add("M3", entryWith("ATX")));
    EXPECT_EQ(t.count(), ModemTable::MaxEntries);
    EXPECT_EQ(t.entries()[3].fields[1], "ATX");

    ModemTable one = ModemTable::defaults("Default");
    // Removing the only entry leaves no selection, which is shown as -1.
    one.remove(0);
    EXPECT_EQ(one.count(), 0);
    EXPECT_EQ(one.selected(), -1);
}

TEST(ModemTableTest, ExportThenImportKeepsTheTableAndSetsTheDialogsTimeouts)
{
    ModemTable t = ModemTable::defaults("Default");
    t.add("Fast", entryWith("AT&F^M"));
    // The four time-out strings go into the export. On import they are written back into the
    // ModemTimeouts the caller passes, overwriting its own values.
    const ModemTimeouts current{"60", "2", "9", "4"};
    const QByteArray ini = t.exportIni(current);
    EXPECT_TRUE(ini.startsWith("[Default]\n\nInitialize=ATS10=200^M\nDial=ATDT\n"));
    // The import runs over a copy that already holds both entries. Sections with matching names
    // overwrite those entries, so the stored bytes must come out unchanged.
    ModemTable back = t;
    ModemTimeouts timeouts{"120", "1", "5", "6"};
    back.importIni(ini, timeouts, "Default");
    EXPECT_EQ(back.serialize(), t.serialize());
    EXPECT_EQ(timeouts, current);
}

TEST(ModemTableTest, ImportStopsAtEightEntriesAndCutsLongValuesAtTheirField)
{
    QByteArray ini;
    // Ten sections follow the one default entry. Modem0 to Modem6 fill the table to eight and
    // Modem7 to Modem9 are dropped, so Modem6 is found at index 7. The repeated [Modem1] section
    // then updates the entry at index 2 (Default 0, Modem0 1, Modem1 2). Its 40-character mOK
    // value is cut to 21 characters, and Dial becomes ATDP.
    for (int i = 0; i < 10; ++i)
        ini += "[Modem" + QByteArray::number(i) + "]\nInitialize=AT" + QByteArray::number(i) + "\n";
    ini += "[Modem1]\nmOK=" + QByteArray(40, 'K') + "\nDial=ATDP\n";
    ModemTable t = ModemTable::defaults("Default");
    ModemTimeouts timeouts{"120", "1", "5", "6"};
    t.importIni(ini, timeouts, "Default");
    EXPECT_EQ(t.count(), ModemTable::MaxEntries);
    EXPECT_EQ(t.entries()[7].name(), "Modem6");
    EXPECT_EQ(t.entries()[2].fields[9], QByteArray(21, 'K')); // mOK: a 21-character response
    EXPECT_EQ(t.entries()[2].fields[2], "ATDP");
}

TEST(ModemTableTest, AnImportWithATextTheStoreCouldNotGiveBackIsRefusedWholeAndChangesNothing)
{
    const struct {
        QByteArray bad;
        int line;
        const char* reason;
    } cases[] = {
        {QByteArray("[Fa\0st]\n", 8), 3, "a modem name holds a control character"},
        {"[Fa\x01st]\n", 3, "a modem name holds a control character"},
        {"[Fa\tst]\n", 3, "a modem name holds a control character"},
        {QByteArray("[Fast]\nDial=AT\0DT\n", 18), 4, "a modem string holds a zero byte"},
    };
    for (const auto& c : cases) {
        ModemTable t = ModemTable::defaults("Default");
        const QByteArray before = t.serialize();
        ModemTimeouts timeouts{"120", "1", "5", "6"};
        // A good section and a time-out before the bad line: neither is taken.
        const QByteArray ini = "[Slow]\nDialTimeout=60\n" + c.bad;
        // importIni returns a value only when it refuses the import.
        const auto refusal = t.importIni(ini, timeouts, "Default");
        ASSERT_TRUE(refusal.has_value()) << c.bad.toStdString();
        EXPECT_EQ(refusal->line, c.line);
        EXPECT_EQ(refusal->reason, QString::fromLatin1(c.reason));
        // The earlier good section and time-out are not applied either, so the whole text is
        // checked before anything is taken.
        EXPECT_EQ(t.serialize(), before);
        EXPECT_EQ(timeouts, (ModemTimeouts{"120", "1", "5", "6"}));
    }
    // Whatever an accepted import stored reads back as it was taken.
    ModemTable t = ModemTable::defaults("Default");
    ModemTimeouts timeouts{"120", "1", "5", "6"};
    // A name holding a byte above 0x7F and a tilde is accepted, and so is a modem string holding
    // the bytes 0x01 and 0x7F. The stored result must parse back to the same bytes.
    ASSERT_FALSE(t.importIni("[Caf\xe9 ~]\nDial=AT\x01\x7f^M\n", timeouts, "Default").has_value());
    const auto back = ModemTable::parse(t.serialize(), "Default");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->serialize(), t.serialize());
    // An emptied table that imports an empty name stores the name it reads back as.
    ModemTable emptied = ModemTable::defaults("Default");
    // After the only entry is removed, an import of an empty section name takes the default name
    // passed as the third argument.
    emptied.remove(0);
    ASSERT_FALSE(emptied.importIni("[]\nDial=ATDP\n", timeouts, "Default").has_value());
    EXPECT_EQ(emptied.entries().at(0).name(), "Default");
    const auto emptiedBack = ModemTable::parse(emptied.serialize(), "Default");
    ASSERT_TRUE(emptiedBack.has_value());
    EXPECT_EQ(emptiedBack->serialize(), emptied.serialize());
    // The accepted name sits after Default and reads back from the stored bytes unchanged.
    EXPECT_EQ(back->entries()[1].name(), "Caf\xe9 ~");
}

TEST(ModemTableTest, OnlyTheFirstEntrysEmptyNameIsTakenAsDefault)
{
    // A section without a name after the first entry is an entry of its own,
    // not a second Default.
    ModemTable t = ModemTable::defaults("Default");
    ModemTimeouts timeouts{"120", "1", "5", "6"};
    // "[Default]" overwrites entry 0's Dial string. The following "[]" is added as a second entry
    // whose name stays empty, and that empty name survives a store and parse round trip.
    ASSERT_FALSE(t.importIni("[Default]\nDial=ATDT\n[]\nDial=ATDP\n", timeouts, "Default").has_value());
    ASSERT_EQ(t.count(), 2);
    EXPECT_EQ(t.entries()[0].fields[2], "ATDT");
    EXPECT_EQ(t.entries()[1].name(), "");
    EXPECT_EQ(t.entries()[1].fields[2], "ATDP");
    const auto back = ModemTable::parse(t.serialize(), "Default");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->serialize(), t.serialize());
}

} // namespace
