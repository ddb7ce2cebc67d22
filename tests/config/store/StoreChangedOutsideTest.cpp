#include "StoreTestSupport.h"
#include "config/store/CompoundStore.h"
#include "platform/MessageTexts.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include <gtest/gtest.h>

using namespace storetest;

namespace {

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
    // Another program writes 16 bytes into "alpha"'s data in place (where the
    // structure's CRC does not look) and sets the time back; gives the file
    // it leaves, `now` being the file before.
    QByteArray patchAlphaInPlace(const QByteArray& now)
    {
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
};

// Makes another program's change land at one moment of the store's next write.
class MomentWriter : public StoreFileWriter {
public:
    bool replaceFile(const QString& path, const QByteArray& bytes, const platform::WriteOptions& options,
                     QString* error) override
    {
        platform::WriteOptions withChange = options;
        withChange.atMoment = [this](platform::WriteMoment m) {
            if (change && m == at)
                std::exchange(change, nullptr)();
        };
        return AtomicStoreFileWriter::instance().replaceFile(path, bytes, withChange, error);
    }
    platform::WriteMoment at{};
    std::function<void()> change;
};

// Whether this file system swaps two names in one step (a save then checks what it took out).
bool swapsNames(const TempDir& dir)
{
    const QByteArray a = QFile::encodeName(dir.file("swap-a")), b = QFile::encodeName(dir.file("swap-b"));
    dir.write("swap-a", "a");
    dir.write("swap-b", "b");
    const bool swapped = ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0;
    ::unlink(a.constData());
    ::unlink(b.constData());
    return swapped;
}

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

            const QString error = store::reopenStore(s);
            if (change.afterReopen.isEmpty()) {
                EXPECT_FALSE(error.isEmpty()) << what;
                EXPECT_EQ(dir.read("QMX64.CF"), left) << what;
                continue;
            }
            ASSERT_TRUE(error.isEmpty()) << what << ": " << error.toStdString();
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

// Another program's change that lands at any moment of one of our saves, or
// after a run of them, is never written over: a save it lands in before the
// replace refuses; one it lands in right after the rename has replaced the
// file it checked, but the change is not taken for ours. Either way the next
// save refuses with the message, the file stays byte for byte the other
// program's, and opening it again takes what it holds.
TEST_F(ChangedOutside, AChangeAtAnyMomentOfASaveIsKept)
{
    struct Kind {
        const char* what;
        // Makes the change on the file as it is (`now`) and gives what it leaves.
        std::function<QByteArray(ChangedOutside&, const QByteArray& now)> make;
    };
    const std::vector<Kind> kinds = {
        {"16 bytes of an entry's data written in place, time set back",
         [](ChangedOutside& t, const QByteArray& now) { return t.patchAlphaInPlace(now); }},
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
        std::optional<platform::WriteMoment> during; // none: after that save, met by the next
        bool saveDone;
    };
    const std::vector<Moment> moments = {
        {"during the flush", 0, platform::WriteMoment::Flushed, false},
        {"between the last check and the swap", 0, platform::WriteMoment::Checked, false},
        {"right after the rename", 0, platform::WriteMoment::Replaced, true},
        {"after the save, met by a later save", 0, std::nullopt, true},
        {"during the flush of the fourth of our saves in a row", 3, platform::WriteMoment::Flushed, false},
        {"after four of our saves in a row", 3, std::nullopt, true},
    };
    const bool swaps = swapsNames(dir);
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
    for (const Moment& moment : moments) {
        // Without a swap of names nothing can see a change that lands after the last check.
        if (moment.during == platform::WriteMoment::Checked && !swaps)
            continue;
        for (const Kind& kind : kinds) {
            const std::string what = std::string(kind.what) + ", " + moment.what;
            dir.write("QMX64.CF", original);
            MomentWriter writer;
            TKestoCompoundFile s("", "", 512, fixedClock(&writer));
            s.Open(path);
            for (int i = 0; i < moment.oursBefore; ++i)
                ASSERT_TRUE(save(s, i % 2 ? "ours, odd" : "ours, even", what)) << what;
            QByteArray left;
            auto change = [&] { left = kind.make(*this, dir.read("QMX64.CF")); };
            if (moment.during) {
                writer.at = *moment.during;
                writer.change = change;
            }
            EXPECT_EQ(save(s, "saved", what), moment.saveDone) << what;
            if (!moment.during)
                change();
            ASSERT_FALSE(left.isEmpty()) << what << ": the change did not land";
            EXPECT_TRUE(s.fileChangedOutside()) << what;
            EXPECT_FALSE(save(s, "a later save", what)) << what;
            EXPECT_EQ(dir.read("QMX64.CF"), left) << what;
            EXPECT_EQ(QDir(dir.path()).entryList({"QMX64.CF.*"}), QStringList()) << what << ": a temporary file left";

            ASSERT_EQ(store::reopenStore(s), QString()) << what;
            EXPECT_TRUE(save(s, "after the reopen", what)) << what;
            EXPECT_FALSE(s.fileChangedOutside()) << what;
        }
    }
}

// Opening a store another system wrote rewrites it (its records numbered
// afresh). A change another program makes to the file between the open's
// last check and the moment the rewrite takes its place is kept: the open
// refuses, and the file stays as the other program left it.
TEST_F(ChangedOutside, AChangeWhileAnOpenRewritesAStoreOfAnotherSystemIsKept)
{
    if (!swapsNames(dir))
        GTEST_SKIP() << "without a swap of names nothing can see a change that lands after the last check";
    QByteArray foreign = dir.read("QMX64.CF");
    putInt32(foreign, 512 + 28, 10); // the root, then its three children
    for (int k = 1; k <= 3; ++k) {
        putInt32(foreign, 512 + 64 * k + 28, 10 * (k + 1));
        putInt32(foreign, 512 + 64 * k + 32, 10);
    }
    dir.write("QMX64.CF", foreign);
    MomentWriter writer;
    writer.at = platform::WriteMoment::Checked;
    QByteArray left;
    writer.change = [&] { left = patchAlphaInPlace(dir.read("QMX64.CF")); };
    TKestoCompoundFile s("", "", 512, fixedClock(&writer));
    EXPECT_THROW(s.Open(path), EStoreChangedOutside);
    ASSERT_FALSE(left.isEmpty()) << "the open did not rewrite the store";
    EXPECT_EQ(dir.read("QMX64.CF"), left);
    EXPECT_EQ(QDir(dir.path()).entryList({"QMX64.CF.*"}), QStringList()) << "a temporary file left";

    // Opened again, it takes what the other program left.
    s.Open(path);
    EXPECT_EQ(s.ReadStoredData("alpha").mid(100, 16), QByteArray(16, 'X'));
}
