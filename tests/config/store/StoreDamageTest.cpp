/*
 * Checks how a compound store handles damaged files. The fixture builds a good store and keeps its
 * bytes. Each test patches a copy of those bytes at allocation table entries or directory record
 * fields, writes it back and opens the store with a fresh object. Structural damage must be
 * refused at Open with a set message, leaving the file unchanged. Damaged content is refused only
 * when that entry is read, while other entries, the stored bytes and replacement still work.
 * Further tests cover the entry size cap, folder depth, and bounded retries driven by FileCalls
 * overrides and StoreEnvironment test hooks.
 */
#include "StoreTestSupport.h"
#include "config/store/CompoundStore.h"
#include "platform/FileCalls.h"
#include "platform/MessageTexts.h"
#include "platform/SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <functional>
#include <map>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace storetest;

namespace {

// A store with two folders and two files: "alpha" (blocks 3-4) and "beta" (block 5).
struct Damaged : ::testing::Test {
    TempDir dir;
    QString path = dir.file("QMX64.CF");
    // Bytes of the undamaged store; every case patches its own copy, so cases never see each
    // other's damage.
    QByteArray good;
    // Read from the built tree rather than assumed, so the read test can find beta's data block
    // whatever the layout.
    qint32 alphaStart = 0, betaStart = 0;

    void SetUp() override
    {
        TKestoCompoundFile s(path, "QMX64", 512, fixedClock());
        s.AddFolder("Events");
        s.AddFile("alpha", randomBytes(700, 5), 700);
        s.AddFile("beta", "beta content", 12);
        alphaStart = s.rootDir().root->findChild("alpha")->dirEntry.startBlock;
        betaStart = s.rootDir().root->findChild("beta")->dirEntry.startBlock;
        good = dir.read("QMX64.CF");
    }
    // Offset of the directory record of `name` in the file.
    qsizetype record(const char* name) const
    {
        // Scans block 1 only, as eight 64-byte records whose NUL-terminated name sits at the
        // record start; returns -1 when the name is not among them.
        for (qsizetype off = 512; off < 1024; off += 64)
            if (qstrcmp(good.constData() + off, name) == 0)
                return off;
        return -1;
    }
    // The table is taken to begin at block 2 (offset 1024) with 4 bytes per entry, so block 3's
    // link is at 1036.
    qsizetype fatEntry(qint32 block) const { return 1024 + 4 * block; }
};

} // namespace

