#include "StoreTestSupport.h"
#include "support/FileFaults.h"
#include "config/store/CompoundStore.h"
#include "platform/FileStamp.h"
#include "platform/MessageTexts.h"
#include "platform/SystemErrorText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include <gtest/gtest.h>

using namespace storetest;

namespace {

using WriteMoment = platform::WriteOptions::ForTests::Moment;

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

// The other program works in another process: a descriptor of ours on the
// store's file would drop the store's lock when it closes.
void run(const QString& program, const QStringList& args)
{
    ASSERT_EQ(QProcess::execute(program, args), 0) << program.toStdString();
}

// A store of our own ("alpha" over two blocks, "beta", a folder), opened by
// the store under test, and the other stores another program puts in its place.
struct ChangedOutside : ::testing::Test {
    TempDir dir;
    QString path = dir.file("QMX64.CF");
    QString larger = dir.file("larger.CF");
    QString smaller = dir.file("smaller.CF");
    QString sameSize = dir.file("same.CF");

    void SetUp() override
    {
        {
            TKestoCompoundFile s(path, "QMX64", 512, fixedClock());
            s.AddFolder("Events");
            s.AddFile("alpha", randomBytes(700, 5), 700);
            s.AddFile("beta", "beta content", 12);
        }
        {
            TKestoCompoundFile s(larger, "QMX64", 512, fixedClock());
            for (int i = 0; i < 20; ++i)
                s.AddFile(QStringLiteral("other %1").arg(i), randomBytes(3000, quint32(i)), 3000);
        }
        {
            TKestoCompoundFile s(smaller, "QMX64", 512, fixedClock());
            s.AddFile("tiny", "t", 1);
        }
        // The same store with one entry renamed in its directory: the same size, other bytes.
        QByteArray same = dir.read("QMX64.CF");
        const qsizetype at = same.indexOf(QByteArray("beta\0", 5));
        ASSERT_GT(at, 0);
        same.replace(at, 4, "bet2");
        dir.write("same.CF", same);
    }

    // Another program writes 16 bytes into "alpha"'s data in place (which the
    // structure's CRC does not cover) and sets the time back; gives the file it leaves.
    QByteArray writeIntoAlpha()
    {
        const QByteArray now = dir.read("QMX64.CF");
        const qsizetype record = now.indexOf(QByteArray("alpha\0", 6));
        const qsizetype at = qsizetype(int32At(now, record + 44)) * 512 + 100;
        const QByteArray patch(16, 'X');
        dir.write("patch", patch);
        const struct timespec before = modified();
        run("dd", {"if=" + dir.file("patch"), "of=" + path, "bs=1", "seek=" + QString::number(at), "conv=notrunc",
                   "status=none"});
        setModified(before);
        return QByteArray(now).replace(at, 16, patch);
    }
    // Another program renames a copy of `store` in over the store's file.
    void renameIn(const QString& store)
    {
        run("cp", {store, path + ".new"});
        ASSERT_EQ(::rename(nativePath(path + ".new").constData(), nativePath(path).constData()), 0);
    }

    void setModified(const struct timespec& t)
    {
        const struct timespec times[2] = {{0, UTIME_OMIT}, t};
        ASSERT_EQ(::utimensat(AT_FDCWD, nativePath(path).constData(), times, 0), 0);
    }
    struct timespec modified()
    {
        struct stat st {};
        ::stat(nativePath(path).constData(), &st);
        return st.st_mtim;
    }
};

// Makes another program's change land at one moment of the store's next write.
class MomentWriter : public StoreFileWriter {
public:
    platform::Outcome replaceFile(const QString& path, const QByteArray& bytes,
                                  const platform::WriteOptions& options) override
    {
        platform::WriteOptions withChange = options;
        withChange.forTests.atMoment = [this](WriteMoment m) {
            if (change && m == at)
                std::exchange(change, nullptr)();
        };
        return platform::writeFileAtomically(path, bytes, withChange);
    }
    WriteMoment at{};
    std::function<void()> change;
};

struct OutsideChange {
    const char* what;
    std::function<void(ChangedOutside&)> make;
    QStringList afterReopen; // the root's entries once opened again; empty: the reopen is refused
};

} // namespace

// However another program changes the file behind the store's advisory lock,
// the store's next read of a block it did not keep, add or save refuses with
// the message and leaves the other program's file byte for byte; opening the
// file again then takes what it holds. Both before the store's first write
// (it holds only what opening read) and after one (it holds the whole file).
TEST_F(ChangedOutside, EveryReadAndWriteRefusesAFileAnotherProgramChangedAndAReopenTakesIt)
{
    const QStringList ours{"alpha", "beta", "Events"};
    const QStringList others{"other 0", "other 1", "other 10"};
    const std::vector<OutsideChange> changes = {
        {"cut short", [](ChangedOutside& t) { ASSERT_EQ(::truncate(nativePath(t.path).constData(), 4 * 512), 0); }, {}},
        {"grown by 64 KB", [](ChangedOutside& t) {
             ASSERT_EQ(::truncate(nativePath(t.path).constData(), QFileInfo(t.path).size() + 65536), 0);
         }, ours},
        {"rewritten in place larger (cp)", [](ChangedOutside& t) { run("cp", {t.larger, t.path}); }, others},
        {"rewritten in place, same size, time set back (dd conv=notrunc)", [](ChangedOutside& t) {
             const struct timespec before = t.modified();
             run("dd", {"if=" + t.sameSize, "of=" + t.path, "conv=notrunc", "status=none"});
             t.setModified(before);
         }, {"alpha", "bet2", "Events"}},
        {"rewritten in place smaller (cp)", [](ChangedOutside& t) { run("cp", {t.smaller, t.path}); }, {"tiny"}},
        {"replaced by rename", [](ChangedOutside& t) {
             run("cp", {t.larger, t.path + ".new"});
             ASSERT_EQ(::rename(nativePath(t.path + ".new").constData(), nativePath(t.path).constData()), 0);
         }, others},
    };
    const QByteArray original = dir.read("QMX64.CF");
    const QString message = platform::messageText(platform::own_text::StoreChangedOutside, {path});
    for (const OutsideChange& change : changes) {
        for (const bool wroteFirst : {false, true}) {
            const std::string what = std::string(change.what) + (wroteFirst ? ", after a write of ours" : "");
            dir.write("QMX64.CF", original);
            TKestoCompoundFile s("", "", 512, fixedClock());
            s.Open(path);
            if (wroteFirst)
                s.ReplaceFile("beta", "ours", 4);
            change.make(*this);
            const QByteArray left = dir.read("QMX64.CF");
            EXPECT_TRUE(s.fileChangedOutside()) << what;
            for (const auto& [step, run] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
                     {"read", [&] { readAll(s, "alpha"); }},
                     {"add", [&] { s.AddFile("gamma", "new", 3); }},
                     {"save", [&] { s.ReplaceFile("beta", "saved", 5); }},
                 }) {
                // A store that holds the whole file reads from memory: nothing of the other file reaches it.
                if (wroteFirst && std::string(step) == "read") {
                    EXPECT_EQ(readAll(s, "alpha").size(), 700) << what;
                    continue;
                }
                try {
                    run();
                    ADD_FAILURE() << what << ": " << step << " done";
                } catch (const EStoreChangedOutside& e) {
                    EXPECT_EQ(e.message(), message) << what << ": " << step;
                } catch (const ECompoundFileError& e) {
                    ADD_FAILURE() << what << ": " << step << ": " << e.message().toStdString();
                }
                EXPECT_EQ(dir.read("QMX64.CF"), left) << what << ": " << step;
            }

            const store::StoreOutcome reopened = store::reopenStore(s);
            const QString error = reopened.reason();
            if (change.afterReopen.isEmpty()) {
                EXPECT_FALSE(reopened.isDone()) << what;
                EXPECT_EQ(dir.read("QMX64.CF"), left) << what;
                continue;
            }
            ASSERT_TRUE(reopened.isDone()) << what << ": " << error.toStdString();
            EXPECT_FALSE(s.fileChangedOutside()) << what;
            EXPECT_EQ(childNames(s).mid(0, change.afterReopen.size()), change.afterReopen) << what;
            s.AddFile("gamma", "new", 3);
            TKestoCompoundFile fresh("", "", 512, fixedClock());
            fresh.Open(path);
            EXPECT_EQ(readAll(fresh, "gamma"), "new") << what;
            EXPECT_EQ(childNames(fresh).size(), childNames(s).size()) << what;
        }
    }
}

