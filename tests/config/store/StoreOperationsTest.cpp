#include "StoreTestSupport.h"

#include "config/store/CompoundStore.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace storetest;

namespace {

struct Store : ::testing::Test {
    TempDir dir;
    QString path = dir.file("QMX64.CF");
    QByteArray file() const { return dir.read("QMX64.CF"); }
};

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
    EXPECT_EQ(store::openCompoundStore(dir.path(), store::defaultStoreFolders(), fixedClock()), "");
    ASSERT_NE(CompoundStore, nullptr);
    EXPECT_EQ(CompoundStore->GetCurrentDirectory(), "QMX64");
    EXPECT_EQ(childNames(*CompoundStore), (QStringList{"Configurations", "Events", "Languages"}));
    const QByteArray created = file();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(int32At(created, 512 + 64 * (i + 1) + 36), 0);    // folder
        EXPECT_EQ(int32At(created, 512 + 64 * (i + 1) + 40), 0x10);
    }

    EXPECT_EQ(store::openCompoundStore(dir.path()), "");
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
        s.DeleteFile("GONE");
        QBuffer viaDevice;
        viaDevice.open(QIODevice::ReadWrite);
        viaDevice.write("ModemParams text");
        s.AddFile("ModemParams", viaDevice, 16);
    }
    TKestoCompoundFile s("", "", 512);
    s.Open(path);
    EXPECT_EQ(childNames(s), (QStringList{"default", "Events", "ModemParams", "preferences"}));
    EXPECT_EQ(readAll(s, "default"), "new configuration");
    EXPECT_EQ(readAll(s, "ModemParams"), "ModemParams text");
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    out.write("head:");
    EXPECT_EQ(s.OpenFile("preferences", out), 14);
    EXPECT_EQ(out.data(), "head:operators");
    s.SetCurrentDirectory("\\QMX64\\Events");
    EXPECT_EQ(readAll(s, "log1"), "first log");
    const TAbDirectoryEntry& e = s.rootDir().currentFolder->findChild("log1")->dirEntry;
    EXPECT_EQ(e.attributes, 0x20);
    EXPECT_DOUBLE_EQ(e.modified, kFixedDays);
}

TEST_F(Store, RefusedOperationsChangeNothing)
{
    TKestoCompoundFile s(path, "QMX64", 512, fixedClock());
    s.AddFile("default", "content", 7);
    const QByteArray before = file();

    s.AddFile("DEFAULT", "other", 5); // present in another case: silently nothing
    expectMessage([&] { s.DeleteFile("missing"); }, "File/Directory not found");
    expectMessage([&] { QByteArray b; s.OpenFile("missing", b); }, "File/Directory not found");
    expectMessage([&] { s.AddFile("bad", "abc", 5); }, "Entry size 5 does not match its 3 bytes");
    expectMessage([&] { s.AddFile("folder\\", "abc", 3); }, "Invalid file name \"\"");
    EXPECT_EQ(file(), before);
    EXPECT_EQ(readAll(s, "default"), "content");

    s.DeleteFile("default");
    s.AddFile("Default", "again", 5);
    EXPECT_EQ(readAll(s, "default"), "again");
}

TEST_F(Store, AFileThatIsNoStoreIsRefusedAndLeftAlone)
{
    dir.write("QMX64.CF", QByteArray("NotACompoundFile") + QByteArray(2000, 'x'));
    const QByteArray before = file();
    TKestoCompoundFile s("", "", 512);
    expectMessage([&] { s.Open(path); }, "Invalid compound file");
    EXPECT_EQ(file(), before);

    // At start-up the program carries on with a store that has no file.
    EXPECT_EQ(store::openCompoundStore(dir.path()), "Invalid compound file");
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

    struct Step { const char* what; std::function<void()> run; } steps[] = {
        {"replace", [&] { s.ReplaceFile("preferences", randomBytes(3000, 9), 3000); }},
        {"delete", [&] { s.DeleteFile("preferences"); }},
        {"add", [&] { s.AddFile("default", "cfg", 3); }},
        {"folder", [&] { s.AddFolder("Languages"); }},
    };
    for (const Step& step : steps) {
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
    EXPECT_EQ(int32At(g, 512 + 64 + 28), 2);
    EXPECT_EQ(int32At(g, 512 + 128 + 32), 1);
    EXPECT_EQ(readAll(s, "b"), "2");
}

TEST_F(Store, RootEntriesAreReadAndReplacedFromAnyFolder)
{
    FailingWriter writer(0);
    TKestoCompoundFile s(path, "QMX64", 512, fixedClock(&writer));
    s.AddFolder("Events");
    s.SetCurrentDirectory("Events");
    EXPECT_TRUE(store::replaceRootEntry(&s, "QMX64", "default", "v1"));
    EXPECT_EQ(s.GetCurrentDirectory(), "QMX64");
    EXPECT_EQ(childNames(s), (QStringList{"default", "Events"}));

    writer.failOn(1);
    QString error;
    EXPECT_FALSE(store::replaceRootEntry(&s, "QMX64", "default", "v2", &error));
    EXPECT_EQ(error, QString("Cannot write \"%1\": disk full").arg(path));

    s.SetCurrentDirectory("Events");
    EXPECT_EQ(store::readRootEntry(&s, "default", true), QByteArray("v1"));
    EXPECT_EQ(s.GetCurrentDirectory(), "Events");
    EXPECT_EQ(store::readRootEntry(&s, "missing"), std::nullopt);
    EXPECT_EQ(s.GetCurrentDirectory(), "QMX64");
    EXPECT_EQ(store::readRootEntry(nullptr, "default"), std::nullopt);
    EXPECT_FALSE(store::replaceRootEntry(nullptr, "QMX64", "default", "v3"));
}
