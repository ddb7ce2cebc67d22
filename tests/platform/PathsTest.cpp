/*
 * Checks how Paths turns names written Windows-style into paths on disk. Store files are always
 * placed in the program folder, whatever folder the name carries, and ".INI" is added only when
 * the name has no extension of its own. Other lookups find an existing file or folder whatever its
 * case.
 */
#include "platform/Paths.h"
#include "support/TempDir.h"

#include <QDir>
#include <gtest/gtest.h>

using platform::Paths;

TEST(Paths, StoreFilesLiveInTheProgramFolder)
{
    TempDir prog;
    TempDir cur;
    // The lowercase "qmx64" is reported as "QMX64" and gives an empty name the file "QMX64.INI".
    const Paths p(prog.path(), cur.path(), "qmx64");
    const QString dir = prog.path() + "/";
    struct Case { const char* name; QString expected; };
    const Case cases[] = {
        {"", dir + "QMX64.INI"},
        {"QMX64-H", dir + "QMX64-H.INI"},
        {"QMX64.XXX", dir + "QMX64.XXX"},
        {".\\ENG.INI", dir + "ENG.INI"},
        {"C:\\elsewhere\\QMX64.POS", dir + "QMX64.POS"},
        {"../up/ENG-P.INI", dir + "ENG-P.INI"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.storeFile(c.name), c.expected) << c.name;
    EXPECT_EQ(p.programName(), "QMX64");
}

TEST(Paths, NamesOnDiskMatchIgnoringCase)
{
    TempDir prog;
    TempDir cur;
    prog.write("Eng.ini", "x");
    QDir(cur.path()).mkdir("Sub");
    cur.write("Sub/Trace", "");
    const Paths p(prog.path(), cur.path());
    EXPECT_EQ(p.inProgramDir(".\\ENG.INI"), prog.path() + "/Eng.ini");
    EXPECT_EQ(p.inCurrentDir(".\\sub\\TRACE"), cur.path() + "/Sub/Trace");
    // With nothing on disk to match, the name keeps its spelling and is joined to the current
    // folder.
    EXPECT_EQ(p.inCurrentDir(".\\DIAL.LOG"), cur.path() + "/DIAL.LOG"); // missing: as given
    EXPECT_EQ(p.inCurrentDir("/abs/file"), "/abs/file");
    // ".INI" matches "Eng.ini" regardless of case, and only the bare file name is listed.
    EXPECT_EQ(Paths::filesEndingWith(prog.path(), ".INI"), QStringList{"Eng.ini"});
}
