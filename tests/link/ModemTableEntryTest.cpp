// The modem table as the program holds it: read from the store's entry or
// made as the default table, changed only by writes the store took, and
// never written while it stands in for a read the store refused.
#include "config/entries/MemoryEntryStore.h"
#include "link/modem/ModemTableEntry.h"
#include "platform/MessageTexts.h"

#include <gtest/gtest.h>

using panellink::ModemTable;
using panellink::ModemTableEntry;

namespace {

struct HeldModemTable : ::testing::Test {
    MemoryEntryStore* store = nullptr;
    std::unique_ptr<ModemTableEntry> held;

    HeldModemTable()
    {
        auto owned = std::make_unique<MemoryEntryStore>();
        store = owned.get();
        held = std::make_unique<ModemTableEntry>(std::move(owned));
    }
    static ModemTable withSecond(const ModemTable& t)
    {
        ModemTable changed = t;
        changed.add("Second", t.entries()[0]);
        return changed;
    }
};

TEST_F(HeldModemTable, ATableIsTakenOnlyOnceTheStoreHoldsItAndExitWritesOnlyAChange)
{
    EXPECT_FALSE(held->wasRead());
    EXPECT_FALSE(held->changesWhatWasRead(ModemTable::defaults("Default"))) << "nothing read: nothing to save";

    // A missing entry: the default table, written at once.
    EXPECT_TRUE(held->read("Default").isDone());
    EXPECT_TRUE(held->wasRead());
    EXPECT_EQ(store->entries["ModemParams"], ModemTable::defaults("Default").serialize());
    EXPECT_FALSE(held->changesWhatWasRead(held->table()));

    // A write the store does not take leaves the table as it was.
    const QByteArray before = held->table().serialize();
    store->refuseWrites = true;
    const store::StoreOutcome refused = held->save(withSecond(held->table()));
    EXPECT_TRUE(refused.isFailed());
    EXPECT_EQ(refused.reason(), "refused");
    EXPECT_EQ(held->table().serialize(), before);
    EXPECT_EQ(store->entries["ModemParams"], before);

    store->refuseWrites = false;
    const ModemTable changed = withSecond(held->table());
    EXPECT_TRUE(held->changesWhatWasRead(changed));
    ASSERT_TRUE(held->save(changed).isDone());
    EXPECT_EQ(held->table().serialize(), changed.serialize());
    EXPECT_FALSE(held->changesWhatWasRead(changed)) << "Exit has nothing to write";
}

TEST_F(HeldModemTable, TheDefaultTableStandingInForARefusedReadIsNeverWritten)
{
    ModemTable theirs = withSecond(ModemTable::defaults("Default"));
    store->entries["ModemParams"] = theirs.serialize();
    store->changed = true; // the read refused, and the user said No
    const store::StoreOutcome read = held->read("Default");
    EXPECT_TRUE(read.isRefused());
    EXPECT_EQ(held->table().serialize(), ModemTable::defaults("Default").serialize());
    EXPECT_EQ(store->writes, 0);

    // A store that takes writes again, the table never read from it.
    store->changed = false;
    EXPECT_FALSE(held->changesWhatWasRead(withSecond(held->table())));
    const store::StoreOutcome saved = held->save(withSecond(held->table()));
    EXPECT_TRUE(saved.isFailed());
    EXPECT_EQ(saved.failure(), store::Failure::NotReadHere);
    EXPECT_EQ(saved.reason(), platform::messageText(platform::own_text::StoreEntryNotReadFromFile));
    EXPECT_EQ(store->writes, 0);

    // Read again once the store has opened its file: theirs, and writable.
    EXPECT_TRUE(held->read("Default").isDone());
    EXPECT_EQ(held->table().serialize(), theirs.serialize());
    EXPECT_TRUE(held->save(held->table()).isDone());
}

} // namespace
