/*
 * Tests the compound store end to end: a TKestoCompoundFile is written through its API in a
 * temporary directory, then its raw bytes are checked at fixed offsets, edited by hand, or
 * reopened to see what survives. The helpers in the second anonymous namespace follow the stored
 * chains to find 64-byte records and table entries inside 512-byte blocks, so tests can move
 * blocks or reorder records as another writer might. A FailingWriter handed to fixedClock makes a
 * chosen write fail, so each changing call can be checked for leaving both the file and the object
 * as they were. The store-level functions openCompoundStore, replaceRootEntry,
 * replaceRootEntryThen and readRootEntry are tested on the global CompoundStore or on a local
 * object, including the cases with no file and no store.
 */
#include "StoreTestSupport.h"

#include "config/store/CompoundStore.h"

#include "platform/FileStamp.h"

#include <QBuffer>
#include <map>
#include <optional>
#include <gtest/gtest.h>

using namespace storetest;

namespace {

// Each test gets its own temporary directory, so QMX64.CF starts absent and file() returns the raw
// bytes the store last wrote.
struct Store : ::testing::Test {
    TempDir dir;
    QString path = dir.file("QMX64.CF");
    QByteArray file() const { return dir.read("QMX64.CF"); }
};

// Fails the test when the call returns normally; only ECompoundFileError is caught, so any other
// exception escapes and fails the test on its own.
void expectMessage(const std::function<void()>& call, const QString& message)
{
    try {
        call();
        ADD_FAILURE() << "no error, expected " << message.toStdString();
    } catch (const ECompoundFileError& e) {
        EXPECT_EQ(e.message(), message);
    }
}

} // namespace

TEST_F(Store, FirstStartCreatesTheRootAndThreeFoldersAndLaterStartsAddNothing)
{
    // An empty reason means success; the call also sets the global CompoundStore that the next
    // lines inspect.
    EXPECT_EQ(store::openCompoundStore(dir.path(), store::defaultStoreFolders(), fixedClock()).reason(), "");
    ASSERT_NE(CompoundStore, nullptr);
    EXPECT_EQ(CompoundStore->GetCurrentDirectory(), "QMX64");
    EXPECT_EQ(childNames(*CompoundStore), (QStringList{"Configurations", "Events", "Languages"}));
    const QByteArray created = file();
    for (int i = 0; i < 3; ++i) {
        // Records follow one another 64 bytes apart from offset 512, with the root first, so
        // folder i sits at 512 + 64 * (i + 1); for example, the second folder is at 640.
        EXPECT_EQ(int32At(created, 512 + 64 * (i + 1) + 36), 0);    // folder
        EXPECT_EQ(int32At(created, 512 + 64 * (i + 1) + 40), 0x10);
    }

    // The second start uses the default folders and clock, and the byte comparison below proves
    // that it neither adds folders nor rewrites the file.
    EXPECT_EQ(store::openCompoundStore(dir.path()).reason(), "");
    EXPECT_EQ(childNames(*CompoundStore), (QStringList{"Configurations", "Events", "Languages"}));
    EXPECT_EQ(file(), created);
}

