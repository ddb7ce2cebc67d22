// The operator list in a real store file.
#include "config/store/CompoundStore.h"
#include "config/store/StoreFileWriter.h"
#include "config/entries/CompoundEntryStore.h"
#include "operators/OperatorStore.h"
#include "operators/PasswordHash.h"
#include "platform/FileCalls.h"
#include "platform/MessageTexts.h"
#include "platform/SystemErrorText.h"
#include "support/TempDir.h"
#include <QDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace operators;

namespace {

// A StoreFileWriter whose writes the test can switch to fail, so a save meets a refused write
// while the rest of the store keeps working; until refuse is set it hands each write to the
// platform's atomic replacement.
class RefusingWriter : public StoreFileWriter {
public:
    platform::Outcome replaceFile(const QString& path, const QByteArray& bytes,
                                  const platform::WriteOptions& options) override
    {
        // A refused write reaches no byte on disk, so the file keeps what the last successful
        // write left, which the failed-save test then compares.
        if (refuse)
            return platform::Outcome::failed(QStringLiteral("disk full"));
        return platform::writeFileAtomically(path, bytes, options);
    }
    // Starts false so the store can be created and the built-in logins written before the test
    // turns refusal on.
    bool refuse = false;
};

// Builds one login record from a name, the hash of a password and a 1 in each listed rights slot;
// callers keep the rights indexes inside the rights array, since they are used as they are.
LoginRecord login(const QByteArray& name, const QByteArray& password, std::initializer_list<int> rights)
{
    LoginRecord r;
    r.name.setText(name);
    r.hash = PasswordHash(password);
    for (int i : rights)
        r.rights[size_t(i)] = 1;
    return r;
}

// Lays a state out as a stored entry is laid out, header first and then each record in list order,
// so two states compare byte for byte without reading the store.
QByteArray recordsOf(const OperatorState& s)
{
    QByteArray all = s.header.toBytes();
    for (const LoginRecord& r : s.loginList)
        all += r.toBytes();
    return all;
}

} // namespace

TEST(OperatorStoreFile, OperatorsReadBackByteForByteAfterReopening)
{
    TempDir dir;
    // The entry stores made below with only a name work on the store opened here, so it must be
    // open before any of them is used.
    ASSERT_TRUE(store::openCompoundStore(dir.path()).isDone());
    QByteArray written;
    {
        OperatorState state;
        entries::CompoundEntryStore entries("QMX64");
        OperatorStore ops(state, entries);
        ops.setProductInfo({"Acme", "Corvane", "1.0"});
        ASSERT_TRUE(ops.LoadUserList().isDone()); // new store: the built-in pair
        state.loginList.push_back(login("Bob", "Builder", {1, 2, 17}));
        state.loginList.push_back(login(QByteArray("J\xF6rg"), "p\xE4ss", {11, 13}));
        ASSERT_TRUE(ops.SaveUserList().isDone());
        // Taken while the first state is alive; the second half rebuilds everything from the
        // reopened file and must match these bytes exactly, non-ASCII name and password bytes
        // included.
        written = recordsOf(state);
    }
    // Reopening drops anything held in memory, so the load below sees only what reached the file.
    ASSERT_TRUE(store::openCompoundStore(dir.path()).isDone());
    OperatorState state;
    entries::CompoundEntryStore entries("QMX64");
    OperatorStore ops(state, entries);
    int logged = 0;
    // A list that reads back is neither rebuilt nor set aside, so no log line may appear.
    ops.setLogSink([&](const QString&) { ++logged; });
    EXPECT_TRUE(ops.LoadUserList().isDone());
    ASSERT_EQ(state.loginList.size(), 4u);
    EXPECT_EQ(recordsOf(state), written);
    // The record pushed last comes back last, so list order survives the round trip.
    EXPECT_EQ(std::prev(state.loginList.end())->name.text(), QByteArray("J\xF6rg"));
    EXPECT_EQ(logged, 0);
}