// A root entry's write over a file another program changed comes back as
// what became of it, never done and never with a text to tell again: the box
// names the entry not written, and the write is refused whether the user left
// the store refusing or the box opened the file again (nothing went into it).
TEST_F(ChangedOutside, AnEntryWriteTheBoxToldOfIsRefusedOrRefusedAsOpenedAgain)
{
    const QByteArray original = dir.read("QMX64.CF");
    for (const bool reopen : {false, true}) {
        dir.write("QMX64.CF", original);
        TKestoCompoundFile s("", "", 512, fixedClock());
        s.Open(path);
        renameIn(larger);
        const QByteArray left = dir.read("QMX64.CF");
        int boxes = 0;
        store::setChangedOutsideHandler([&](TAbCompoundFile& changed, const QString& message) {
            ++boxes;
            // Told as a write refused, not as a read.
            EXPECT_EQ(message, store::entryNotWrittenText(
                                   "beta", platform::messageText(platform::own_text::StoreChangedOutside, {path})));
            return reopen && store::reopenStore(changed).isDone();
        });
        const store::StoreOutcome written = store::replaceRootEntry(&s, "QMX64", "beta", "ours");
        store::setChangedOutsideHandler({});
        EXPECT_EQ(boxes, 1) << reopen;
        EXPECT_EQ(dir.read("QMX64.CF"), left) << reopen;
        EXPECT_TRUE(written.isRefused()) << reopen;
        EXPECT_TRUE(written.reason().isEmpty()) << reopen;
        EXPECT_EQ(written.failure(), reopen ? store::Failure::OpenedAgain : store::Failure::ChangedOutside);
    }
}

// Another program's change that lands at any moment of one of our saves, or
// after a run of them, is never written over: a save it lands in before the
// replace refuses; one it lands in right after the rename has replaced the
// file it checked, but the change is not taken for ours. Either way the next
// save refuses with the message, the file stays byte for byte the other
// program's, and opening it again takes what it holds. So on a file system
// that swaps two names in one step, and on those that cannot (where the
// store's open says so when no call is left that never replaces), and where
// the file's times cannot show a rewrite in place (a coarse clock).
TEST_F(ChangedOutside, AChangeAtAnyMomentOfASaveIsKept)
{
    struct Kind {
        const char* what;
        // Makes the change on the file as it is (`now`) and gives what it leaves.
        std::function<QByteArray(ChangedOutside&, const QByteArray& now)> make;
        bool timesHidden = false; // the file's times show no change
    };
    const std::vector<Kind> kinds = {
        {"\"beta\" renamed in place in the directory, where the file's times show no change",
         [](ChangedOutside& t, const QByteArray& now) {
             const qsizetype at = now.indexOf(QByteArray("beta\0", 5));
             t.dir.write("patch", "bet2");
             run("dd", {"if=" + t.dir.file("patch"), "of=" + t.path, "bs=1", "seek=" + QString::number(at),
                        "conv=notrunc", "status=none"});
             return QByteArray(now).replace(at, 4, "bet2");
         },
         true},
        {"16 bytes of an entry's data written in place, time set back",
         [](ChangedOutside& t, const QByteArray&) { return t.writeIntoAlpha(); }},
        {"another store renamed in",
         [](ChangedOutside& t, const QByteArray&) {
             run("cp", {t.larger, t.path + ".new"});
             run("mv", {t.path + ".new", t.path});
             return t.dir.read("larger.CF");
         }},
        {"one byte appended",
         [](ChangedOutside& t, const QByteArray& now) {
             run("sh", {"-c", "printf x >> \"$0\"", t.path});
             return now + "x";
         }},
    };
    struct Moment {
        const char* what;
        int oursBefore; // our saves in a row before the one the change meets
        std::optional<WriteMoment> during; // none: after that save, met by the next
        bool saveDone;
        bool beforeIt = false; // the change lands before that save, not after
    };
    const std::vector<Moment> moments = {
        {"after the open, met by the first save", 0, std::nullopt, false, true},
        {"during the flush", 0, WriteMoment::Flushed, false},
        {"between the last check and the replace", 0, WriteMoment::Checked, false},
        {"right after the rename", 0, WriteMoment::Replaced, true},
        {"after the save, met by a later save", 0, std::nullopt, true},
        {"during the flush of the fourth of our saves in a row", 3, WriteMoment::Flushed, false},
        {"after four of our saves in a row", 3, std::nullopt, true},
    };
    const QByteArray original = dir.read("QMX64.CF");
    const QString message = platform::messageText(platform::own_text::StoreChangedOutside, {path});
    auto save = [&](TKestoCompoundFile& s, const char* content, const std::string& what) {
        try {
            s.ReplaceFile("beta", content, qint32(std::strlen(content)));
            return true;
        } catch (const EStoreChangedOutside& e) {
            EXPECT_EQ(e.message(), message) << what;
        } catch (const ECompoundFileError& e) {
            ADD_FAILURE() << what << ": " << e.message().toStdString();
        }
        return false;
    };
    for (const FileSystemKind& fs : fileSystemKinds()) {
        for (const Moment& moment : moments) {
            for (const Kind& kind : kinds) {
                const std::string what = std::string(kind.what) + ", " + moment.what + ", " + fs.what;
                platform::for_tests::FileCallsOverride calls(fs.calls);
                std::optional<platform::for_tests::FileTimesHidden> noTimes;
                if (kind.timesHidden)
                    noTimes.emplace();
                dir.write("QMX64.CF", original);
                MomentWriter writer;
                TKestoCompoundFile s("", "", 512, fixedClock(&writer));
                s.Open(path);
                EXPECT_EQ(store::storeNotice(&s).isEmpty(), fs.checked) << what;
                for (int i = 0; i < moment.oursBefore; ++i)
                    ASSERT_TRUE(save(s, i % 2 ? "ours, odd" : "ours, even", what)) << what;
                QByteArray left;
                auto change = [&] { left = kind.make(*this, dir.read("QMX64.CF")); };
                if (moment.during) {
                    writer.at = *moment.during;
                    writer.change = change;
                }
                if (moment.beforeIt)
                    change();
                EXPECT_EQ(save(s, "saved", what), moment.saveDone) << what;
                if (!moment.during && !moment.beforeIt)
                    change();
                ASSERT_FALSE(left.isEmpty()) << what << ": the change did not land";
                EXPECT_TRUE(s.fileChangedOutside()) << what;
                EXPECT_FALSE(save(s, "a later save", what)) << what;
                EXPECT_EQ(dir.read("QMX64.CF"), left) << what;
                EXPECT_EQ(QDir(dir.path()).entryList({"QMX64.CF.*"}), QStringList()) << what << ": a temporary file left";

                ASSERT_TRUE(store::reopenStore(s).isDone()) << what;
                EXPECT_TRUE(save(s, "after the reopen", what)) << what;
                EXPECT_FALSE(s.fileChangedOutside()) << what;
            }
        }
    }
}

