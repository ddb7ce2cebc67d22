#include "platform/IniFile.h"
#include "support/FileFaults.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::IniFile;

TEST(IniFile, ReadsByProfileRules)
{
    TempDir dir;
    // Mixed line ends, blanks around names and values, a comment, a repeated
    // key and a repeated section, a line without "=" and bytes above 0x7F.
    dir.write("a.ini", "; comment\r\n[Main]\r\n  Name  =  some value  \r\nname=second\n"
                       "junk line\r\n[Other]\r\nk=v\r\n[MAIN]\r\nExtra=\xE9t\xE9\r\n");
    IniFile ini(dir.file("a.ini"));

    struct Case { const char* section; const char* key; QByteArray expected; };
    const Case cases[] = {
        {"Main", "Name", "some value"},
        {"main", "NAME", "some value"}, // first of duplicate keys wins
        {" MAIN ", "extra", "\xE9t\xE9"}, // a repeated header continues the first section
        {"Other", "k", "v"},
        {"Other", "missing", "default"},
        {"Nowhere", "k", "default"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.readBytes(c.section, c.key, "default"), c.expected) << c.section << "/" << c.key;

    EXPECT_EQ(ini.sections(), (QStringList{"Main", "Other"}));
    EXPECT_EQ(ini.keys("MAIN"), (QStringList{"Name", "Extra"}));
    EXPECT_EQ(ini.readString("Main", "Extra"), QString::fromUtf8("été")); // code page 1252
}

TEST(IniFile, NumbersAndBooleans)
{
    TempDir dir;
    dir.write("n.ini", "[S]\r\ndec=-42\r\nhex=0x1F\r\npascal=$10\r\nbad=12abc\r\nempty=\r\nb=7\r\n");
    IniFile ini(dir.file("n.ini"));
    EXPECT_EQ(ini.readInteger("S", "dec", 0), -42);
    EXPECT_EQ(ini.readInteger("S", "hex", 0), 31);
    EXPECT_EQ(ini.readInteger("S", "pascal", 0), 16);
    EXPECT_EQ(ini.readInteger("S", "bad", 5), 5);
    EXPECT_EQ(ini.readInteger("S", "empty", 6), 6);
    EXPECT_TRUE(ini.readBool("S", "b", false));
    EXPECT_FALSE(ini.readBool("S", "none", false));
    ini.writeBool("S", "flag", true);
    ini.writeInteger("S", "count", 368);
    EXPECT_EQ(ini.readBytes("S", "flag"), "1");
    EXPECT_EQ(ini.readInteger("s", "COUNT", 0), 368);
}

TEST(IniFile, WritesThroughWithCrLfAndKeepsOrder)
{
    TempDir dir;
    dir.write("w.ini", "[A]\nx=1\ny=2\n[B]\nz=3\n");
    IniFile ini(dir.file("w.ini"));
    ini.writeString("a", "X", "  new  "); // existing key keeps its spelling and place
    ini.writeString("A", "w", "4");        // new key goes to the end of its section
    ini.writeString("C", "k", "v");        // new section goes to the end
    ini.deleteKey("A", "Y");
    EXPECT_EQ(dir.read("w.ini"), QByteArray("[A]\r\nx=new\r\nw=4\r\n\r\n[B]\r\nz=3\r\n\r\n[C]\r\nk=v\r\n"));

    ini.eraseSection("b");
    EXPECT_FALSE(ini.sectionExists("B"));
    EXPECT_EQ(IniFile(dir.file("w.ini")).sections(), (QStringList{"A", "C"}));
}

// A line of the file cannot hold a line break: a value's breaks are written
// in the character notation and read back as they were, while what files
// already hold (folders, hint parts, modem strings, "#" before other text)
// reads as it always did.
TEST(IniFile, ValuesKeepTheirLineBreaksAndOldFilesReadAsBefore)
{
    TempDir dir;
    IniFile ini(dir.file("l.ini"));
    struct Case { QByteArray value; QByteArray written; QByteArray readBack = {}; };
    const Case cases[] = {
        {"first\nsecond", "first#10second"},
        {"windows\r\nline", "windows#13#10line"},
        {"ends in a break\n", "ends in a break#10"},
        {"\n\ntwo before", "#10#10two before"},
        {"lone\rreturn", "lone#13return"},
        {"literal #10 and #13 and #35", "literal #3510 and #3513 and #3535"},
        {"#", "#"},
        {"Keypad #1, #1x, ## and #", "Keypad #1, #1x, ## and #"},
        {"  blanks go\n  ", "blanks go#10", "blanks go\n"}, // a profile value drops its blanks
    };
    for (const Case& c : cases) {
        ini.writeBytes("S", "k", c.value);
        EXPECT_EQ(dir.read("l.ini"), "[S]\r\nk=" + c.written + "\r\n") << c.value.constData();
        EXPECT_EQ(ini.readBytes("S", "k"), c.readBack.isNull() ? c.value : c.readBack) << c.value.constData();
    }

    dir.write("old.ini", "[TMainForm]\r\nedtINIFile.Text=.\\nld.ini\r\nLastConfigFolder.Text=C:\\new\\r\\\r\n"
                         "[Software\\Security\\Modem]\r\nInitCmd=ATS10=200^M\r\nDial=AT#CID=1\r\n"
                         "[TfrmLog]\r\nbtnPrint.Hint=Print|Prints the log\r\n");
    const IniFile old(dir.file("old.ini"));
    EXPECT_EQ(old.readBytes("TMainForm", "edtINIFile.Text"), ".\\nld.ini");
    EXPECT_EQ(old.readBytes("TMainForm", "LastConfigFolder.Text"), "C:\\new\\r\\");
    EXPECT_EQ(old.readBytes("Software\\Security\\Modem", "InitCmd"), "ATS10=200^M");
    EXPECT_EQ(old.readBytes("Software\\Security\\Modem", "Dial"), "AT#CID=1");
    EXPECT_EQ(old.readBytes("TfrmLog", "btnPrint.Hint"), "Print|Prints the log");
}

TEST(IniFile, OpenIsCountedAndWritesOnceAtLastClose)
{
    TempDir dir;
    IniFile ini(dir.file("c.ini"));
    ini.open();
    ini.open();
    ini.writeString("S", "k", "v");
    ini.close();
    EXPECT_TRUE(dir.read("c.ini").isEmpty()) << "still open once";
    EXPECT_EQ(ini.readString("S", "k"), "v");
    ini.close();
    EXPECT_EQ(dir.read("c.ini"), QByteArray("[S]\r\nk=v\r\n"));
    ini.close(); // an unmatched close is harmless
    EXPECT_FALSE(ini.isOpen());
}

TEST(IniFile, ClosedFileSeesOtherWritersAndMissingFileIsEmpty)
{
    TempDir dir;
    IniFile reader(dir.file("shared.ini"));
    EXPECT_TRUE(reader.sections().isEmpty());
    EXPECT_EQ(reader.readString("S", "k", "def"), "def");
    IniFile writer(dir.file("shared.ini"));
    writer.writeString("S", "k", "v");
    EXPECT_EQ(reader.readString("S", "k", "def"), "v");
}

TEST(IniFile, FailedWriteIsReportedAndLeavesNothingHalfWritten)
{
    TempDir dir;
    IniFile ini(dir.file("no/such/folder/x.ini"));
    ini.writeString("S", "k", "v");
    EXPECT_FALSE(ini.lastError().isEmpty());

    // A settings file on a full disk (here a size limit) keeps its old content.
    IniFile settings(dir.file("Registry.ini"));
    settings.writeString("Software\\Security\\Port", "Port", "1");
    const QByteArray before = dir.read("Registry.ini");
    settings.open();
    for (int i = 0; i < 2000; ++i)
        settings.writeString("Long", "Key" + QString::number(i), QString(40, 'v'));
    {
        FileSizeLimit limit(4096);
        EXPECT_FALSE(settings.flush());
    }
    EXPECT_FALSE(settings.lastError().isEmpty());
    EXPECT_EQ(dir.read("Registry.ini"), before);
    EXPECT_TRUE(settings.flush()) << "the changes are still pending and go out once there is room";
    settings.close();
    EXPECT_GT(dir.read("Registry.ini").size(), 4096);
}

// A file that is there but could not be read whole reads as empty and is
// never written from what was read of it: 16 MB of a translator's work must
// not become the one key written after the read.
TEST(IniFile, AFileNotReadWholeIsNeverWritten)
{
    TempDir dir;
    QStringList told;
    IniFile::setReadProblemReporter([&](const QString& text) { told << text; });
    QByteArray huge = "[LANGUAGE]\r\nLCID=1031\r\n[TMainForm]\r\n";
    while (huge.size() <= 16 * 1024 * 1024)
        huge += "btnLoad.Hint=Konfiguration aus einer Datei laden\r\n";
    dir.write("DEU-H.INI", huge);
    const QString fifo = dir.file("pipe.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    const struct {
        QString path;
        const char* reason;
    } cases[] = {{dir.file("DEU-H.INI"), "too large"}, {fifo, "not a regular file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        told.clear();
        IniFile ini(c.path);
        EXPECT_EQ(ini.readInteger("LANGUAGE", "LCID", 0), 0) << "nothing of it is used";
        ASSERT_FALSE(told.isEmpty());
        EXPECT_TRUE(told[0].contains(c.path) && told[0].contains(c.reason)) << told[0].toStdString();
        EXPECT_FALSE(ini.readWhole());

        ini.writeInteger("LANGUAGE", "LCID", 1031); // written through at once
        EXPECT_TRUE(ini.lastError().contains(c.path) && ini.lastError().contains(c.reason));
        ini.open(); // held open: written at the last close
        ini.writeString("LANGUAGE", "Short", "DEU");
        ini.close();
        EXPECT_FALSE(ini.flush());
    }
    EXPECT_EQ(dir.read("DEU-H.INI"), huge);
    EXPECT_TRUE(QFileInfo(fifo).isFile() == false && QFileInfo(fifo).exists()) << "the pipe is still a pipe";
    IniFile::setReadProblemReporter({});
}