TEST_F(Store, EntriesAndFoldersSurviveReopening)
{
    {
        TKestoCompoundFile s(path, "QMX64", 512, fixedClock());
        s.AddFile("preferences", "operators", 9);
        s.AddFolder("Events");
        s.SetCurrentDirectory("Events");
        s.AddFile("log1", "first log", 9);
        s.SetCurrentDirectory("\\");
        s.AddFile("default", "old", 3);
        s.ReplaceFile("default", "new configuration", 17);
        s.AddFile("gone", "x", 1);
        // The entry was added as "gone", so this shows that lookups for delete ignore case.
        s.DeleteFile("GONE");
        QBuffer viaDevice;
        viaDevice.open(QIODevice::ReadWrite);
        viaDevice.write("ModemParams text");
        s.AddFile("ModemParams", viaDevice, 16);
    }
    TKestoCompoundFile s("", "", 512);
    s.Open(path);
    // The expected order is alphabetical ignoring case, not the order of adding, and it holds
    // after reopening with empty constructor arguments.
    EXPECT_EQ(childNames(s), (QStringList{"default", "Events", "ModemParams", "preferences"}));
    EXPECT_EQ(readAll(s, "default"), "new configuration");
    EXPECT_EQ(readAll(s, "ModemParams"), "ModemParams text");
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    out.write("head:");
    // 14 is the 5 bytes already in the buffer plus the 9 read, so the content is appended at the
    // buffer's position and the returned count includes what was already there.
    EXPECT_EQ(s.OpenFile("preferences", out), 14);
    EXPECT_EQ(out.data(), "head:operators");
    // An absolute path that begins with the root's name reaches the subfolder directly.
    s.SetCurrentDirectory("\\QMX64\\Events");
    EXPECT_EQ(readAll(s, "log1"), "first log");
    const TAbDirectoryEntry& e = s.rootDir().currentFolder->findChild("log1")->dirEntry;
    EXPECT_EQ(e.attributes, 0x20);
    // The stored modification time is the fixed clock's value, which shows that the writer stamps
    // entries from the clock it was given.
    EXPECT_DOUBLE_EQ(e.modified, kFixedDays);
}

TEST_F(Store, RefusedOperationsChangeNothing)
{
    TKestoCompoundFile s(path, "QMX64", 512, fixedClock());
    s.AddFile("default", "content", 7);
    const QByteArray before = file();

    // A same-named entry in another case neither throws nor replaces, and the byte comparison
    // after the refusals below checks that nothing was written.
    s.AddFile("DEFAULT", "other", 5); // present in another case: silently nothing
    expectMessage([&] { s.DeleteFile("missing"); }, "File/Directory not found");
    expectMessage([&] { QByteArray b; s.OpenFile("missing", b); }, "File/Directory not found");
    expectMessage([&] { s.AddFile("bad", "abc", 5); }, "Entry size 5 does not match its 3 bytes");
    // The name after the last backslash is empty, and the message quotes that empty name.
    expectMessage([&] { s.AddFile("folder\\", "abc", 3); }, "Invalid file name \"\"");
    EXPECT_EQ(file(), before);
    EXPECT_EQ(readAll(s, "default"), "content");

    // After a delete, the same name in another case can be added and is found with the original
    // spelling.
    s.DeleteFile("default");
    s.AddFile("Default", "again", 5);
    EXPECT_EQ(readAll(s, "default"), "again");
}

TEST_F(Store, AFileThatIsNoStoreIsRefusedAndLeftAlone)
{
    // 2000 filler bytes make the file longer than a header, so the refusal comes from its content
    // and not from its size.
    dir.write("QMX64.CF", QByteArray("NotACompoundFile") + QByteArray(2000, 'x'));
    const QByteArray before = file();
    TKestoCompoundFile s("", "", 512);
    expectMessage([&] { s.Open(path); }, "Invalid compound file");
    EXPECT_EQ(file(), before);

    // At start-up the program carries on with a store that has no file.
    EXPECT_EQ(store::openCompoundStore(dir.path()).reason(), "Invalid compound file");
    // A refused file still leaves a store object, with no file behind it: reads report a missing
    // entry, while writes report that no file is open.
    ASSERT_NE(CompoundStore, nullptr);
    EXPECT_FALSE(CompoundStore->hasFile());
    expectMessage([&] { readAll(*CompoundStore, "preferences"); }, "File/Directory not found");
    expectMessage([&] { CompoundStore->ReplaceFile("preferences", "x", 1); }, "Compound file is not open");
    EXPECT_EQ(file(), before);
}