TEST_F(Damaged, StructuralDamageIsRefusedOnOpenAndTheFileLeftAsItWas)
{
    // The cases below rely on this: fatEntry(3) and fatEntry(4) are alpha's two links, and
    // pointing 4 back to 3 makes a loop.
    ASSERT_EQ(alphaStart, 3);
    // Record fields patched here: +28 the entry number, +32 the parent's number, +44 the start
    // block, +56 the size and +60 the stored length the chain must match; offset 80 holds the
    // block size.
    struct Case { const char* what; std::function<void(QByteArray&)> damage; const char* message; } cases[] = {
        {"cut inside the data", [](QByteArray& f) { f.truncate(4 * 512); }, "the file is cut short"},
        {"cut mid-block", [](QByteArray& f) { f.truncate(5 * 512 + 100); }, "the file is cut short"},
        {"only two blocks", [](QByteArray& f) { f.truncate(2 * 512); }, "the file is cut short"},
        {"data chain loops", [&](QByteArray& f) { putInt32(f, fatEntry(4), 3); }, "a chain loops back on itself"},
        {"directory chain loops", [&](QByteArray& f) { putInt32(f, fatEntry(1), 1); }, "a chain loops back on itself"},
        {"table chain loops", [&](QByteArray& f) { putInt32(f, fatEntry(2), 2); }, "the allocation table's chain loops back on itself"},
        {"link out of the table", [&](QByteArray& f) { putInt32(f, fatEntry(3), 5000); }, "allocation table entry 3 points outside the table"},
        {"link into a free block", [&](QByteArray& f) { putInt32(f, fatEntry(3), 100); }, "a chain runs into a free block"},
        {"size longer than chain", [&](QByteArray& f) { putInt32(f, record("beta") + 60, 2000); }, "the blocks of \"beta\" do not match its size"},
        {"size shorter than chain", [&](QByteArray& f) { putInt32(f, record("alpha") + 60, 100); }, "the blocks of \"alpha\" do not match its size"},
        {"start outside the table", [&](QByteArray& f) { putInt32(f, record("beta") + 44, 1000); }, "a chain starts outside the allocation table"},
        {"two chains share a block", [&](QByteArray& f) { putInt32(f, record("beta") + 44, 4); }, "\"beta\" shares a block with another chain"},
        {"table block beyond what it links", [&](QByteArray& f) { putInt32(f, fatEntry(2), 300); f.resize(301 * 512); }, "the allocation table's chain cannot be followed"},
        {"parent missing", [&](QByteArray& f) { putInt32(f, record("beta") + 32, 77); }, "entry \"beta\" names no earlier folder as its parent"},
        {"parent is a file", [&](QByteArray& f) { putInt32(f, record("beta") + 32, int32At(f, record("alpha") + 28)); }, "entry \"beta\" names no earlier folder as its parent"},
        {"duplicate name", [&](QByteArray& f) { std::memcpy(f.data() + record("beta"), "ALPHA", 5); }, "the name \"ALPHA\" appears twice in one folder"},
        {"duplicate number", [&](QByteArray& f) { putInt32(f, record("beta") + 28, 1); }, "two directory records share the number 1"},
        {"no root first", [&](QByteArray& f) { putInt32(f, 512 + 32, 3); }, "the directory does not start with the root folder"},
        {"negative size", [&](QByteArray& f) { putInt32(f, record("beta") + 56, -4); }, "entry \"beta\" has a negative size"},
        {"block size", [](QByteArray& f) { putInt32(f, 80, 1024); }, "block size 1024 is not supported"},
    };
    // Each case starts from the good bytes, so only one fault is present at a time.
    for (const Case& c : cases) {
        QByteArray f = good;
        c.damage(f);
        dir.write("QMX64.CF", f);
        // Built with no path and attached only through Open, so a refused Open must leave it with
        // no file.
        TKestoCompoundFile s("", "", 512);
        try {
            s.Open(path);
            ADD_FAILURE() << c.what << ": opened";
        } catch (const ECompoundFileError& e) {
            EXPECT_EQ(e.message(), QString("Compound file is damaged: ") + c.message) << c.what;
        }
        // Refusing must not rewrite or repair anything on disk.
        EXPECT_EQ(dir.read("QMX64.CF"), f) << c.what;
        EXPECT_FALSE(s.hasFile()) << c.what;
    }
}

