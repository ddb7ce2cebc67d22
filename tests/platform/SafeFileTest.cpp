#include "platform/ProcessSignals.h"
#include "platform/MessageTexts.h"
#include "platform/FileStamp.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"
#include "platform/SerialLink.h"
#include "platform/SystemErrorText.h"
#include "support/FileFaults.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QStringList leftovers(const TempDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
}

// Saves `bytes` over `path` in a child process that starts with SIGXFSZ at its
// default, as any process does, under a file-size limit of 4 KB. With
// `likeTheProgram` the child first does what the program does at start-up.
// The child exits 0 when the save failed with "File too large"; the wait
// status is returned.
int saveInSizeLimitedChild(const QString& path, const QByteArray& bytes, bool likeTheProgram)
{
    const pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        if (likeTheProgram)
            platform::ignoreFileSizeSignal();
        rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
        const platform::Outcome saved = platform::writeFileAtomically(path, bytes);
        _exit(!saved.isDone() && saved.reason() == platform::messageText(platform::own_text::FileSizeLimit) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}
} // namespace

TEST(SafeFile, ReplacesWholeFileAndKeepsOldOnFailure)
{
    TempDir dir;
    const QString path = dir.file("a.bin");
    ASSERT_TRUE(platform::writeFileAtomically(path, "first").isDone());
    ASSERT_TRUE(platform::writeFileAtomically(path, "second").isDone());
    EXPECT_EQ(dir.read("a.bin"), QByteArray("second"));

    // A target in a folder that does not exist cannot be written: reported, nothing created.
    const platform::Outcome missing = platform::writeFileAtomically(dir.file("missing/b.bin"), "x");
    EXPECT_FALSE(missing.isDone());
    EXPECT_FALSE(missing.reason().isEmpty());
    EXPECT_EQ(dir.read("a.bin"), QByteArray("second"));
}

// A write cut short by a size limit (as by a full disk) is reported and the
// old file stays whole, however small the part that failed.
TEST(SafeFile, WriteBeyondSizeLimitKeepsOldFile)
{
    TempDir dir;
    const QString path = dir.file("log.bin");
    const QByteArray old(3000, 'o');
    ASSERT_TRUE(platform::writeFileAtomically(path, old).isDone());
    for (int size : {5000, 20000, 300000}) {
        QString err;
        bool ok = true;
        {
            FileSizeLimit limit(4096);
            const platform::Outcome written = platform::writeFileAtomically(path, QByteArray(size, 'n'));
            ok = written.isDone();
            err = written.reason();
        }
        EXPECT_FALSE(ok) << size;
        EXPECT_FALSE(err.isEmpty()) << size;
        EXPECT_EQ(dir.read("log.bin"), old) << size;
        EXPECT_EQ(leftovers(dir), QStringList{"log.bin"}) << "no temporary file stays behind";
    }
}

// Under ulimit -f a write past the limit raises SIGXFSZ, which ends a process
// that has not set it aside: the program ignores it at start-up, so the save
// fails like one on a full disk and the old file stays whole.
TEST(SafeFile, FileSizeLimitFailsTheSaveInsteadOfEndingTheProgram)
{
    TempDir dir;
    const QString path = dir.file("QMX64.CF");
    const QByteArray old(3000, 'o');
    ASSERT_TRUE(platform::writeFileAtomically(path, old).isDone());

    const int program = saveInSizeLimitedChild(path, QByteArray(20000, 'n'), true);
    ASSERT_TRUE(WIFEXITED(program)) << "ended by signal " << WTERMSIG(program);
    EXPECT_EQ(WEXITSTATUS(program), 0) << "the save must fail with \"File too large\"";
    EXPECT_EQ(dir.read("QMX64.CF"), old);
    EXPECT_EQ(leftovers(dir), QStringList{"QMX64.CF"});

    // Without that start-up step the same save ends the process: the child
    // really starts with the signal at its default.
    const int bare = saveInSizeLimitedChild(path, QByteArray(20000, 'n'), false);
    ASSERT_TRUE(WIFSIGNALED(bare));
    EXPECT_EQ(WTERMSIG(bare), SIGXFSZ);
    EXPECT_EQ(dir.read("QMX64.CF"), old);
}

