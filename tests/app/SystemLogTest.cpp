/*
 * Drives app::SystemLog against real files in a temporary folder, with a fixed clock and a UK
 * locale, so every stamp it writes reads "05/03/2024 14:07:09 - ". Each file is a raw deflate
 * stream of CRLF-ended lines, newest first. The tests build such files with deflateRawForTest and
 * read them back through logLinesForTest, and they watch the log's signals with QSignalSpy. The
 * cases cover appends, damaged or oversized files that are set aside, the soft and hard limits,
 * entries asked for while a change is running, export, clear, failed writes, and the capped
 * inflate the log reads with.
 */
#include "app/SystemLog.h"
#include "platform/RawDeflate.h"
#include "support/FileFaults.h"
#include "support/TempDir.h"
#include "LogFileReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Tests may run as root, who can write anything: look at the mode bits.
bool hasWriteBits(const QString& path)
{
    // If stat fails, the path counts as writable, so a missing file fails the EXPECT_FALSE checks
    // rather than passing them. Any one of the user, group or other write bits counts.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return true;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

class SystemLogTest : public ::testing::Test {
protected:
    // Members are built in declaration order. So dir exists before path is taken from it, and path
    // exists before log is opened on it. The clock lambda reads now on every call, so a test moves
    // time just by changing now.
    SystemLogTest()
        : path(dir.file("QMXSYSTEM.LOG"))
        , log(path)
    {
        log.setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
        log.setClock([this] { return now; });
    }

    QStringList fileLines() const { return logLinesForTest(dir.read("QMXSYSTEM.LOG")); }
    // This is the prefix every entry gets at the fixture's time, "05/03/2024 14:07:09 - ", which
    // is 22 characters.
    QString stamp() const { return now.toString("dd/MM/yyyy HH:mm:ss") + " - "; }
    QStringList keptAsideFiles() const
    {
        // Lists anything named like a set-aside copy, QMXSYSTEM.LOG.<something>.bad, whether it is
        // a file or a folder.
        return QDir(dir.path()).entryList({"QMXSYSTEM.LOG.*.bad"}, QDir::Files | QDir::Dirs);
    }

    TempDir dir;
    QString path;
    QDateTime now{QDate(2024, 3, 5), QTime(14, 7, 9)};
    app::SystemLog log;
};

TEST_F(SystemLogTest, AppendsNewestFirstAndLeavesTheFileReadOnly)
{
    log.append("[JONES] Logged In");
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(fileLines(), QStringList{"05/03/2024 14:07:09 - [JONES] Logged In"});
    EXPECT_FALSE(hasWriteBits(path));

    // Sixty-one seconds on, the stamp reads 14:08:10, so the two lines differ and their order
    // shows which one is newest.
    now = now.addSecs(61);
    log.append("[JONES] Logged Out");
    const QStringList lines = fileLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "05/03/2024 14:08:10 - [JONES] Logged Out");
    EXPECT_EQ(lines[1], "05/03/2024 14:07:09 - [JONES] Logged In");
    EXPECT_FALSE(hasWriteBits(path));
    // Each line carries a CRLF in the text, hence the 4. Lines of 40 and 39 characters give 83.
    EXPECT_EQ(log.lastLogLength(), lines[0].size() + lines[1].size() + 4);
    EXPECT_EQ(log.load(), lines);
}

TEST_F(SystemLogTest, MissingLogIsCreatedEmptyOnLoad)
{
    // Loading a missing log creates an empty file instead of failing, and the next append starts
    // from that file.
    EXPECT_TRUE(log.load().isEmpty());
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    log.append("first");
    EXPECT_EQ(fileLines().size(), 1);
}

TEST_F(SystemLogTest, LineBreakInAnEntryCannotSplitTheLine)
{
    // A CR LF pair becomes two spaces and a lone LF becomes one space, so neither can start a line
    // of its own.
    log.append("Configuration File (/tmp/a\r\nforged line.C64R) Saved");
    log.append("Evil\nline");
    EXPECT_EQ(fileLines(),
              (QStringList{stamp() + "Evil line", stamp() + "Configuration File (/tmp/a  forged line.C64R) Saved"}));
}

TEST_F(SystemLogTest, BytesAfterTheStreamAreIgnored)
{
    // The deflate stream ends before the junk. Loading stops at the stream's end and does not
    // count the rest as damage, so nothing is set aside.
    dir.write("QMXSYSTEM.LOG", deflateRawForTest("old entry\r\n") + QByteArray("trailing junk"));
    EXPECT_EQ(log.load(), QStringList{"old entry"});
    EXPECT_TRUE(keptAsideFiles().isEmpty());
}

