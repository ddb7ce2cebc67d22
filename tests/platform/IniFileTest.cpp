#include "platform/IniFile.h"
#include "platform/CodePage.h"
#include "support/FileFaults.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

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
// in the character notation, in a file that carries the notation's mark. A
// file without the mark (written before, by hand, by another tool) reads
// exactly as it stands, and still does after a value with a break marks it.
TEST(IniFile, LineBreaksReadBackAndFilesWithoutTheMarkReadAsTheyStand)
{
    struct Case { const char* key; QByteArray value; QByteArray marked; QByteArray readBack = {}; };
    const std::vector<Case> plain = {
        {"Folder", "Jobs/#1034 Bank Street", "Jobs/#351034 Bank Street"},
        {"Unit", "Unit #13", "Unit #3513"},
        {"Flat", "Flat #35", "Flat #3535"},
        {"Dial", "ATDT*31#1012345", "ATDT*31#351012345"},
        {"Init", "ATS10=200^M", "ATS10=200^M"},
        {"Language", ".\\nld.ini", ".\\nld.ini"},
        {"Hint", "Print|Prints the log", "Print|Prints the log"},
        {"Keypad", "Keypad #1, #1x, ## and #", "Keypad #1, #1x, ## and #"},
    };
    const std::vector<Case> breaks = {
        {"Lines", "first\nsecond", "first#10second"},
        {"Windows", "windows\r\nline", "windows#13#10line"},
        {"Ends", "ends in a break\n", "ends in a break#10"},
        {"Starts", "\n\ntwo before", "#10#10two before"},
        {"Return", "lone\rreturn", "lone#13return"},
        {"Literal", "literal #10 and\n#13", "literal #3510 and#10#3513"},
        {"Blanks", "  blanks go\n  ", "blanks go#10", "blanks go\n"}, // a profile value drops its blanks
    };
    TempDir dir;
    const QString path = dir.file("old.ini");
    const auto expectReads = [&path](const IniFile& ini, const std::vector<Case>& rows, const char* when) {
        for (const Case& c : rows) {
            const QByteArray expected = c.readBack.isNull() ? c.value : c.readBack;
            EXPECT_EQ(ini.readBytes("S", c.key), expected) << c.key << " " << when;
            EXPECT_EQ(IniFile::readSection(path, "s").value(c.key), expected) << c.key << " by the header reader " << when;
        }
    };
    QByteArray old = "[S]\r\n";
    for (const Case& c : plain)
        old += c.key + ('=' + c.value) + "\r\n";
    dir.write("old.ini", old);

    IniFile ini(path);
    expectReads(ini, plain, "as it stands");
    ini.writeBytes("S", plain[1].key, plain[1].value);
    EXPECT_EQ(dir.read("old.ini"), old) << "a save without a line break keeps the file as it was";

    // The mixed save: the first break marks the file and writes the old values in the notation.
    for (const Case& c : breaks)
        ini.writeBytes("S", c.key, c.value);
    QByteArray marked = "[QMX64 Line Breaks]\r\nNotation=#13 CR, #10 LF, #35 #\r\n\r\n[S]\r\n";
    for (const std::vector<Case>* rows : {&plain, &breaks})
        for (const Case& c : *rows)
            marked += c.key + ('=' + c.marked) + "\r\n";
    EXPECT_EQ(dir.read("old.ini"), marked);
    EXPECT_EQ(ini.sections(), QStringList{"S"}) << "the mark is no section of the program's";

    const IniFile reread(path);
    expectReads(reread, plain, "after the mark");
    expectReads(reread, breaks, "after the mark");
}

namespace {

// The code page of the language in use, for the length of a scope.
struct CodePageScope {
    explicit CodePageScope(int page) { platform::setCurrentCodePage(page); }
    ~CodePageScope() { platform::setCurrentCodePage(platform::DefaultCodePage); }
};

} // namespace