// Every changing operation, made to fail at its write, leaves the file and the object as they were.
TEST_F(Store, AFailedWriteKeepsTheOldEntry)
{
    FailingWriter writer(0);
    TKestoCompoundFile s(path, "QMX64", 512, fixedClock(&writer));
    s.AddFolder("Events");
    s.AddFile("preferences", "old operators", 13);
    const QByteArray before = file();

    // Each step changes the file in a different way, including a 3000-byte replacement that spans
    // several blocks, so every kind of write is made to fail.
    struct Step { const char* what; std::function<void()> run; } steps[] = {
        {"replace", [&] { s.ReplaceFile("preferences", randomBytes(3000, 9), 3000); }},
        {"delete", [&] { s.DeleteFile("preferences"); }},
        {"add", [&] { s.AddFile("default", "cfg", 3); }},
        {"folder", [&] { s.AddFolder("Languages"); }},
    };
    for (const Step& step : steps) {
        // Re-armed before each step so that the step's first write is the one that fails.
        writer.failOn(1);
        expectMessage(step.run, QString("Cannot write \"%1\": disk full").arg(path));
        EXPECT_EQ(file(), before) << step.what;
        EXPECT_EQ(readAll(s, "preferences"), "old operators") << step.what;
        EXPECT_EQ(childNames(s), (QStringList{"Events", "preferences"})) << step.what;
    }
    // The object is still whole: the next write goes through and the old entry reads back after reopening.
    writer.failOn(0);
    s.SetCurrentDirectory("Events");
    s.AddFile("log", "l", 1);
    TKestoCompoundFile reopened("", "", 512);
    reopened.Open(path);
    EXPECT_EQ(readAll(reopened, "preferences"), "old operators");
    // The failures did not reset the current directory set just before the last add.
    EXPECT_EQ(s.GetCurrentDirectory(), "Events");
}

TEST_F(Store, ReopeningAForeignlyNumberedStoreRenumbersItsRecords)
{
    {
        TKestoCompoundFile s(path, "QMX64", 512, fixedClock());
        s.AddFile("a", "1", 1);
        s.AddFile("b", "2", 1);
    }
    QByteArray f = file();
    // Another writer numbered the records 10, 20, 30.
    putInt32(f, 512 + 28, 10);
    putInt32(f, 512 + 64 + 28, 20);
    putInt32(f, 512 + 64 + 32, 10);
    putInt32(f, 512 + 128 + 28, 30);
    putInt32(f, 512 + 128 + 32, 10);
    dir.write("QMX64.CF", f);
    TKestoCompoundFile s("", "", 512);
    s.Open(path);
    const QByteArray g = file();
    // The second record is numbered again by its place (2), and its parent becomes the root's new
    // number (1); since the file changed, Open has written it.
    EXPECT_EQ(int32At(g, 512 + 64 + 28), 2);
    EXPECT_EQ(int32At(g, 512 + 128 + 32), 1);
    EXPECT_EQ(readAll(s, "b"), "2");
}

