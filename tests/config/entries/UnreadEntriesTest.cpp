// The owners of the store's root entries ("ModemParams", "preferences",
// "default") in a real store whose file does not give an entry's blocks.
#include "../FakeFileHost.h"

#include "config/entries/CompoundEntryStore.h"
#include "config/files/ConfigFileCommands.h"
#include "config/files/ProgramFileServices.h"
#include "config/model/UserSection.h"
#include "config/store/CompoundStore.h"
#include "link/modem/ModemTableEntry.h"
#include "operators/OperatorStore.h"
#include "operators/PreferencesEntry.h"
#include "platform/FileCalls.h"
#include "platform/MessageTexts.h"
#include "platform/SystemErrorText.h"
#include "support/TempDir.h"

#include <QDir>

#include <cerrno>
#include <functional>
#include <unistd.h>

#include <gtest/gtest.h>

using panellink::ModemTable;
using panellink::ModemTableEntry;

namespace {

// The file commands with the program's store behind them.
class StoreHost : public FakeFileHost {
public:
    using FakeFileHost::FakeFileHost;
    store::EntryRead readStoreEntry(const QString& n) override { return files::readStoreRootEntry(n); }
    store::StoreOutcome writeStoreEntry(const QString& n, const QByteArray& b) override
    {
        return files::writeStoreRootEntry("QMX64", n, b);
    }
    KeptEntry keepUnreadableStoreEntry(const QString& n) override { return files::keepStoreRootEntry(n); }
};

// One owner of an entry: reads it as the program does at its start, says
// whether what it holds now is what the store holds, and writes it back.
struct Owner {
    const char* entry;
    std::function<void()> read;
    std::function<bool()> holdsStored;
    std::function<store::StoreOutcome()> writeBack; // none: a write only at the user's word
};

StoreEnvironment withoutPauses()
{
    StoreEnvironment env;
    env.forTests.pause = [](int) {};
    return env;
}

} // namespace