TEST_F(Damaged, DamagedContentIsRefusedOnReadAndOtherEntriesStillRead)
{
    // The first case overwrites the start of beta's compressed stream; the second cuts its stored
    // length to 3 bytes, so the stream ends before it is complete. The directory stays consistent,
    // so Open succeeds.
    struct Case { const char* what; std::function<void(QByteArray&)> damage; const char* message; } cases[] = {
        {"bad deflate data", [&](QByteArray& f) { std::memset(f.data() + 512 * betaStart, 0xFF, 12); }, "entry data cannot be inflated"},
        {"compressed size cut", [&](QByteArray& f) { putInt32(f, record("beta") + 60, 3); }, "entry data cannot be inflated"},
    };
    for (const Case& c : cases) {
        QByteArray f = good;
        c.damage(f);
        dir.write("QMX64.CF", f);
        TKestoCompoundFile s("", "", 512);
        s.Open(path);
        QByteArray out;
        try {
            s.OpenFile("beta", out);
            ADD_FAILURE() << c.what << ": read";
        } catch (const ECompoundFileError& e) {
            EXPECT_EQ(e.message(), QString("Compound file is damaged: ") + c.message) << c.what;
        }
        // A failed read must not hand back partial output.
        EXPECT_TRUE(out.isEmpty()) << c.what;
        // What is stored can still be had, and is kept beside the store as it is.
        const QByteArray stored = f.mid(512 * betaStart, int32At(f, record("beta") + 60));
        EXPECT_EQ(s.ReadStoredData("beta"), stored) << c.what;
        // Writes the stored bytes to a file beside the store; it is removed afterwards so the next
        // case finds the folder as it was.
        const KeptEntry kept = store::keepUnreadableRootEntry(&s, "beta");
        ASSERT_EQ(kept.outcome, KeptEntry::Kept) << c.what;
        EXPECT_EQ(dir.read(QFileInfo(kept.file).fileName()), stored) << c.what;
        QFile::remove(kept.file);
        EXPECT_EQ(readAll(s, "alpha").size(), 700) << c.what;
        // Reading and keeping must leave the store's file byte for byte as written.
        EXPECT_EQ(dir.read("QMX64.CF"), f) << c.what;
        // The damaged entry can still be replaced.
        s.ReplaceFile("beta", "mended", 6);
        EXPECT_EQ(readAll(s, "beta"), "mended") << c.what;
    }
}

// An entry whose blocks cannot be read from the store's file (a failing disk,
// a share gone for a moment) is no missing entry: keeping it aside fails as
// the read it is, and no file is left beside the store.
TEST_F(Damaged, AnEntryThatCannotBeReadIsNotKeptAsMissing)
{
    TKestoCompoundFile s("", "", 512);
    // Opened before the override, so only the reads made while keeping fail.
    s.Open(path);
    platform::FileCalls calls;
    // Every read fails with EIO, as from a failing disk.
    calls.pread = [](int, void*, size_t, off_t) -> ssize_t {
        errno = EIO;
        return -1;
    };
    // Keeping must leave the current folder where it was, checked at the end.
    const QString folder = s.GetCurrentDirectory();
    KeptEntry kept;
    {
        // Scoped so the override ends before the final read, which must then succeed with real
        // reads.
        platform::for_tests::FileCallsOverride override(calls);
        kept = store::keepUnreadableRootEntry(&s, "beta");
    }
    EXPECT_EQ(kept.outcome, KeptEntry::Failed);
    // The error is the store-not-opened text built from the path and the system text for EIO, not
    // a damage message.
    EXPECT_EQ(kept.error,
              platform::messageText(platform::own_text::StoreNotOpened, {path, platform::systemErrorText(EIO)}));
    // No *.bad file may be left in the store's folder after the failure.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.bad"}, QDir::Files), QStringList());
    EXPECT_EQ(s.GetCurrentDirectory(), folder);
    EXPECT_EQ(readAll(s, "beta"), "beta content");
}

// The size field is the writer's word only: the content is what the stream
// inflates to, and no size field can make a read go past the cap.
TEST_F(Damaged, ContentIsWhatTheStreamHoldsWithinTheCap)
{
    // 5 is smaller than the 12 bytes beta holds, 2000000000 is far larger, and -1 must be refused
    // as damage at Open.
    for (qint32 size : {5, 2000000000, -1}) {
        QByteArray f = good;
        putInt32(f, record("beta") + 56, size);
        dir.write("QMX64.CF", f);
        TKestoCompoundFile s("", "", 512);
        if (size < 0) {
            EXPECT_THROW(s.Open(path), ECompoundFileError) << "a negative size is damage";
            continue;
        }
        s.Open(path);
        EXPECT_EQ(readAll(s, "beta"), "beta content") << size;
    }

    // An entry that inflates far beyond what its compressed size suggests.
    {
        // Replaces the file with a store whose 3 MiB of zeros compress to only a few blocks, so
        // only inflating reveals the size.
        TKestoCompoundFile w(path, "QMX64", 512);
        w.AddFile("default", QByteArray(3 * 1024 * 1024, '\0'), 3 * 1024 * 1024);
    }
    StoreEnvironment capped;
    // A 1 MiB cap, which appears in the message as 1048576, lies well below the 3 MiB the entry
    // inflates to.
    capped.forTests.maxEntryBytes = 1024 * 1024;
    TKestoCompoundFile s("", "", 512, capped);
    s.Open(path);
    QByteArray out;
    try {
        s.OpenFile("default", out);
        ADD_FAILURE() << "read past the cap";
    } catch (const ECompoundFileError& e) {
        EXPECT_EQ(e.message(), "Compound file is damaged: entry data is larger than 1048576 bytes");
    }
    // Hitting the cap must leave no partial output.
    EXPECT_TRUE(out.isEmpty());
}