namespace {

// Where a store file's chains and records lie (FAT entries below 256).
std::vector<qint32> storedChain(const QByteArray& file, qint32 first)
{
    // Starts at the given block and follows table entries until a negative one ends the chain.
    std::vector<qint32> chain{first};
    for (qint32 next = storedFat(file, first); next >= 0; next = storedFat(file, next))
        chain.push_back(next);
    return chain;
}
qsizetype recordAt(const QByteArray& file, int record)
{
    // Eight records fill a block: record 13, for example, is in the directory chain's second block
    // at offset 5 * 64 = 320.
    return qsizetype(storedChain(file, 1)[size_t(record / 8)]) * 512 + record % 8 * 64;
}
void setStoredFat(QByteArray& file, qint32 n, qint32 value)
{
    // 128 four-byte entries fill a table block, whose chain starts at block 2: entry 130 is at
    // offset 8 of that chain's second block.
    putInt32(file, qsizetype(storedChain(file, 2)[size_t(n / 128)]) * 512 + 4 * (n % 128), value);
}
// Moves the second block of the chain from `first` to a new block at the end of the file.
void moveSecondBlockToTheEnd(QByteArray& file, qint32 first)
{
    // The callers assert that the chain has exactly two blocks, so after the move the new block is
    // its last and is marked as such.
    const qint32 from = storedChain(file, first)[1];
    // The appended copy becomes the block whose index equals the old file size in blocks.
    const qint32 to = qint32(file.size() / 512);
    file += file.mid(qsizetype(from) * 512, 512);
    setStoredFat(file, first, to);
    setStoredFat(file, to, -1);
    // The old block leaves the chain, so only the table says where the data now lies.
    setStoredFat(file, from, -2);
}
// Puts the records at the positions `order` lists into positions 0, 1, ...,
// each numbered by its new place (and its parent's number with it).
void reorderRecords(QByteArray& file, const std::vector<int>& order)
{
    std::vector<QByteArray> records;
    for (int r : order)
        records.push_back(file.mid(recordAt(file, r), 64));
    // Built before any record is rewritten, so parent numbers are looked up by the old numbers.
    std::map<qint32, qint32> renumbered; // old entryId -> new
    for (size_t i = 0; i < records.size(); ++i)
        renumbered[int32At(records[i], 28)] = qint32(i + 1);
    for (size_t i = 0; i < records.size(); ++i) {
        putInt32(records[i], 28, qint32(i + 1));
        // A parent of -1 is kept as it is, because it has no entry in the map.
        if (int32At(records[i], 32) != -1)
            putInt32(records[i], 32, renumbered.at(int32At(records[i], 32)));
        // Position i receives the i-th listed record; with order {…, 4, 6, 5, …}, old record 6
        // goes to position 5 and is numbered 6.
        file.replace(recordAt(file, int(i)), 64, records[i]);
    }
}

} // namespace