TEST(OperatorStoreFile, FailedSaveLeavesThePreviousListReadable)
{
    TempDir dir;
    RefusingWriter writer;
    StoreEnvironment env;
    env.forTests.writer = &writer;
    // The compound file is built directly with the test environment so its writes pass through the
    // refusing writer; the entry store reaches it through the lambda instead of a store opened by
    // openCompoundStore.
    auto file = std::make_unique<TKestoCompoundFile>(dir.file("QMX64.CF"), "QMX64", 512, env);
    entries::CompoundEntryStore entries("QMX64", [&] { return file.get(); });

    OperatorState state;
    OperatorStore ops(state, entries);
    ASSERT_TRUE(ops.LoadUserList().isDone());
    // The entry as the first load wrote it, the built-in pair, kept as the reference for both
    // checks after the failed save.
    const QByteArray before = *entries.readEntry("preferences").content;

    state.loginList.push_back(login("Bob", "Builder", {1}));
    writer.refuse = true;
    // The list in memory now holds three records, but the write is refused, so the outcome must be
    // a failure that carries a reason to show.
    const store::StoreOutcome saved = ops.SaveUserList();
    EXPECT_FALSE(saved.isDone());
    EXPECT_FALSE(saved.reason().isEmpty());
    EXPECT_EQ(*entries.readEntry("preferences").content, before);

    // A second, separate file object opened from disk, so the check does not lean on the first
    // object's copy of the entry.
    TKestoCompoundFile reopened("", "", 512);
    reopened.Open(dir.file("QMX64.CF"));
    entries::CompoundEntryStore fromDisk("QMX64", [&] { return &reopened; });
    EXPECT_EQ(*fromDisk.readEntry("preferences").content, before);
}

TEST(OperatorStoreFile, NoStoreAtAllStillGivesTheBuiltInLogins)
{
    OperatorState state;
    // A provider that returns no file stands for a store that never opened.
    entries::CompoundEntryStore entries("QMX64", [] { return static_cast<TAbCompoundFile*>(nullptr); });
    OperatorStore ops(state, entries);
    // Their write fails as the store's does, whose failure to open was told at the start.
    EXPECT_TRUE(ops.LoadUserList().withoutStore());
    // The built-in logins are still put in the list, so the run has operators to log in with.
    EXPECT_EQ(state.loginList.size(), 2u);
}

// An operator list that cannot be read is kept beside the store before the
// built-in logins replace it, and the system log says where.
TEST(OperatorStoreFile, AnUnreadableListIsKeptBeforeTheBuiltInLoginsReplaceIt)
{
    TempDir dir;
    ASSERT_TRUE(store::openCompoundStore(dir.path()).isDone());
    entries::CompoundEntryStore entries("QMX64");
    // Bytes that cannot parse as an operator list.
    ASSERT_TRUE(entries.replaceEntry("preferences", "not an operator list").isDone());

    OperatorState state;
    OperatorStore ops(state, entries);
    QStringList logged;
    ops.setLogSink([&](const QString& text) { logged << text; });
    // Loading still succeeds: the unreadable entry is copied beside the store file, named after
    // the file and entry with a .bad suffix, and then replaced by the built-in logins.
    EXPECT_TRUE(ops.LoadUserList().isDone());
    EXPECT_EQ(state.loginList.size(), 2u);
    EXPECT_EQ(dir.read("QMX64.CF.preferences.bad"), QByteArray("not an operator list"));
    ASSERT_GE(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains("QMX64.CF.preferences.bad")) << logged[0].toStdString();
    ASSERT_TRUE(entries.readEntry("preferences").content);
    EXPECT_NE(*entries.readEntry("preferences").content, QByteArray("not an operator list"));

    // A second failure keeps its own copy: the first one stays.
    ASSERT_TRUE(entries.replaceEntry("preferences", "still not a list").isDone());
    // A fresh state and OperatorStore on the same entry store, so the list is read again instead
    // of being held from the first load.
    OperatorState again;
    OperatorStore ops2(again, entries);
    EXPECT_TRUE(ops2.LoadUserList().isDone());
    EXPECT_EQ(dir.read("QMX64.CF.preferences.bad"), QByteArray("not an operator list"));
    // The second copy gets a -2 after the entry name, so it does not overwrite the first.
    EXPECT_EQ(dir.read("QMX64.CF.preferences-2.bad"), QByteArray("still not a list"));
}