namespace {

// Whether a save raised `message` as the store's file changed outside (true) or as another failure.
struct Raised {
    bool done = false;
    bool changedOutside = false;
    QString message;
};
Raised saveBeta(TAbCompoundFile& s, const QByteArray& content)
{
    try {
        s.ReplaceFile("beta", content, qint32(content.size()));
        return {true, false, {}};
    } catch (const EStoreChangedOutside& e) {
        return {false, true, e.message()};
    } catch (const ECompoundFileError& e) {
        return {false, false, e.message()};
    }
}

QByteArray betaOf(const QString& path)
{
    TKestoCompoundFile fresh("", "", 512, fixedClock());
    fresh.Open(path);
    return readAll(fresh, "beta").toLatin1();
}

// The files a save leaves beside the store under its tag ("tmp-" for its
// temporaries, "old-" for an old file moved out of the store's place).
QStringList leftBeside(const TempDir& dir, const char* tag)
{
    return QDir(dir.path()).entryList({QStringLiteral("QMX64.CF.") + QLatin1String(tag) + QLatin1Char('*')},
                                      QDir::Files | QDir::Hidden);
}

} // namespace

// A save whose refusal cannot be undone whole tells where each file is: the
// file that came out of the store's place (another program's, or the store's
// own as it was before the save) is kept under a name of its own, which no
// later save removes, moved there or, where it cannot be moved, copied there;
// so is a second file another program put in the store's place meanwhile.
// Nothing is told as written that is not.
TEST_F(ChangedOutside, AReplaceNotUndoneWholeTellsWhereEachFileIs)
{
    using platform::messageText;
    namespace text = platform::own_text;
    const QString kept = path + ".kept";
    const QString ioError = messageText(text::InputOutputError);
    const QByteArray original = dir.read("QMX64.CF");
    const QByteArray native = nativePath(path);
    const auto noFlags = fileSystemKinds()[1].calls.renameat2;
    enum class AtCheck {
        Nothing,
        AnotherRenamedIn, // another store renamed in between the check and the replace
        WrittenInPlace,   // 16 bytes of the store's file written in place, which only its read whole shows
    };
    struct Case {
        const char* what;
        platform::FileCalls calls;
        AtCheck atCheck;
        bool changedOutside;
        QString message;
        QByteArray atPath; // "ours": this save; empty: no file
        QByteArray keptBytes;
        QByteArray leftAsTemporary = {}; // what the one temporary file left holds; empty: none is left
    };
    int exchanges = 0;
    platform::FileCalls swapBackFails;
    swapBackFails.renameat2 = [&exchanges](const char* from, const char* to, unsigned flags) {
        if (flags == RENAME_EXCHANGE && ++exchanges == 2) {
            errno = EIO;
            return -1;
        }
        return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
    };
    platform::FileCalls swapBackAndMoveAsideFail;
    swapBackAndMoveAsideFail.renameat2 = [&](const char* from, const char* to, unsigned flags) {
        if (QByteArray(to).endsWith(".kept")) {
            errno = EIO;
            return -1;
        }
        return swapBackFails.renameat2(from, to, flags);
    };
    // A put-back that fails fails every way in: a refused link(2) is a
    // folder without links, where a plain rename after a look follows.
    const auto noRenameIn = [&native](const char* from, const char* to) {
        if (native == to) {
            errno = EIO;
            return -1;
        }
        return ::rename(from, to);
    };
    platform::FileCalls putBackFails;
    putBackFails.renameat2 = noFlags;
    putBackFails.link = [&native](const char* from, const char* to) {
        if (native == to) {
            errno = EIO;
            return -1;
        }
        return ::link(from, to);
    };
    putBackFails.rename = noRenameIn;
    platform::FileCalls anotherLands;
    anotherLands.renameat2 = noFlags;
    anotherLands.link = [this, &native](const char* from, const char* to) {
        if (native == to)
            renameIn(smaller);
        return ::link(from, to);
    };
    // Another program's file lands right after ours is in; the one that then comes out fails to go back.
    int linksIn = 0;
    platform::FileCalls anotherLandsOverOurs;
    anotherLandsOverOurs.renameat2 = noFlags;
    anotherLandsOverOurs.link = [&](const char* from, const char* to) {
        if (native != to)
            return ::link(from, to);
        if (++linksIn == 2) {
            errno = EIO;
            return -1;
        }
        const int linked = ::link(from, to);
        renameIn(smaller);
        return linked;
    };
    anotherLandsOverOurs.rename = noRenameIn;
    const std::vector<Case> cases = {
        {"the swap back fails", swapBackFails, AtCheck::AnotherRenamedIn, true,
         messageText(text::StoreChangedDuringSave, {path}) + " "
             + messageText(text::StoreSwapBackFailed, {ioError, path, kept}),
         "ours", dir.read("larger.CF")},
        {"the swap back fails, and so does the move of what came out to a name of its own", swapBackAndMoveAsideFail,
         AtCheck::AnotherRenamedIn, true,
         messageText(text::StoreChangedDuringSave, {path}) + " "
             + messageText(text::StoreSwapBackFailed, {ioError, path, kept}),
         "ours", dir.read("larger.CF"), dir.read("larger.CF")},
        {"without renameat2 flags, putting back what came out fails", putBackFails, AtCheck::AnotherRenamedIn, false,
         messageText(text::StoreChangedOutside, {path}) + " " + messageText(text::StoreFileNotPutBack, {ioError, kept}),
         {}, dir.read("larger.CF")},
        {"without renameat2 flags, another program's file lands while the store's is out", anotherLands,
         AtCheck::Nothing, true,
         messageText(text::StoreChangedOutside, {path}) + " " + messageText(text::StoreFileKeptAs, {kept}),
         dir.read("smaller.CF"), original},
        {"without renameat2 flags, a file written in place is taken out, another program's lands over ours, and "
         "that one cannot go back",
         anotherLandsOverOurs, AtCheck::WrittenInPlace, false,
         messageText(text::StoreChangedOutside, {path}) + " "
             + messageText(text::StoreFileNotPutBack, {ioError, kept + "-2"}) + " "
             + messageText(text::StoreFileKeptAs, {kept}),
         {}, dir.read("smaller.CF")},
    };
    for (const Case& c : cases) {
        dir.write("QMX64.CF", original);
        for (const QString& name : leftBeside(dir, "tmp-") + QStringList{"QMX64.CF.kept", "QMX64.CF.kept-2"})
            QFile::remove(dir.file(name));
        exchanges = 0;
        linksIn = 0;
        MomentWriter writer;
        TKestoCompoundFile s("", "", 512, fixedClock(&writer));
        s.Open(path);
        QByteArray writtenInPlace;
        writer.at = WriteMoment::Checked;
        if (c.atCheck == AtCheck::AnotherRenamedIn)
            writer.change = [this] { renameIn(larger); };
        if (c.atCheck == AtCheck::WrittenInPlace)
            writer.change = [&] { writtenInPlace = writeIntoAlpha(); };
        Raised raised;
        {
            platform::for_tests::FileCallsOverride calls(c.calls);
            raised = saveBeta(s, "saved");
        }
        EXPECT_FALSE(raised.done) << c.what;
        EXPECT_EQ(raised.changedOutside, c.changedOutside) << c.what;
        EXPECT_EQ(raised.message, c.message) << c.what;
        EXPECT_EQ(dir.read("QMX64.CF.kept"), c.keptBytes) << c.what;
        // The store's file as the other program left it, kept too.
        EXPECT_EQ(dir.read("QMX64.CF.kept-2"), writtenInPlace) << c.what;
        QList<QByteArray> temporaries;
        for (const QString& temporary : leftBeside(dir, "tmp-"))
            temporaries << dir.read(temporary);
        EXPECT_EQ(temporaries, c.leftAsTemporary.isEmpty() ? QList<QByteArray>() : QList{c.leftAsTemporary})
            << c.what;
        EXPECT_EQ(leftBeside(dir, "old-"), QStringList()) << c.what;
        if (c.atPath.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(path)) << c.what;
            continue;
        }
        if (c.atPath == "ours")
            EXPECT_EQ(betaOf(path), "saved") << c.what;
        else
            EXPECT_EQ(dir.read("QMX64.CF"), c.atPath) << c.what;
        // The store goes on with what is there; the kept file stays.
        ASSERT_TRUE(store::reopenStore(s).isDone()) << c.what;
        EXPECT_TRUE(saveBeta(s, "after").done) << c.what;
        EXPECT_EQ(dir.read("QMX64.CF.kept"), c.keptBytes) << c.what;
    }
}