// A read of an entry's blocks that ends before the size the file had (at
// once, or part way), or fails (a failing disk, a dropped share), is an
// entry not read on every file system: not damage, not a missing entry. Its
// owner's defaults only stand in for it, nothing is kept beside the store
// or written in its place, even once the file reads again, and the user
// learns why, once. A read that ends early once is read again, and whole.
TEST(UnreadEntries, AnEntryWhoseReadEndsEarlyOrFailsIsLeftAsItIs)
{
    TempDir dir;
    const QString path = dir.file("QMX64.CF");
    ASSERT_TRUE(store::openCompoundStore(dir.path(), store::defaultStoreFolders(), withoutPauses()).isDone());

    // The three entries as an earlier run stored them, none of them the defaults.
    auto modem = std::make_unique<ModemTableEntry>(std::make_unique<entries::CompoundEntryStore>("QMX64"));
    ASSERT_TRUE(modem->read("Default").isDone());
    ModemTable table = modem->table();
    table.add("Second", table.entries()[0]);
    ASSERT_TRUE(modem->save(table).isDone());
    const QByteArray storedTable = table.serialize();

    entries::CompoundEntryStore entryStore("QMX64");
    auto operatorState = std::make_unique<operators::OperatorState>();
    auto operators = std::make_unique<operators::OperatorStore>(*operatorState, entryStore);
    ASSERT_TRUE(operators->LoadUserList().isDone());
    operatorState->loginList.push_back(operatorState->loginList.back());
    operatorState->loginList.back().name.setText("Third");
    ASSERT_TRUE(operators->SaveUserList().isDone());

    StoreHost host(dir.path());
    files::ConfigFileCommands commands(host);
    commands.LoadOrBuildDefaults();
    Users.RecordAt(1)->name() = "Stored";
    commands.SaveAsDefaults();
    const QByteArray before = dir.read("QMX64.CF");

    const std::vector<Owner> owners = {
        {"ModemParams",
         [&] {
             modem = std::make_unique<ModemTableEntry>(std::make_unique<entries::CompoundEntryStore>("QMX64"));
             EXPECT_FALSE(modem->read("Default").isFailed());
         },
         [&] { return modem->table().serialize() == storedTable; },
         [&] { return modem->save(modem->table()); }},
        {"preferences",
         [&] {
             operatorState = std::make_unique<operators::OperatorState>();
             operators = std::make_unique<operators::OperatorStore>(*operatorState, entryStore);
             EXPECT_TRUE(operators->LoadUserList().isDone());
         },
         [&] { return operatorState->loginList.size() == 3; }, [&] { return operators->SaveUserList(); }},
        {"default",
         [&] {
             Users.RecordAt(1)->name() = "Other";
             commands.LoadOrBuildDefaults();
         },
         [&] { return Users.RecordAt(1)->name().str() == "Stored"; }, nullptr},
    };

    int failingReads = 0; // reads that fail from now on; -1: all of them
    int error = 0;        // the failure; 0: the read ends early
    bool partWay = false; // an early end after part of a block
    platform::FileCalls calls;
    calls.pread = [&](int fd, void* into, size_t n, off_t at) -> ssize_t {
        if (failingReads == 0)
            return ::pread(fd, into, n, at);
        if (failingReads > 0)
            --failingReads;
        if (error != 0) {
            errno = error;
            return -1;
        }
        return partWay && at % 512 == 0 ? ::pread(fd, into, std::min<size_t>(n, 100), at) : 0;
    };
    platform::for_tests::FileCallsOverride override(calls);
    using platform::messageText;
    const QString endedEarly =
        messageText(platform::own_text::StoreNotOpened, {path, messageText(platform::own_text::StoreReadEndedEarly)});
    auto failedRead = [&](int err) {
        return messageText(platform::own_text::StoreNotOpened, {path, platform::systemErrorText(err)});
    };
    struct Fault {
        const char* what;
        int error;
        bool partWay;
        int reads;        // -1: every read fails
        QString told;     // empty: the entry is read
    };
    const std::vector<Fault> faults = {
        {"at the end of the file", 0, false, -1, endedEarly},
        {"part way through a block", 0, true, -1, endedEarly},
        {"with an I/O error", EIO, false, -1, failedRead(EIO)},
        {"on a share no longer connected", ENOTCONN, false, -1, failedRead(ENOTCONN)},
        {"once, then read again", 0, false, 1, {}},
    };
    for (const Owner& owner : owners) {
        for (const Fault& fault : faults) {
            const std::string what = std::string(owner.entry) + ", a read that ends " + fault.what;
            // Opened again, the store reads its entries from the file.
            ASSERT_TRUE(store::openCompoundStore(dir.path(), store::defaultStoreFolders(), withoutPauses()).isDone());
            QStringList told;
            store::setUnreadHandler([&](const QString& message) { told << message; });
            host.errors.clear();
            host.log.clear();
            error = fault.error;
            partWay = fault.partWay;
            failingReads = fault.reads;
            owner.read();
            failingReads = 0; // the file reads again
            store::setUnreadHandler({});

            EXPECT_TRUE(host.errors.isEmpty() && host.log.isEmpty()) << what;
            if (fault.told.isEmpty()) {
                EXPECT_TRUE(told.isEmpty()) << what << ": " << told.join('\n').toStdString();
                EXPECT_TRUE(owner.holdsStored()) << what;
                continue;
            }
            ASSERT_EQ(told.size(), 1) << what << ": " << told.join('\n').toStdString();
            EXPECT_EQ(told[0], messageText(platform::own_text::StoreEntryUnread, {owner.entry, fault.told})) << what;
            EXPECT_FALSE(owner.holdsStored()) << what << ": the defaults stand in";
            if (owner.writeBack) {
                const store::StoreOutcome written = owner.writeBack();
                EXPECT_EQ(written.failure(), store::Failure::NotReadHere) << what;
            }
            EXPECT_EQ(dir.read("QMX64.CF"), before) << what << ": nothing written";
            EXPECT_EQ(QDir(dir.path()).entryList({"*.bad"}, QDir::Files), QStringList()) << what;
        }
    }
}