TEST_F(SystemLogTest, DamagedLogIsKeptAsideAndItsReadableBeginningCarriedOn)
{
    QByteArray manyLines;
    for (int i = 0; i < 400; ++i)
        manyLines += "entry number " + QByteArray::number(i) + " with some text to compress\r\n";
    const QByteArray whole = deflateRawForTest(manyLines);
    // Holds the 400 lines in file order; the carried-over lines must match this list from the new
    // log's second line on.
    const QStringList original = QString::fromLatin1(manyLines).split("\r\n", Qt::SkipEmptyParts);

    struct Case {
        const char* name;
        QByteArray bytes;
        int readableAtLeast; // lines of the original that must survive
    };
    // readableAtLeast is a floor, not an exact count. The first case keeps half the compressed
    // bytes, the second is not deflate at all, and the third overwrites 64 bytes a third of the
    // way in.
    const Case cases[] = {
        {"truncated stream", whole.left(whole.size() / 2), 10},
        {"not a deflate stream", QByteArray("\xff\xfe\xfd this is not deflate", 23), 0},
        {"stream with a corrupted middle",
         whole.left(whole.size() / 3) + QByteArray(64, '\xff') + whole.mid(whole.size() / 3 + 64), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder and log, so a set-aside file from one case cannot be
        // counted in another.
        TempDir d;
        app::SystemLog damaged(d.file("QMXSYSTEM.LOG"));
        damaged.setClock([this] { return now; });
        damaged.setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
        QSignalSpy aside(&damaged, &app::SystemLog::keptAside);
        // The damaged bytes are written after the log object exists, and the first append is what
        // finds them.
        d.write("QMXSYSTEM.LOG", c.bytes);

        damaged.append("after damage");

        ASSERT_EQ(aside.count(), 1);
        // The signal's second argument is the path of the copy that was set aside.
        const QString asideName = aside.at(0).at(1).toString();
        QFile kept(asideName);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.bytes) << "the damaged file is kept byte for byte";

        bool complete = false;
        // complete reports whether the new file is a finished deflate stream, which it must be
        // even when carried on from a truncated one.
        const QByteArray text = inflateRawForTest(d.read("QMXSYSTEM.LOG"), &complete);
        EXPECT_TRUE(complete) << "a sound new log was started";
        const QStringList lines = logLinesForTest(d.read("QMXSYSTEM.LOG"));
        ASSERT_GE(lines.size(), 1 + c.readableAtLeast);
        EXPECT_EQ(lines[0], stamp() + "after damage");
        for (int i = 0; i < c.readableAtLeast; ++i)
            EXPECT_EQ(lines[i + 1], original[i]);
    }
}

TEST_F(SystemLogTest, AtTheLimitEachEntryDropsExactlyTheOldestLine)
{
    QSignalSpy warned(&log, &app::SystemLog::approachingLimit);
    // The length is 31: the 22-character stamp, "entry 0" and CRLF. Entries 0 to 5 all have this
    // length, so three lines fill exactly 93.
    const int lineLength = (stamp() + "entry 0").size() + 2;
    // The soft limit comes first, then the hard one, both 93 here. Three entries reach the limit
    // without passing it, so nothing warns.
    log.setLimits(3 * lineLength, 3 * lineLength);
    for (int i = 0; i < 3; ++i)
        log.append("entry " + QString::number(i));
    EXPECT_EQ(warned.count(), 0);
    EXPECT_EQ(fileLines().size(), 3);

    // Each of these appends passes the limit, so each warns and drops exactly the oldest line,
    // keeping three.
    log.append("entry 3");
    log.append("entry 4");
    EXPECT_EQ(warned.count(), 2);
    EXPECT_EQ(fileLines(), (QStringList{stamp() + "entry 4", stamp() + "entry 3", stamp() + "entry 2"}));

    // Between the soft and the hard limit the log warns but keeps growing.
    log.setLimits(3 * lineLength, 10 * lineLength);
    // Four lines, totalling 124, pass the soft limit of 93 but stay under the hard limit of 310.
    log.append("entry 5");
    EXPECT_EQ(warned.count(), 3);
    EXPECT_EQ(fileLines().size(), 4);
}