// Names are listed by the rule that finds them: in every code page, a
// section or key named by bytes that the page reads one way only, or not at
// all (0x96 is a dash in 1252, 0x81 is nothing there; 0x82 0xA0 and a lone
// lead byte are no double-byte characters), is read, written and deleted by
// the name the list gives, and a value written under a name of the page's
// own letters reads back under it and under its listed name.
TEST(IniFile, EveryNameListedIsFoundAgainInEveryCodePage)
{
    QByteArray file = "[S\x96]\r\n";
    QSet<QByteArray> values;
    const auto addKey = [&](const QByteArray& name) {
        const QByteArray value = name.toHex();
        file += name + '=' + value + "\r\n";
        values.insert(value);
    };
    for (int b = 0x80; b <= 0xFF; ++b)
        addKey("K" + QByteArray(1, char(b)));
    addKey("K\x82\xA0");
    addKey("K\x80\x81\x9F\xE9"); // letters of 1252 beside a byte it lacks
    addKey("K\xED\x40"); // a double-byte character that 932 writes back as another
    file += "[\x81\xFF]\r\nx=1\r\n";

    for (const int page : {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
        SCOPED_TRACE(page);
        const CodePageScope scope(page);
        TempDir dir;
        dir.write("n.ini", file);
        IniFile ini(dir.file("n.ini"));
        const QStringList sections = ini.sections();
        ASSERT_EQ(sections.size(), 2);
        EXPECT_EQ(ini.readBytes(sections[1], "x"), "1");
        QSet<QByteArray> found;
        for (const QString& key : ini.keys(sections[0])) {
            EXPECT_TRUE(ini.valueExists(sections[0], key));
            found.insert(ini.readBytes(sections[0], key));
        }
        EXPECT_EQ(found, values) << "every key is read by its listed name";

        ini.open(); // the deletions and writes below, then one write of the file
        for (const QString& key : ini.keys(sections[0]))
            ini.deleteKey(sections[0], key);
        EXPECT_TRUE(ini.keys(sections[0]).isEmpty()) << "every key is deleted by its listed name";
        const QString letters = platform::bytesToText("\xC0\xE9\xF1", page);
        ini.writeBytes(sections[0], letters, "\x01\x7F\x80\xFF value");
        ini.eraseSection(sections[1]);
        ini.close();

        const IniFile reread(dir.file("n.ini"));
        EXPECT_EQ(reread.sections(), QStringList{sections[0]});
        EXPECT_EQ(reread.readBytes(sections[0], letters), "\x01\x7F\x80\xFF value");
        ASSERT_EQ(reread.keys(sections[0]).size(), 1);
        EXPECT_EQ(reread.readBytes(sections[0], reread.keys(sections[0]).first()), "\x01\x7F\x80\xFF value");
    }
    // A name keeps every letter the page has beside a byte it lacks, which
    // lists as Windows lists it: the control character of its value.
    {
        const CodePageScope western(1252);
        TempDir dir;
        dir.write("w.ini", "[S]\r\nK\x80\x81\x9F\xE9=1\r\n");
        const IniFile ini(dir.file("w.ini"));
        EXPECT_EQ(ini.keys("S"), QStringList{QString::fromUtf8("K€") + QChar(0x81) + QString::fromUtf8("Ÿé")});
    }
    // A file from before lists its names as they were written, in the page's letters.
    const CodePageScope cyrillic(1251);
    TempDir dir;
    dir.write("old.ini", "[\xCE\xEA\xED\xEE]\r\n\xC8\xEC\xFF=1\r\n");
    const IniFile old(dir.file("old.ini"));
    EXPECT_EQ(old.sections(), QStringList{QString::fromUtf8("Окно")});
    EXPECT_EQ(old.keys(QString::fromUtf8("Окно")), QStringList{QString::fromUtf8("Имя")});
    EXPECT_EQ(old.readBytes(QString::fromUtf8("Окно"), QString::fromUtf8("Имя")), "1");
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
    // Told as not written, the changes are gone: neither the next write, nor
    // the close, nor the end of the object makes them once there is room.
    EXPECT_FALSE(settings.valueExists("Long", "Key0"));
    EXPECT_EQ(settings.readString("Software\\Security\\Port", "Port"), "1");
    settings.writeString("Software\\Security\\Port", "Port", "2");
    EXPECT_TRUE(settings.flush());
    settings.close();
    {
        IniFile other(dir.file("Registry.ini"));
        other.open();
        for (int i = 0; i < 2000; ++i)
            other.writeString("Long", "Key" + QString::number(i), QString(40, 'w'));
        FileSizeLimit limit(4096);
        other.close();
        EXPECT_FALSE(other.lastError().isEmpty());
    }
    EXPECT_EQ(dir.read("Registry.ini"), "[Software\\Security\\Port]\r\nPort=2\r\n");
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