// A read that fails while a save checks the file, or reads it back once it is
// in place, and a look at the file by its name that fails (a failing disk, a
// stale or dropped share) are told as the error they are, never as another
// program's change, and nothing is written over. Once the file reads again
// the store goes on with its file, which is its own, or refuses a change that
// really came. A name that leads to no file is a change.
TEST_F(ChangedOutside, AReadErrorIsToldAsOneAndTheStoreGoesOn)
{
    bool failing = false;
    struct Case {
        const char* what;
        std::optional<WriteMoment> from; // none: before the save
        bool saveDone;
        bool alsoAtTheNextSave;
        bool changedRightAfter; // another program's change right after the replace too
        int lookError = 0;      // not 0: the look at the file by its name fails so, not the read
    };
    const std::vector<Case> cases = {
        {"at the check before the save", std::nullopt, false, false, false},
        {"at the check right before the replace", WriteMoment::Flushed, false, false, false},
        {"at the check of what the replace took out", WriteMoment::Checked, false, false, false},
        {"at the read-back", WriteMoment::Replaced, true, false, false},
        {"at the read-back and the next save", WriteMoment::Replaced, true, true, false},
        {"at the read-back, another program's change right after", WriteMoment::Replaced, true, false, true},
        {"a look that fails at the check before the save", std::nullopt, false, false, false, EIO},
        {"a look at a stale share at the check right before the replace", WriteMoment::Flushed, false, false, false,
         ESTALE},
        {"a look at a dropped share at the check of what the replace took out", WriteMoment::Checked, false, false,
         false, ENOTCONN},
        {"a look that fails after the save, at the next save", WriteMoment::Replaced, true, true, false, EIO},
        {"a look that finds no file at the check before the save", std::nullopt, false, false, false, ENOENT},
    };
    const QByteArray original = dir.read("QMX64.CF");
    for (const FileSystemKind& fs : fileSystemKinds()) {
        int lookError = 0;
        platform::FileCalls calls = fs.calls;
        calls.pread = [&](int fd, void* into, size_t n, off_t at) -> ssize_t {
            if (failing && lookError == 0) {
                errno = EIO;
                return -1;
            }
            return ::pread(fd, into, n, at);
        };
        calls.stat = [&](const char* name, struct stat* st) {
            if (failing && lookError != 0) {
                errno = lookError;
                return -1;
            }
            return ::stat(name, st);
        };
        platform::for_tests::FileCallsOverride override(calls);
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + ", " + fs.what;
            dir.write("QMX64.CF", original);
            failing = false;
            lookError = c.lookError;
            MomentWriter writer;
            TKestoCompoundFile s("", "", 512, fixedClock(&writer));
            s.Open(path);
            ASSERT_TRUE(saveBeta(s, "first").done) << what; // the store holds its file whole now
            const QByteArray before = dir.read("QMX64.CF");
            QByteArray changed;
            if (c.from) {
                writer.at = *c.from;
                writer.change = [&] {
                    failing = true;
                    if (c.changedRightAfter)
                        changed = writeIntoAlpha();
                };
            } else {
                failing = true;
            }
            const bool gone = c.lookError == ENOENT;
            const QString message =
                gone ? platform::messageText(platform::own_text::StoreChangedOutside, {path})
                     : platform::messageText(platform::own_text::StoreNotWritten,
                                             {path, platform::systemErrorText(c.lookError ? c.lookError : EIO)});
            const Raised save = saveBeta(s, "saved");
            EXPECT_EQ(save.done, c.saveDone) << what << ": " << save.message.toStdString();
            if (!c.saveDone) {
                EXPECT_EQ(save.changedOutside, gone) << what;
                EXPECT_EQ(save.message, message) << what;
                EXPECT_EQ(dir.read("QMX64.CF"), before) << what;
            }
            if (c.alsoAtTheNextSave) {
                const Raised next = saveBeta(s, "not read");
                EXPECT_FALSE(next.changedOutside) << what;
                EXPECT_EQ(next.message, message) << what;
            }
            failing = false;
            EXPECT_EQ(leftBeside(dir, "tmp-"), QStringList()) << what;
            const Raised after = saveBeta(s, "after");
            if (c.changedRightAfter) {
                EXPECT_TRUE(after.changedOutside) << what;
                EXPECT_EQ(dir.read("QMX64.CF"), changed) << what;
                continue;
            }
            EXPECT_TRUE(after.done) << what << ": " << after.message.toStdString();
            EXPECT_EQ(betaOf(path), "after") << what;
        }
    }
}