TEST_F(SystemLogTest, FirstEntryOfARunNeverDropsALine)
{
    // The length is only known after this run's first write.
    dir.write("QMXSYSTEM.LOG", deflateRawForTest("a\r\nb\r\n"));
    // Any log passes limits of 1, yet the first append of the run neither drops a or b nor warns.
    log.setLimits(1, 1);
    QSignalSpy warned(&log, &app::SystemLog::approachingLimit);
    log.append("c");
    EXPECT_EQ(fileLines().size(), 3);
    EXPECT_EQ(warned.count(), 0);
}

TEST_F(SystemLogTest, AnEntryAskedForDuringALoadIsWrittenAfterIt)
{
    // The dispatcher hook is called while append and load are running. Its first call appends
    // "inner" one second later, and the line counts show that this entry waits for the outer
    // change to end.
    bool nested = false;
    qsizetype linesRightAfterNestedAppend = -1;
    log.setDispatcher([&] {
        if (!nested) {
            nested = true;
            now = now.addSecs(1);
            const qsizetype before = fileLines().size();
            log.append("inner");
            // Not yet: the outer change holds the log.
            linesRightAfterNestedAppend = fileLines().size() - before;
        }
    });
    log.append("outer");
    const QStringList lines = fileLines();
    ASSERT_EQ(lines.size(), 2);
    // inner is written after outer, so it is the newer entry and sits on top.
    EXPECT_TRUE(lines[0].endsWith(" - inner"));
    EXPECT_TRUE(lines[1].endsWith(" - outer"));
    EXPECT_EQ(linesRightAfterNestedAppend, 0);

    // A load that is interrupted the same way also runs the entry after it.
    nested = false;
    // Resetting nested lets the hook fire again inside load, and the queued entry becomes the
    // third log line once load returns.
    log.load();
    EXPECT_EQ(linesRightAfterNestedAppend, 0);
    EXPECT_EQ(fileLines().size(), 3);
}

TEST_F(SystemLogTest, ExportWritesPlainTextThenLogsTheExport)
{
    log.append("one");
    log.append("two");
    QSignalSpy exported(&log, &app::SystemLog::exported);
    const QString target = dir.file("copy.L64R");
    log.exportTo(target, "System Log (copy.L64R) Exported");
    ASSERT_EQ(exported.count(), 1);
    // The export is plain Latin-1 text, newest first with CRLF endings, holding only the two
    // entries. The export's own entry is logged after the file is written.
    EXPECT_EQ(dir.read("copy.L64R"), (stamp() + "two\r\n" + stamp() + "one\r\n").toLatin1());
    EXPECT_EQ(fileLines().first(), stamp() + "System Log (copy.L64R) Exported");
}

TEST_F(SystemLogTest, ExportToAnUnwritablePlaceLogsNothing)
{
    log.append("one");
    QSignalSpy errors(&log, &app::SystemLog::fileError);
    // This folder does not exist, so the write fails: one fileError is reported and the export's
    // entry is not logged.
    log.exportTo(dir.file("no/such/folder/x.L64R"), "exported");
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(fileLines().size(), 1);
}

TEST_F(SystemLogTest, ClearLeavesOnlyTheEntryNamingWhoClearedIt)
{
    log.append("one");
    log.append("two");
    QSignalSpy cleared(&log, &app::SystemLog::cleared);
    log.clear("System Log Cleared by [JONES]");
    EXPECT_EQ(cleared.count(), 1);
    // clear replaces the whole log with the given entry and leaves the file read-only, as every
    // write does.
    EXPECT_EQ(fileLines(), QStringList{stamp() + "System Log Cleared by [JONES]"});
    EXPECT_FALSE(hasWriteBits(path));
}

TEST_F(SystemLogTest, AClearThatCannotDeleteTheLogIsNotLoggedAsCleared)
{
    // A folder in the log's place cannot be deleted as a file.
    ASSERT_TRUE(QDir(dir.path()).mkpath("QMXSYSTEM.LOG/inside"));
    QSignalSpy cleared(&log, &app::SystemLog::cleared);
    QSignalSpy errors(&log, &app::SystemLog::fileError);
    log.clear("System Log Cleared by [JONES]");
    EXPECT_EQ(cleared.count(), 0);
    EXPECT_GE(errors.count(), 1);
    // The folder stays in place and nothing is set aside, so a clear that fails touches nothing.
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_TRUE(keptAsideFiles().isEmpty());
}