// Opening a store writes nothing to one as this system writes it: not after
// deletes and replaces, nor with a directory and a table of two blocks. Any
// other, which the system's persistence steps would write otherwise, is
// written as this system writes it: opened again, it is not written, and a
// first save of either kind is taken as the store's own.
TEST_F(Store, AnOpenWritesOnlyAStoreThisSystemWouldWriteOtherwise)
{
    const QByteArray alpha = randomBytes(300, 3);
    // 70000 bytes need 137 blocks, more than one table block's 128 entries.
    const QByteArray big = randomBytes(70000, 2); // the file past block 127: a table of two blocks
    {
        TKestoCompoundFile s(path, "QMX64", 512, fixedClock());
        s.AddFile("alpha", randomBytes(700, 1), 700);
        s.AddFile("big", big, qint32(big.size()));
        s.AddFolder("Events");
        s.SetCurrentDirectory("Events");
        s.AddFile("log", "first", 5);
        s.SetCurrentDirectory("\\");
        // With these nine, fourteen records exist before f5 is deleted, more than one block's
        // eight, so the directory has two blocks.
        for (int i = 1; i <= 9; ++i) // a directory of two blocks
            s.AddFile(QStringLiteral("f%1").arg(i), "f", 1);
        s.ReplaceFile("alpha", alpha, qint32(alpha.size()));
        s.DeleteFile("f5");
    }
    // Records: QMX64, alpha, big, Events, log, f1 to f4, f6 to f9.
    const QByteArray original = file();
    // Guards the assumption of two blocks in both chains made by the block-moving cases.
    ASSERT_EQ(storedChain(original, 1).size(), 2u);
    ASSERT_EQ(storedChain(original, 2).size(), 2u);
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> change;
        bool asThisSystemWrites; // the system's own bytes: rewritten, the original again
    };
    const std::vector<Case> cases = {
        {"as this system wrote it", [](QByteArray&) {}, true},
        {"the records numbered 10, 20, ...", [](QByteArray& f) {
             // 13 used records; the root (r = 0) keeps its parent field, and each other parent
             // becomes ten times its old number to match.
             for (int r = 0; r < 13; ++r) {
                 putInt32(f, recordAt(f, r) + 28, 10 * (r + 1));
                 if (r > 0)
                     putInt32(f, recordAt(f, r) + 32, int32At(f, recordAt(f, r) + 32) * 10);
             }
         }, true},
        {"a byte after a name's NUL", [](QByteArray& f) { f[recordAt(f, 1) + 20] = 'x'; }, true},
        {"a file's type stored as 2", [](QByteArray& f) { putInt32(f, recordAt(f, 1) + 36, 2); }, true},
        {"a byte in the unused rest of the directory", [](QByteArray& f) { f[recordAt(f, 13) + 40] = 1; }, true},
        {"the update flag left set", [](QByteArray& f) { f[88] = 1; }, true},
        {"two records of a folder out of order", [](QByteArray& f) {
             reorderRecords(f, {0, 1, 2, 3, 4, 6, 5, 7, 8, 9, 10, 11, 12});
         }, true},
        {"a folder's entry after the folder's next sibling", [](QByteArray& f) {
             reorderRecords(f, {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 4});
         }, true},
        {"an unused record among the records", [](QByteArray& f) {
             // Moves records 4 to 12 up by one slot and clears slot 4, which leaves a gap between
             // the used records.
             for (int r = 13; r > 4; --r)
                 f.replace(recordAt(f, r), 64, f.mid(recordAt(f, r - 1), 64));
             f.replace(recordAt(f, 4), 64, QByteArray(64, '\0'));
         }, true},
        {"the directory's second block not the lowest free one", [](QByteArray& f) { moveSecondBlockToTheEnd(f, 1); },
         false},
        {"the table's second block not the lowest free one", [](QByteArray& f) { moveSecondBlockToTheEnd(f, 2); },
         false},
    };
    for (const Case& c : cases) {
        QByteArray changed = original;
        c.change(changed);
        dir.write("QMX64.CF", changed);
        // Taken before the open so that an untouched file can be told apart from one that was
        // written with the same bytes.
        const std::optional<platform::FileStamp> stamp = platform::FileStamp::ofPath(path);
        {
            TKestoCompoundFile s("", "", 512, fixedClock());
            s.Open(path);
        }
        // Only the unchanged case reaches this branch, because every other edit alters at least
        // one byte.
        if (changed == original)
            EXPECT_EQ(platform::FileStamp::ofPath(path), stamp) << c.what << ": written";
        else if (c.asThisSystemWrites)
            EXPECT_EQ(file(), original) << c.what;
        else
            EXPECT_NE(file(), changed) << c.what << ": not written";

        const std::optional<platform::FileStamp> rewritten = platform::FileStamp::ofPath(path);
        TKestoCompoundFile s("", "", 512, fixedClock());
        s.Open(path);
        // Whatever the first open wrote is taken as the store's own, so a second open must not
        // write again.
        EXPECT_EQ(platform::FileStamp::ofPath(path), rewritten) << c.what << ": written at a second open";
        QByteArray read;
        s.OpenFile("big", read);
        EXPECT_EQ(read, big) << c.what;
        EXPECT_EQ(readAll(s, "alpha"), QString::fromLatin1(alpha)) << c.what;
        s.SetCurrentDirectory("Events");
        EXPECT_EQ(readAll(s, "log"), "first") << c.what;
        // A write after the rewrite must still succeed in a subfolder.
        EXPECT_NO_THROW(s.ReplaceFile("log", "saved", 5)) << c.what;
    }
}