// Saves killed before their rename leave temporary files beside the file,
// and those killed once their file was in place the old file they had moved
// out. A later save removes them, and only them, once they are old enough
// that no save still running could be using them (one elsewhere, through
// another mount, whose locks this one cannot see): until then every one
// stays, also a moved-out one, whose modification time is old.
TEST(SafeFile, ALaterSaveRemovesWhatKilledSavesOfTheSameFileLeftOnceOld)
{
    TempDir dir;
    const QString path = dir.file("QMX64.CF");
    ASSERT_TRUE(platform::writeFileAtomically(path, "old").isDone());
    for (int i = 0; i < 2; ++i) {
        const int killed = saveInSizeLimitedChild(path, QByteArray(20000, 'n'), false);
        ASSERT_TRUE(WIFSIGNALED(killed));
    }
    ASSERT_EQ(leftovers(dir).size(), 3) << "two killed saves left their temporary files";

    const QStringList others = {"QMX64.CF.tmp-abc12",    // not our naming: five letters
                                "QMX64.CF.tmp-abc1234",  // seven
                                "QMX64.CF.tmp-abc12!",   // not a letter or digit
                                "QMX64.CF.tmp-abc123.x", // something after
                                "qmx64.cf.tmp-abc123",   // another file's name
                                "QMX64.CF.kept",         // what a save kept aside
                                "QMX64.CF.old-abc12",    // not a moved-out file's name: five letters
                                "QMX64.CFG.tmp-abc123", "Other.tmp-abc123", "QMX64.CF.bak"};
    for (const QString& name : others)
        dir.write(name, "keep");
    // The old file of a save running elsewhere, moved out of the target's place: its own old time.
    dir.write("QMX64.CF.old-Out123", "running");
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(dir.file("QMX64.CF.old-Out123")).constData(), times, 0), 0);
    const QStringList all = leftovers(dir);

    ASSERT_TRUE(platform::writeFileAtomically(path, "new").isDone());
    EXPECT_EQ(leftovers(dir), all) << "none is old enough";
    EXPECT_EQ(dir.read("QMX64.CF"), QByteArray("new"));

    platform::WriteOptions old;
    old.forTests.leftoverAgeSeconds = 0;
    ASSERT_TRUE(platform::writeFileAtomically(path, "newer", old).isDone());
    QStringList expected = others;
    expected << "QMX64.CF";
    expected.sort();
    QStringList left = leftovers(dir);
    left.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(dir.read("QMX64.CF"), QByteArray("newer"));
}

TEST(SafeFile, KeepsPermissionsAndWritesReadOnlyFiles)
{
    TempDir dir;
    const QString path = dir.file("p.ini");
    ASSERT_TRUE(platform::writeFileAtomically(path, "a").isDone());
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(platform::writeFileAtomically(path, "b").isDone());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    ASSERT_TRUE(platform::writeFileAtomically(path, "c", {.readOnly = true}).isDone());
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0440u);
}

// What root can always do an ordinary user must be able to do too: replace
// a file that is read-only between writes.
TEST(SafeFile, OrdinaryUserReplacesReadOnlyFile)
{
    TempDir dir;
    const QString path = dir.file("ro.log");
    const auto result = runAsOrdinaryUser(dir.path(), [&]() -> std::string {
        if (!platform::writeFileAtomically(path, "one", {.readOnly = true}).isDone())
            return "first write failed";
        const platform::Outcome rewrite = platform::writeFileAtomically(path, "two", {.readOnly = true});
        if (!rewrite.isDone())
            return "rewrite of the read-only file failed: " + rewrite.reason().toStdString();
        QByteArray back;
        if (!platform::readWholeFile(path, back) || back != "two")
            return "the file does not hold the second write";
        if (QFileInfo(path).isWritable())
            return "the file is writable";
        return {};
    });
    if (!result)
        GTEST_SKIP() << "no ordinary user available";
    EXPECT_EQ(*result, "");
}

TEST(SafeFile, ReadsAreBoundedAndRefuseDevicesAndPipes)
{
    TempDir dir;
    QByteArray bytes = "kept";
    QString err;
    EXPECT_FALSE(platform::readWholeFile("/dev/zero", bytes, 1024, &err));
    EXPECT_FALSE(err.isEmpty());
    const QString fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(platform::readWholeFile(fifo, bytes, 1024)) << "a pipe without a writer is refused, not waited on";
    dir.write("big", QByteArray(1025, 'x'));
    EXPECT_FALSE(platform::readWholeFile(dir.file("big"), bytes, 1024));
    EXPECT_EQ(bytes, QByteArray("kept"));
    EXPECT_TRUE(platform::readWholeFile(dir.file("big"), bytes, 1025));
    EXPECT_EQ(bytes.size(), 1025);
}