// The log is read-only between writes; an operator who is not root must
// still see every append land.
TEST_F(SystemLogTest, AppendsLandForAnOrdinaryUser)
{
    // runAsOrdinaryUser gives no value when no such user exists, which skips the test. Otherwise
    // it gives the lambda's string, which is empty when every check held.
    const auto result = runAsOrdinaryUser(dir.path(), [&]() -> std::string {
        // A log object of its own, built inside the lambda, does the appends as that user.
        app::SystemLog own(path);
        own.setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
        own.setClock([this] { return now; });
        int errors = 0;
        QObject::connect(&own, &app::SystemLog::fileError, [&] { ++errors; });
        own.append("first");
        own.append("second");
        if (errors)
            return "an append failed";
        if (fileLines() != QStringList{stamp() + "second", stamp() + "first"})
            return "the log holds " + fileLines().join('|').toStdString();
        if (hasWriteBits(path))
            return "the log is writable between writes";
        return {};
    });
    if (!result)
        GTEST_SKIP() << "no ordinary user available";
    EXPECT_EQ(*result, "");
}

// A full disk (here a size limit) must neither empty the log nor pass for success.
TEST_F(SystemLogTest, AFailedWriteKeepsTheOldLogAndIsReported)
{
    // Each entry is 72 characters with its stamp and CRLF, and the 16-byte limit is below what six
    // of them compress to, so the write fails.
    for (int i = 0; i < 5; ++i)
        log.append("entry " + QString::number(i) + " " + QString(40, QChar('a' + i)));
    const QByteArray before = dir.read("QMXSYSTEM.LOG");
    QSignalSpy errors(&log, &app::SystemLog::fileError);
    QSignalSpy changed(&log, &app::SystemLog::linesChanged);
    {
        // The limit is scoped to these braces, so the checks below run after it has gone.
        FileSizeLimit limit(16);
        log.append("lost");
    }
    EXPECT_EQ(errors.count(), 1);
    // No linesChanged is emitted either: the failed entry never reaches the lines shown.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(dir.read("QMXSYSTEM.LOG"), before);
    EXPECT_EQ(fileLines().size(), 5);
}

// A log far beyond the limits (from another copy of the program) is set
// aside once, whole, and then shrinks back under the hard limit.
TEST_F(SystemLogTest, AnOversizedLogIsSetAsideOnceAndShrinksUnderTheLimit)
{
    const QByteArray line = "01/01/2024 10:00:00 - an old entry of the log that goes on and on\r\n";
    constexpr qsizetype cap = 400000; // the most text one read decodes
    log.file().setTextCap(cap);
    QByteArray text;
    // The loop stops at the first size past the cap, so one read cannot decode the whole text.
    while (text.size() <= cap)
        text += line;
    const QByteArray original = deflateRawForTest(text);
    dir.write("QMXSYSTEM.LOG", original);
    QSignalSpy aside(&log, &app::SystemLog::keptAside);
    // The hard limit is 1000 lines of 67 characters, which is 67000, far below the more than
    // 400000 characters of old text.
    const int hard = 1000 * line.size();
    log.setLimits(hard, hard);

    log.append("entry 0");
    log.append("entry 1");
    // Two appends give only one keptAside: the oversized file is set aside whole once, on the
    // first append.
    ASSERT_EQ(aside.count(), 1);
    QFile kept(aside.at(0).at(1).toString());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), original);
    const QStringList lines = fileLines();
    EXPECT_LE(app::SystemLog::textLength(lines), hard);
    EXPECT_EQ(lines.first(), stamp() + "entry 1");
    EXPECT_EQ(lines.at(1), stamp() + "entry 0");
    // All the old lines are the same, so the newest one carried over follows the two new entries.
    EXPECT_EQ(lines.at(2) + "\r\n", QString::fromLatin1(line));
}

TEST(RawDeflateCodec, InflateRefusesOutputBeyondItsCap)
{
    const QByteArray big(100000, 'x');
    // The cap stops decoding at exactly 1000 bytes and marks the result incomplete.
    const platform::RawInflated capped = platform::rawInflatePrefix(deflateRawForTest(big), 1000);
    EXPECT_FALSE(capped.complete);
    EXPECT_EQ(capped.data.size(), 1000);
    // A cap equal to the full size still lets the stream complete, and this call checks that
    // rawDeflate's own output comes back unchanged.
    const platform::RawInflated whole = platform::rawInflatePrefix(platform::rawDeflate(big), big.size());
    EXPECT_TRUE(whole.complete);
    EXPECT_EQ(whole.data, big);
}

} // namespace