// A list that a failing disk or share would not give up, at the read of its
// blocks or at the look at the file before it, is no missing list: the
// built-in logins only stand in for it, nothing is kept or written over it,
// even once the file reads again, and the user learns why, as a read.
TEST(OperatorStoreFile, AListTheFileCannotBeReadForIsLeftAsItIs)
{
    TempDir dir;
    QByteArray stored;
    {
        ASSERT_TRUE(store::openCompoundStore(dir.path()).isDone());
        OperatorState state;
        entries::CompoundEntryStore entries("QMX64");
        OperatorStore ops(state, entries);
        ASSERT_TRUE(ops.LoadUserList().isDone());
        state.loginList.push_back(login("Bob", "Builder", {1}));
        // The built-in pair plus the added record make three, so the header count agrees with the
        // list.
        state.header.count = 3;
        ASSERT_TRUE(ops.SaveUserList().isDone());
        stored = *entries.readEntry("preferences").content;
    }
    // The whole file as stored; each pass must leave it byte for byte unchanged.
    const QByteArray before = dir.read("QMX64.CF");
    // The first pass fails pread on the entry's blocks, the second fails stat on the file before
    // it is read; both report EIO.
    for (const bool atTheLook : {false, true}) {
        const std::string what = atTheLook ? "the look at the file" : "the read of its blocks";
        ASSERT_TRUE(store::openCompoundStore(dir.path()).isDone());
        QStringList told;
        // Collects the store's message about the unreadable entry; each pass must raise exactly
        // one.
        store::setUnreadHandler([&](const QString& message) { told << message; });
        bool failing = true;
        platform::FileCalls calls;
        calls.pread = [&](int fd, void* into, size_t n, off_t at) -> ssize_t {
            if (failing && !atTheLook) {
                errno = EIO;
                return -1;
            }
            return ::pread(fd, into, n, at);
        };
        calls.stat = [&](const char* name, struct stat* st) {
            if (failing && atTheLook) {
                errno = EIO;
                return -1;
            }
            return ::stat(name, st);
        };
        // The override holds these calls for the rest of the pass; once failing goes false, later
        // reads and stats reach the real file.
        platform::for_tests::FileCallsOverride override(calls);

        OperatorState state;
        entries::CompoundEntryStore entries("QMX64");
        OperatorStore ops(state, entries);
        QStringList logged;
        ops.setLogSink([&](const QString& text) { logged << text; });
        EXPECT_TRUE(ops.LoadUserList().isDone()) << what;
        failing = false; // the share is back
        store::setUnreadHandler({});

        EXPECT_EQ(state.loginList.size(), 2u) << what; // the built-in logins, for this run
        ASSERT_EQ(told.size(), 1) << what << ": " << told.join('\n').toStdString();
        EXPECT_TRUE(told[0].contains("\"preferences\"")) << told[0].toStdString();
        // The expected text is built from the same message table, with the file path and the
        // system text for EIO, so the check does not rest on wording.
        const QString asRead = platform::messageText(platform::own_text::StoreNotOpened,
                                                     {dir.file("QMX64.CF"), platform::systemErrorText(EIO)});
        EXPECT_TRUE(told[0].contains(asRead)) << told[0].toStdString();
        EXPECT_TRUE(logged.isEmpty()) << what << ": " << logged.join('\n').toStdString();
        const store::StoreOutcome saved = ops.SaveUserList();
        // The save is refused with NotReadHere even though the file reads again, because the list
        // held was never read from this file.
        EXPECT_EQ(saved.failure(), store::Failure::NotReadHere) << what;
        EXPECT_FALSE(saved.reason().isEmpty()) << what;
        EXPECT_EQ(dir.read("QMX64.CF"), before) << what;
        EXPECT_EQ(QDir(dir.path()).entryList({"*.bad"}, QDir::Files), QStringList()) << what;
        EXPECT_EQ(*entries.readEntry("preferences").content, stored) << what;
    }
}