// The lock follows the file through our own rewrites, so another process is
// refused before and after them.
TEST(SafeFile, LockMovesToTheReplacingFile)
{
    TempDir dir;
    const QString path = dir.file("QMX64.CF");
    ASSERT_TRUE(platform::writeFileAtomically(path, "v1").isDone());
    EXPECT_TRUE(lockableByAnotherProcess(path));
    platform::FileLock lock;
    ASSERT_TRUE(lock.acquire(path));
    EXPECT_FALSE(lockableByAnotherProcess(path));

    ASSERT_TRUE(platform::writeFileAtomically(path, "v2", {.lock = &lock}).isDone());
    EXPECT_TRUE(lock.holds(path));
    EXPECT_FALSE(lockableByAnotherProcess(path));
    QByteArray back;
    ASSERT_TRUE(lock.readAll(back, 100));
    EXPECT_EQ(back, QByteArray("v2"));

    lock.release();
    EXPECT_TRUE(lockableByAnotherProcess(path));
}

// Where ours goes in by a second name (FUSE: no renameat2 flags) on a folder
// that hides a file still open when a name of it is removed, the lock moves
// to the store's name before the temporary name goes: nothing is hidden, the
// held file is the one at the name, writable, and still refused to others.
TEST(SafeFile, TheLockMovesToTheNameOnAFolderThatHidesOpenFiles)
{
    for (const bool hardRemove : {false, true}) {
        TempDir dir;
        const QString path = dir.file("QMX64.CF");
        ASSERT_TRUE(platform::writeFileAtomically(path, "v1").isDone());
        platform::FileLock lock;
        ASSERT_TRUE(lock.acquire(path));
        {
            platform::for_tests::FileCallsOverride calls(fuseHidingOpenFiles(hardRemove));
            for (const char* bytes : {"v2", "v3"}) {
                std::optional<platform::WrittenFile> written;
                platform::WriteOptions options;
                options.lock = &lock;
                options.written = &written;
                options.replaces = [](const QString&, platform::ReplaceCheck) { return true; };
                ASSERT_TRUE(platform::writeFileAtomically(path, bytes, options).isDone()) << hardRemove;
                ASSERT_TRUE(written) << hardRemove << ": the file in place is not known as ours";
                EXPECT_EQ(platform::FileStamp::ofPath(path), written->stamp) << hardRemove;
                EXPECT_TRUE(lock.holds(path)) << hardRemove;
                EXPECT_TRUE(lock.writable()) << hardRemove;
            }
        }
        EXPECT_EQ(leftovers(dir), QStringList{"QMX64.CF"}) << hardRemove << ": a file was left hidden";
        EXPECT_FALSE(lockableByAnotherProcess(path)) << hardRemove;
        QByteArray back;
        ASSERT_TRUE(lock.readAll(back, 100));
        EXPECT_EQ(back, QByteArray("v3"));
    }
}

// The reasons a failed file or port operation gives are messages of the
// table, so they read in the language in use (here each message's number).
TEST(SafeFile, ReasonsComeFromTheMessageTable)
{
    using namespace platform;
    setMessageTextSource([](int n) { return QStringLiteral("<%1>").arg(n); });
    TempDir dir;
    const auto text = [](int n) { return QStringLiteral("<%1>").arg(n); };
    QString error;

    const Outcome missing = writeFileAtomically(dir.file("missing/x.ini"), "x");
    EXPECT_FALSE(missing.isDone());
    EXPECT_EQ(missing.reason(), text(own_text::NoSuchFileOrFolder));

    FileLock notOpen;
    QByteArray bytes;
    EXPECT_FALSE(notOpen.readAll(bytes, 10, &error));
    EXPECT_EQ(error, text(own_text::FileNotOpen));

    IniFile ini(dir.file("missing/x.ini"));
    ini.writeString("S", "K", "v");
    EXPECT_FALSE(ini.flush());
    EXPECT_EQ(ini.lastError(), text(own_text::NoSuchFileOrFolder));

    SerialLinkDouble port;
    port.failOpen(true);
    EXPECT_FALSE(port.open("/dev/ttyS9", LineSettings{}, &error));
    EXPECT_EQ(error, text(own_text::CannotOpenDevice));

    EXPECT_EQ(systemErrorText(ENOSPC), text(own_text::NoSpaceLeft));
    // What network and FUSE folders answer has words of its own too.
    EXPECT_EQ(systemErrorText(EXDEV), text(own_text::CrossDeviceLink));
    EXPECT_EQ(systemErrorText(ENOTCONN), text(own_text::NotConnected));
    EXPECT_EQ(systemErrorText(ECONNABORTED), text(own_text::ConnectionAborted));
    EXPECT_EQ(systemErrorText(ECHILD), text(own_text::OtherSystemError)) << "one the table does not name";
    setMessageTextSource({});
}