TEST(StoreDepth, FoldersNestAtMost64DeepOnWriteAndOnRead)
{
    TempDir dir;
    const QString path = dir.file("QMX64.CF");
    {
        TKestoCompoundFile s(path, "QMX64", 512, fixedClock());
        // Each pass adds "A" in the current folder and steps into it, giving a chain of 64 nested
        // folders.
        for (int i = 0; i < 64; ++i) {
            s.AddFolder("A");
            s.SetCurrentDirectory("A");
        }
        // A 65th level is refused on write.
        EXPECT_THROW(s.AddFolder("A"), ECompoundFileError);
        // Back to the root so that "z" is a direct child of the root.
        s.SetCurrentDirectory("\\");
        s.AddFile("z", "z", 1);
    }
    // Hang "z" below the deepest folder: records are root, 64 folders, then "z".
    QByteArray f = dir.read("QMX64.CF");
    TKestoCompoundFile probe("", "", 512);
    probe.Open(path);
    const TMultiNode* n = probe.rootDir().root.get();
    // Follows the first child while it is a folder, which walks the A chain to its deepest folder.
    while (n->childCount() > 0 && n->child(0)->isFolder())
        n = n->child(0);
    const qint32 deepestId = n->dirEntry.entryId;
    // Find the record of "z" through the directory chain.
    const auto chain = probe.fat().GetExistingChain(1);
    for (size_t i = 0; i < chain.size(); ++i)
        for (int r = 0; r < 8; ++r) {
            const qsizetype off = qsizetype(chain[i]) * 512 + 64 * r;
            if (qstrcmp(f.constData() + off, "z") == 0)
                putInt32(f, off + 32, deepestId);
        }
    dir.write("QMX64.CF", f);
    TKestoCompoundFile s("", "", 512);
    try {
        s.Open(path);
        ADD_FAILURE() << "opened";
    } catch (const ECompoundFileError& e) {
        EXPECT_EQ(e.message(), "Compound file is damaged: folders nest too deeply");
    }
}