// An open again of the store's own file whose look at it fails (a share
// gone for a moment) is told as the open it is, and a later one takes it.
TEST_F(ChangedOutside, AnOpenAgainWhoseLookFailsIsToldAsAnOpen)
{
    TKestoCompoundFile s("", "", 512, fixedClock());
    s.Open(path);
    bool failing = true;
    platform::FileCalls calls;
    calls.stat = [&](const char* name, struct stat* st) {
        if (failing) {
            errno = EIO;
            return -1;
        }
        return ::stat(name, st);
    };
    platform::for_tests::FileCallsOverride override(calls);
    const store::StoreOutcome reopened = store::reopenStore(s);
    EXPECT_EQ(reopened.failure(), store::Failure::IoError);
    EXPECT_EQ(reopened.reason(),
              platform::messageText(platform::own_text::StoreNotOpened, {path, platform::systemErrorText(EIO)}));
    failing = false;
    EXPECT_TRUE(store::reopenStore(s).isDone());
    EXPECT_EQ(readAll(s, "alpha").size(), 700);
}

// Two copies of the program save into one store by two paths whose locks do
// not reach each other (a second mount of the folder: here a link to the
// folder, and calls that take every lock without holding it), each opening
// the store again whenever a save is refused. However their saves meet, none
// told done is written over, nor is the store's file ever left away: every
// entry either added is in it at the end, and no temporary file is left.
TEST_F(ChangedOutside, TwoCopiesWhoseLocksDoNotMeetLoseNoSave)
{
    constexpr int Adds = 80;
    const QString linked = dir.file("linked");
    ASSERT_TRUE(QFile::link(dir.path(), linked));
    const QString paths[2] = {path, linked + "/QMX64.CF"};
    const QByteArray original = dir.read("QMX64.CF");
    const std::vector<FileSystemKind> kinds = fileSystemKinds();
    for (size_t k = 0; k < 2; ++k) {
        const FileSystemKind& fs = kinds[k];
        dir.write("QMX64.CF", original);
        pid_t children[2];
        for (int copy = 0; copy < 2; ++copy) {
            children[copy] = fork();
            if (children[copy] != 0)
                continue;
            platform::FileCalls calls = hiddenLocks();
            calls.renameat2 = fs.calls.renameat2;
            platform::for_tests::FileCallsOverride override(calls);
            TKestoCompoundFile s("", "", 512, fixedClock());
            auto reopen = [&] {
                // Opening can meet the other copy's save with its file moved out for a moment.
                QElapsedTimer waited;
                waited.start();
                while (!store::reopenStore(s).isDone())
                    if (waited.elapsed() > 20000)
                        return false;
                return true;
            };
            s.Open(paths[copy]);
            QFile done(dir.file(QStringLiteral("done-%1").arg(copy)));
            if (!done.open(QIODevice::WriteOnly))
                _exit(2);
            for (int i = 0; i < Adds; ++i) {
                const QString name = QStringLiteral("copy%1-%2").arg(copy).arg(i);
                bool added = false;
                for (int tries = 0; !added && tries < 1000; ++tries) {
                    try {
                        s.AddFile(name, "x", 1);
                        added = true;
                    } catch (const ECompoundFileError&) {
                        if (!reopen())
                            _exit(3);
                    }
                }
                if (!added)
                    _exit(4);
                done.write(name.toLatin1() + "\n");
                done.flush();
            }
            _exit(0);
        }
        QStringList told;
        for (int copy = 0; copy < 2; ++copy) {
            int status = 0;
            waitpid(children[copy], &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << fs.what << ": copy " << copy << " status " << status;
            told += QString::fromLatin1(dir.read(QStringLiteral("done-%1").arg(copy))).split('\n', Qt::SkipEmptyParts);
        }
        EXPECT_EQ(told.size(), 2 * Adds) << fs.what;
        ASSERT_TRUE(QFileInfo::exists(path)) << fs.what;
        TKestoCompoundFile fresh("", "", 512, fixedClock());
        fresh.Open(path);
        QStringList lost;
        for (const QString& name : told)
            if (!childNames(fresh).contains(name))
                lost << name;
        EXPECT_EQ(lost, QStringList()) << fs.what << ": saves told done and written over";
        EXPECT_EQ(leftBeside(dir, "tmp-"), QStringList()) << fs.what;
    }
}

// Where no file is, a new store is made; where another program put one
// meanwhile (another copy's, or one a save put back), that one is opened, not
// replaced by an empty store.
TEST_F(ChangedOutside, ANewStoreIsMadeOnlyWhereNoFileIs)
{
    TempDir empty;
    const QString fresh = empty.file("QMX64.CF");
    MomentWriter writer;
    writer.at = WriteMoment::Flushed;
    writer.change = [&] { ASSERT_TRUE(QFile::copy(larger, fresh)); };
    EXPECT_EQ(store::openCompoundStore(empty.path(), store::defaultStoreFolders(), fixedClock(&writer)).reason(), "");
    EXPECT_EQ(empty.read("QMX64.CF"), dir.read("larger.CF"));
    ASSERT_TRUE(CompoundStore);
    EXPECT_EQ(childNames(*CompoundStore).mid(0, 2), QStringList({"other 0", "other 1"}));
}

namespace {

// A copy of the program that saves "beta" into the store at `path` in a child
// process, on a file system that cannot swap names (`calls`), and stops right
// where the save would put its own file in the store's place, the old one
// moved out: there it is killed (kill -9), or waits until it is resumed. It
// ends 0 when the save was done, 7 when it was refused as the file changed
// by another program (and nothing said to be kept), else 6.
class StoppedSave {
public:
    StoppedSave(const QString& path, const platform::FileCalls& calls, bool killed)
    {
        int stopped[2], go[2];
        if (pipe(stopped) != 0 || pipe(go) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            ::close(stopped[0]);
            ::close(go[1]);
            const QByteArray target = nativePath(path);
            bool once = true;
            auto stop = [&](const char* to) {
                if (!once || target != to)
                    return;
                once = false;
                if (killed)
                    ::kill(::getpid(), SIGKILL);
                char c = 's';
                if (::write(stopped[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1)
                    _exit(5);
            };
            platform::FileCalls stopping = calls;
            stopping.renameat2 = [&](const char* from, const char* to, unsigned flags) {
                if (flags != RENAME_EXCHANGE)
                    stop(to);
                return calls.renameat2(from, to, flags);
            };
            stopping.link = [&](const char* from, const char* to) {
                stop(to);
                return calls.link ? calls.link(from, to) : ::link(from, to);
            };
            platform::for_tests::FileCallsOverride override(stopping);
            try {
                TKestoCompoundFile s("", "", 512, fixedClock());
                s.Open(path);
                s.ReplaceFile("beta", "saved", 5);
            } catch (const EStoreChangedOutside& e) {
                _exit(e.message() == platform::messageText(platform::own_text::StoreChangedOutside, {path}) ? 7 : 6);
            } catch (const ECompoundFileError&) {
                _exit(6);
            }
            _exit(0);
        }
        ::close(stopped[1]);
        ::close(go[0]);
        stopped_ = stopped[0];
        go_ = go[1];
        char c = 0;
        reached_ = ::read(stopped_, &c, 1) == 1;
    }
    ~StoppedSave()
    {
        ::close(go_);
        ::close(stopped_);
        if (pid_ > 0 && !waited_)
            finish();
    }

    // Whether it stopped there alive; its status once it ended (and, alive, was let go on).
    bool reached() const { return reached_; }
    int finish()
    {
        char c = 'g';
        if (reached_)
            (void)!::write(go_, &c, 1);
        ::waitpid(pid_, &status_, 0);
        waited_ = true;
        return status_;
    }

private:
    pid_t pid_ = -1;
    int stopped_ = -1;
    int go_ = -1;
    bool reached_ = false;
    bool waited_ = false;
    int status_ = 0;
};

} // namespace

// A save killed with the store's file moved out of its place (no file has its
// name then, where names cannot be swapped) loses nothing: the next start
// puts the file back by a call that never replaces and opens it, and says so
// once; it makes no empty store in its stead, nor writes over one that
// another copy made meanwhile. Of several files left so, the newest whole one
// goes back and the others stay. One that a save still running holds is not
// taken: the start says the store is in use, and that save goes on; where its
// lock cannot be seen (another mount), the start takes it back all the same,
// and that save is refused as the file changed, losing nothing.
TEST_F(ChangedOutside, ASaveKilledWithTheFileMovedOutLosesNothingAtTheNextStart)
{
    using platform::messageText;
    namespace text = platform::own_text;
    platform::FileCalls noExchange;
    noExchange.renameat2 = [](const char* from, const char* to, unsigned flags) {
        if (flags == RENAME_EXCHANGE) {
            errno = EINVAL;
            return -1;
        }
        return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
    };
    const std::vector<FileSystemKind> kinds = {{"with a rename that never replaces", noExchange, true},
                                               fileSystemKinds()[1]};
    const QByteArray original = dir.read("QMX64.CF");
    const QByteArray another = dir.read("larger.CF");
    enum class Then { Start, AnotherStoreFirst, AnotherStoreAtThePutBack, AnotherStoreDuringTheWait, MoreLeftFirst };
    struct Case {
        const char* what;
        bool killed;
        bool locksHidden;
        Then then;
        QByteArray atPath; // after the start; empty: no file there
        bool putBack;      // the start told of it, and the file moved out is gone
    };
    const std::vector<Case> cases = {
        {"killed, then a start", true, false, Then::Start, original, true},
        {"killed, another copy's store made before the start", true, false, Then::AnotherStoreFirst, another, false},
        {"killed, another copy's store made right before the put-back", true, false, Then::AnotherStoreAtThePutBack,
         another, false},
        {"killed, an older store and an empty file left by earlier saves", true, false, Then::MoreLeftFirst, original,
         true},
        {"killed, a store in place a moment after the start looked", true, false, Then::AnotherStoreDuringTheWait,
         another, false},
        {"still running at the start", false, false, Then::Start, {}, false},
        {"still running at the start, its lock not seen", false, true, Then::Start, original, true},
    };
    for (const FileSystemKind& fs : kinds) {
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + ", " + fs.what;
            TempDir folder;
            const QString store = folder.file("QMX64.CF");
            folder.write("QMX64.CF", original);
            platform::FileCalls fsCalls = fs.calls;
            if (c.locksHidden) {
                fsCalls.lockWhole = hiddenLocks().lockWhole;
                fsCalls.flock = hiddenLocks().flock;
            }
            StoppedSave save(store, fsCalls, c.killed);
            if (c.killed) {
                const int status = save.finish();
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << what << ": status " << status;
            } else {
                ASSERT_TRUE(save.reached()) << what;
            }
            ASSERT_FALSE(QFileInfo::exists(store)) << what;
            ASSERT_EQ(leftBeside(folder, "old-").size(), 1) << what;
            const QString outName = leftBeside(folder, "old-").first();
            const QString out = folder.file(outName);
            ASSERT_EQ(folder.read(outName), original) << what;

            const QStringList others = {"QMX64.CF.old-Older1", "QMX64.CF.old-Empty1"};
            if (c.then == Then::AnotherStoreFirst)
                folder.write("QMX64.CF", another);
            if (c.then == Then::MoreLeftFirst) {
                folder.write(others[0], dir.read("smaller.CF"));
                folder.write(others[1], {}); // made newer than the others: a save killed before its move
                const struct timespec older[2] = {{0, UTIME_OMIT}, {1, 0}};
                const struct timespec newer[2] = {{0, UTIME_OMIT}, {time(nullptr) + 3600, 0}};
                ASSERT_EQ(::utimensat(AT_FDCWD, nativePath(folder.file(others[0])).constData(), older, 0), 0);
                ASSERT_EQ(::utimensat(AT_FDCWD, nativePath(folder.file(others[1])).constData(), newer, 0), 0);
            }
            platform::FileCalls startCalls = fsCalls;
            bool landed = false;
            auto land = [&](const char* to) {
                if (!landed && nativePath(store) == to)
                    folder.write("QMX64.CF", another);
                landed = true;
            };
            if (c.then == Then::AnotherStoreAtThePutBack) {
                startCalls.renameat2 = [&, base = fs.calls.renameat2](const char* from, const char* to, unsigned flags) {
                    land(to);
                    return base(from, to, flags);
                };
                startCalls.link = [&](const char* from, const char* to) {
                    land(to);
                    return ::link(from, to);
                };
            }
            // The start waits a moment for a store another copy's save puts in place.
            StoreEnvironment start = fixedClock();
            int pauses = 0;
            start.forTests.pause = [&](int) {
                if (++pauses == 2 && c.then == Then::AnotherStoreDuringTheWait)
                    folder.write("QMX64.CF", another);
            };
            QString notice;
            store::StoreOutcome opened = store::StoreOutcome::done();
            {
                platform::for_tests::FileCallsOverride calls(startCalls);
                opened = store::openCompoundStore(folder.path(), store::defaultStoreFolders(), start, &notice);
            }
            EXPECT_EQ(pauses, c.then == Then::AnotherStoreDuringTheWait ? 2 : c.then == Then::AnotherStoreFirst ? 0 : 5)
                << what;
            const QString error = opened.reason();
            ASSERT_TRUE(CompoundStore) << what;
            if (c.atPath.isEmpty()) {
                EXPECT_EQ(error, messageText(text::StoreNotOpened, {store, messageText(text::FileInUse)})) << what;
                EXPECT_EQ(opened.failure(), store::Failure::InUse) << what;
                EXPECT_FALSE(QFileInfo::exists(store)) << what << ": a store made in its stead";
                EXPECT_EQ(folder.read(outName), original) << what;
                // The save goes on and is done.
                const int status = save.finish();
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what << ": status " << status;
                EXPECT_EQ(betaOf(store), "saved") << what;
                continue;
            }
            ASSERT_EQ(error, QString()) << what;
            EXPECT_EQ(folder.read("QMX64.CF"), c.atPath) << what;
            EXPECT_EQ(notice, c.putBack ? messageText(text::StorePutBack, {store, out}) : QString()) << what;
            EXPECT_EQ(QFileInfo::exists(out), !c.putBack) << what;
            if (!c.putBack) {
                EXPECT_EQ(folder.read(outName), original) << what << ": the file moved out is kept";
            }
            if (c.then == Then::MoreLeftFirst) {
                EXPECT_EQ(folder.read(others[0]), dir.read("smaller.CF")) << what;
                EXPECT_TRUE(QFileInfo::exists(folder.file(others[1]))) << what;
            }
            if (!c.killed) {
                const int status = save.finish();
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << what << ": status " << status;
                EXPECT_EQ(folder.read("QMX64.CF"), original) << what;
            }
            EXPECT_TRUE(saveBeta(*CompoundStore, "after").done) << what;
        }
    }
}

// Opening a store another system wrote rewrites it (its records numbered
// afresh). A change another program makes to the file between the open's
// last check and the moment the rewrite takes its place is kept: the open
// refuses, and the file stays as the other program left it.
TEST_F(ChangedOutside, AChangeWhileAnOpenRewritesAStoreOfAnotherSystemIsKept)
{
    QByteArray foreign = dir.read("QMX64.CF");
    putInt32(foreign, 512 + 28, 10); // the root, then its three children
    for (int k = 1; k <= 3; ++k) {
        putInt32(foreign, 512 + 64 * k + 28, 10 * (k + 1));
        putInt32(foreign, 512 + 64 * k + 32, 10);
    }
    for (const FileSystemKind& fs : fileSystemKinds()) {
        // Without a call that never replaces, nothing can see a change that lands after the last check.
        if (!fs.checked)
            continue;
        platform::for_tests::FileCallsOverride calls(fs.calls);
        dir.write("QMX64.CF", foreign);
        MomentWriter writer;
        writer.at = WriteMoment::Checked;
        QByteArray left;
        writer.change = [&] { left = writeIntoAlpha(); };
        TKestoCompoundFile s("", "", 512, fixedClock(&writer));
        EXPECT_THROW(s.Open(path), EStoreChangedOutside) << fs.what;
        ASSERT_FALSE(left.isEmpty()) << fs.what << ": the open did not rewrite the store";
        EXPECT_EQ(dir.read("QMX64.CF"), left) << fs.what;
        EXPECT_EQ(QDir(dir.path()).entryList({"QMX64.CF.*"}), QStringList()) << fs.what << ": a file left beside";

        // Opened again, it takes what the other program left.
        s.Open(path);
        EXPECT_EQ(s.ReadStoredData("alpha").mid(100, 16), QByteArray(16, 'X')) << fs.what;
    }
}

// On a FUSE folder a name removed while this process holds its file open
// stays as ".fuse_hidden…", or (hard_remove) leaves the descriptor without
// a file. The store's own saves never leave such a file to be hidden: the
// file held open is the one at the store's name, so every save of one copy
// alone is done, none is told read-only or changed, and nothing is hidden.
TEST_F(ChangedOutside, SavesOnAFolderThatHidesOpenFilesLeaveNoneHiddenAndGoOn)
{
    for (const bool hardRemove : {false, true}) {
        const std::string what = hardRemove ? "hard_remove" : "hidden";
        platform::for_tests::FileCallsOverride calls(fuseHidingOpenFiles(hardRemove));
        TKestoCompoundFile s("", "", 512, fixedClock());
        s.Open(path);
        for (int i = 0; i < 4; ++i) {
            const Raised saved = saveBeta(s, "save " + QByteArray::number(i));
            EXPECT_TRUE(saved.done) << what << " " << i << ": " << saved.message.toStdString();
        }
        EXPECT_FALSE(s.fileChangedOutside()) << what;
        EXPECT_EQ(QDir(dir.path()).entryList({".fuse_hidden*"}, QDir::Files | QDir::Hidden), QStringList()) << what;
        ASSERT_TRUE(store::reopenStore(s).isDone()) << what;
        EXPECT_TRUE(saveBeta(s, "after the reopen").done) << what;
        EXPECT_EQ(betaOf(path), "after the reopen") << what;
        EXPECT_EQ(leftBeside(dir, "tmp-") + leftBeside(dir, "old-"), QStringList()) << what;
    }
}

// A final rename that fails where names cannot be swapped (a failing disk, a
// full one, a quota, a share that moves files across devices) puts the old
// file back in its place and says the save was not written; that put-back,
// our own, is no change by another program: the next save is done. So where
// ours goes in by a second name and where by a plain rename.
TEST_F(ChangedOutside, AFailedFinalRenameIsPutBackAndTheNextSaveIsDone)
{
    const QByteArray original = dir.read("QMX64.CF");
    const QByteArray native = nativePath(path);
    const std::vector<FileSystemKind> kinds = fileSystemKinds();
    for (const int err : {EIO, ENOSPC, EDQUOT, EXDEV}) {
        for (size_t k = 1; k < kinds.size(); ++k) {
            const std::string what = std::string(kinds[k].what) + ", " + std::strerror(err);
            dir.write("QMX64.CF", original);
            TKestoCompoundFile s("", "", 512, fixedClock());
            s.Open(path);
            // Only our temporary file fails to take the store's name.
            const auto ours = [native](const char* from, const char* to) {
                return native == to && QByteArray(from).startsWith(native + ".tmp-");
            };
            platform::FileCalls calls = kinds[k].calls;
            const auto link = calls.link;
            calls.link = [=](const char* from, const char* to) {
                if (ours(from, to)) {
                    errno = err;
                    return -1;
                }
                return link ? link(from, to) : ::link(from, to);
            };
            calls.rename = [=](const char* from, const char* to) {
                if (ours(from, to)) {
                    errno = err;
                    return -1;
                }
                return ::rename(from, to);
            };
            Raised failed;
            {
                platform::for_tests::FileCallsOverride override(calls);
                failed = saveBeta(s, "not written");
            }
            EXPECT_FALSE(failed.done) << what;
            EXPECT_FALSE(failed.changedOutside) << what;
            EXPECT_EQ(failed.message,
                      platform::messageText(platform::own_text::StoreNotWritten, {path, platform::systemErrorText(err)}))
                << what;
            EXPECT_EQ(dir.read("QMX64.CF"), original) << what;
            EXPECT_FALSE(s.fileChangedOutside()) << what;
            const Raised next = saveBeta(s, "saved");
            EXPECT_TRUE(next.done) << what << ": " << next.message.toStdString();
            EXPECT_EQ(betaOf(path), "saved") << what;
            EXPECT_EQ(leftBeside(dir, "tmp-") + leftBeside(dir, "old-"), QStringList()) << what;
        }
    }
}

// A FUSE or network folder moves a file's times by itself (rclone sets them
// anew as the file is opened for writing, read, renamed or closed): where
// only the times moved, and the store's structure (and, once it holds the
// file whole, all of it) is as kept, that is no change, for a read, a save or
// a look. Where only the status-change time moved the store cannot tell a
// write whose time was set back, and refuses until it holds the file whole.
TEST_F(ChangedOutside, TimesThatTheFolderMovesAreNoChange)
{
    qint64 shift = 0;
    const auto moved = [&](int result, struct stat* st) {
        if (result == 0) {
            st->st_mtim.tv_sec += shift;
            st->st_ctim.tv_sec += shift;
        }
        return result;
    };
    platform::FileCalls calls;
    calls.stat = [&](const char* name, struct stat* st) { return moved(::stat(name, st), st); };
    calls.fstat = [&](int fd, struct stat* st) { return moved(::fstat(fd, st), st); };
    platform::for_tests::FileCallsOverride override(calls);
    TKestoCompoundFile s("", "", 512, fixedClock());
    s.Open(path);
    shift = 7;
    EXPECT_EQ(readAll(s, "alpha").size(), 700) << "a read after the open";
    shift = 9;
    EXPECT_FALSE(s.fileChangedOutside());
    EXPECT_TRUE(saveBeta(s, "first").done) << "the first save";
    for (const qint64 again : {20, 31}) {
        shift = again;
        EXPECT_FALSE(s.fileChangedOutside()) << again;
        const Raised saved = saveBeta(s, "saved " + QByteArray::number(again));
        EXPECT_TRUE(saved.done) << again << ": " << saved.message.toStdString();
    }
    EXPECT_EQ(betaOf(path), "saved 31");

    // Held whole, a write in place whose times moved is read for what it is.
    shift = 0;
    writeIntoAlpha();
    shift = 40;
    EXPECT_TRUE(s.fileChangedOutside());
    EXPECT_FALSE(saveBeta(s, "over it").done);
}