// A first start's default configuration and logins: one write of the store
// for both, all or nothing, each owner told that write's outcome in turn.
TEST_F(Store, RootEntriesHeldForOneSaveAreWrittenTogetherOrNotAtAll)
{
    FailingWriter writer(0);
    TKestoCompoundFile s(path, "QMX64", 512, fixedClock(&writer));
    s.AddFolder("Events");
    const int before = writer.calls();
    QStringList told;
    const auto tell = [&told](const char* name) {
        return [&told, name](const store::StoreOutcome& o) {
            told << QString("%1 %2").arg(name, o.isDone() ? "done" : o.reason());
        };
    };
    {
        // While this object lives, root replacements are only queued; its end of scope performs
        // the single write and the callbacks.
        store::HeldRootEntries oneSave;
        store::replaceRootEntryThen(&s, "QMX64", "default", "d1", tell("default"));
        store::replaceRootEntryThen(&s, "QMX64", "preferences", "p1", tell("preferences"));
        EXPECT_TRUE(told.isEmpty()) << "told before it was written";
        EXPECT_EQ(writer.calls(), before);
        // Queued contents are not visible to reads until the held save is written.
        EXPECT_EQ(store::readRootEntry(&s, "default").content, std::nullopt) << "reads find the store as it was";
    }
    // Callbacks run in the order the replacements were queued.
    EXPECT_EQ(told, (QStringList{"default done", "preferences done"}));
    EXPECT_EQ(writer.calls(), before + 1) << "one write for both";
    EXPECT_EQ(store::readRootEntry(&s, "default").content, QByteArray("d1"));
    EXPECT_EQ(store::readRootEntry(&s, "preferences").content, QByteArray("p1"));

    told.clear();
    writer.failOn(1);
    {
        store::HeldRootEntries oneSave;
        store::replaceRootEntryThen(&s, "QMX64", "default", "d2", tell("default"));
        store::replaceRootEntryThen(&s, "QMX64", "preferences", "p2", tell("preferences"));
    }
    const QString full = QString("Cannot write \"%1\": disk full").arg(path);
    // When the shared write fails, both owners receive the same reason, and the earlier contents
    // remain.
    EXPECT_EQ(told, (QStringList{"default " + full, "preferences " + full}));
    EXPECT_EQ(store::readRootEntry(&s, "default").content, QByteArray("d1"));
    EXPECT_EQ(store::readRootEntry(&s, "preferences").content, QByteArray("p1"));

    // Without a save held, each is written and told at once.
    told.clear();
    writer.failOn(0);
    store::replaceRootEntryThen(&s, "QMX64", "default", "d3", tell("default"));
    EXPECT_EQ(told, QStringList{"default done"});
    // Without a hold, the replacement writes and calls back before it returns.
    EXPECT_EQ(writer.calls(), 1);
}

TEST_F(Store, RootEntriesAreReadAndReplacedFromAnyFolder)
{
    FailingWriter writer(0);
    TKestoCompoundFile s(path, "QMX64", 512, fixedClock(&writer));
    s.AddFolder("Events");
    s.SetCurrentDirectory("Events");
    EXPECT_TRUE(store::replaceRootEntry(&s, "QMX64", "default", "v1").isDone());
    // A replacement leaves the root as the current directory, even when it was called from a
    // subfolder.
    EXPECT_EQ(s.GetCurrentDirectory(), "QMX64");
    EXPECT_EQ(childNames(s), (QStringList{"default", "Events"}));

    writer.failOn(1);
    const store::StoreOutcome failed = store::replaceRootEntry(&s, "QMX64", "default", "v2");
    EXPECT_TRUE(failed.isFailed());
    EXPECT_EQ(failed.reason(), QString("Cannot write \"%1\": disk full").arg(path));
    EXPECT_EQ(failed.failure(), store::Failure::IoError);

    s.SetCurrentDirectory("Events");
    // With true the caller's folder is restored after the read; without it, as the next two reads
    // show, the root stays current even when nothing is found.
    EXPECT_EQ(store::readRootEntry(&s, "default", true).content, QByteArray("v1"));
    EXPECT_EQ(s.GetCurrentDirectory(), "Events");
    EXPECT_EQ(store::readRootEntry(&s, "missing").content, std::nullopt);
    EXPECT_EQ(s.GetCurrentDirectory(), "QMX64");
    // With no store at all, reads find nothing, and replacements fail with a failure that
    // withoutStore() reports.
    EXPECT_EQ(store::readRootEntry(nullptr, "default").content, std::nullopt);
    const store::StoreOutcome noStore = store::replaceRootEntry(nullptr, "QMX64", "default", "v3");
    EXPECT_TRUE(noStore.isFailed());
    EXPECT_TRUE(noStore.withoutStore());
}