// What a folder shows for a moment as it is not is looked at again a
// bounded few times, and what stays so is a file not read, never damage:
// blocks beyond the file's end where the folder may serve its size out of
// date (sshfs after another copy saved), a read that ends before the size
// the file had, and no file at all while another copy's save puts its file
// in place. On a local disk, blocks beyond the end are the damage they are, at once.
TEST_F(Damaged, WhatAFolderShowsForAMomentIsLookedAtAgainAndWhatStaysIsNotRead)
{
    using platform::messageText;
    namespace text = platform::own_text;
    // The full list of waits expected when a fault never goes away.
    const std::vector<int> allPauses(std::begin(store::kLookAgainPausesMs), std::end(store::kLookAgainPausesMs));
    bool readsEndEarly = false;
    platform::FileCalls calls;
    calls.pread = [&](int fd, void* into, size_t n, off_t at) -> ssize_t {
        // While the flag is set, reads past the first block report end of file, like a read that
        // stops before the known size.
        return readsEndEarly && at >= 512 ? 0 : ::pread(fd, into, n, at);
    };
    // Active for the whole test; it alters reads only while readsEndEarly is set.
    platform::for_tests::FileCallsOverride override(calls);
    const QString away = path + ".away";
    struct Fault {
        const char* what;
        std::function<void()> make, mend;
        bool sizesMayBeStale;
        const char* reasonLeft; // what an open that still meets it says; null: damage at once
    };
    const std::vector<Fault> faults = {
        {"blocks beyond the end, in a folder that may serve an old size",
         [&] { dir.write("QMX64.CF", good.left(4 * 512)); }, [&] { dir.write("QMX64.CF", good); }, true,
         "StoreEndsBeforeItsBlocks"},
        {"blocks beyond the end, on a local disk", [&] { dir.write("QMX64.CF", good.left(4 * 512)); },
         [&] { dir.write("QMX64.CF", good); }, false, nullptr},
        {"a read that ends early", [&] { readsEndEarly = true; }, [&] { readsEndEarly = false; }, false,
         "StoreReadEndedEarly"},
        {"no file while a save puts its file in place", [&] { ASSERT_TRUE(QFile::rename(path, away)); },
         [&] { ASSERT_TRUE(QFile::rename(away, path)); }, false, "NoSuchFileOrFolder"},
    };
    const std::map<std::string, int> reasons = {{"StoreEndsBeforeItsBlocks", text::StoreEndsBeforeItsBlocks},
                                                {"StoreReadEndedEarly", text::StoreReadEndedEarly},
                                                {"NoSuchFileOrFolder", text::NoSuchFileOrFolder}};
    for (const Fault& f : faults) {
        // Gone after that many looks again; never (0).
        for (const size_t mendedAfter : {size_t(1), size_t(3), size_t(0)}) {
            const std::string what = std::string(f.what) + ", mended after " + std::to_string(mendedAfter);
            // Rewritten each round because the cut-file faults leave the file shortened.
            dir.write("QMX64.CF", good);
            f.make();
            std::vector<int> pauses;
            StoreEnvironment env;
            env.forTests.sizesMayBeStale = [&](const QString&) { return f.sizesMayBeStale; };
            // Records each wait instead of sleeping, and mends the fault on the wait whose count
            // equals mendedAfter.
            env.forTests.pause = [&](int ms) {
                pauses.push_back(ms);
                if (pauses.size() == mendedAfter)
                    f.mend();
            };
            TKestoCompoundFile s("", "", 512, env);
            if (!f.reasonLeft) {
                // On a local disk a short file is damage at once, raised as EStoreCutShort with no
                // waiting.
                EXPECT_THROW(s.Open(path), EStoreCutShort) << what;
                EXPECT_TRUE(pauses.empty()) << what;
                f.mend();
                continue;
            }
            if (mendedAfter > 0) {
                s.Open(path);
                // Opening succeeds after exactly mendedAfter waits, which must be the first
                // mendedAfter entries of kLookAgainPausesMs.
                EXPECT_EQ(pauses, std::vector<int>(allPauses.begin(), allPauses.begin() + long(mendedAfter))) << what;
                EXPECT_EQ(readAll(s, "alpha").size(), 700) << what;
                continue;
            }
            try {
                s.Open(path);
                ADD_FAILURE() << what << ": opened";
            } catch (const ECompoundFileError& e) {
                // A fault that persists counts as an I/O failure, not as damage.
                EXPECT_EQ(e.outcome().failure(), store::Failure::IoError) << what;
                EXPECT_EQ(e.message(),
                          messageText(text::StoreNotOpened, {path, messageText(reasons.at(f.reasonLeft))}))
                    << what;
            }
            // The wait is bounded: every listed pause is taken once, and no more.
            EXPECT_EQ(pauses, allPauses) << what << ": a bounded wait";
            EXPECT_FALSE(s.hasFile()) << what;
            f.mend();
            // Checked after mending, so a renamed-away file is back in place; the failed open must
            // not have written anything.
            EXPECT_EQ(dir.read("QMX64.CF"), good) << what << ": nothing was written";
        }
    }
}
