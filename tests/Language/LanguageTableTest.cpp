/*
 * Checks the language table and the helpers built on it. It covers the fixed rows and the
 * zero-lcid end record, lookup by lcid, the code page a language implies, and which language codes
 * and store file names are accepted. It also checks how a ComponentState fills captions and
 * combo-box lists from an INI file and then puts the built-in texts back. The table tests read
 * fixed row indexes, so reordering rows changes what they expect. The fixture points the program's
 * paths at a fresh temporary directory before any store opens its file.
 */
#include "Language/LanguageTable.h"
#include "app/StateObjects.h"
#include "app/TDMod.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

using namespace language;

TEST(LanguageTable, RowsKeepTheirQuirksAndEndWithTheZeroRecord)
{
    // Row 18 holds lcid 16, which the code-page test below maps to 1252. The row at index
    // LanguageRows holds lcid 0 and closes the table.
    EXPECT_EQ(LanguageTable[18].lcid, 16);
    EXPECT_STREQ(LanguageTable[12].longName, "German Standard");
    EXPECT_STREQ(LanguageTable[29].fontName, "Tahoma");
    EXPECT_EQ(LanguageTable[LanguageRows].lcid, 0);
    // The two lookups differ on an unknown id. findLanguage returns null, while walkToLanguage
    // returns the end record, so its result is never null and a miss shows as lcid 0.
    EXPECT_EQ(findLanguage(1033), nullptr);
    EXPECT_EQ(walkToLanguage(1033).lcid, 0) << "an unknown id walks to the end record";
    EXPECT_STREQ(findLanguage(2057)->shortName, "ENG");
}

TEST(LanguageTable, CodePageComesFromTheLanguageNotTheCharset)
{
    // Each pair is an lcid and the code page expected for it. The page depends on the language
    // alone, so each lcid has exactly one page here.
    const std::pair<int, int> cases[] = {
        {2057, 1252}, {1036, 1252}, {1029, 1250}, {1045, 1250}, {1038, 1250}, {1051, 1250}, {1049, 1251},
        {1032, 1253}, {1055, 1254}, {1037, 1255}, {3073, 1256}, {1054, 874},  {2052, 936},  {4100, 936},
        {1028, 950},  {3076, 950},  {16, 1252}};
    for (auto [lcid, cp] : cases)
        EXPECT_EQ(codePageOfLanguage(lcid), cp) << lcid;
}

TEST(LanguageTable, OnlyThreeLetterCodesAndTheProgramsOwnFormsAreAccepted)
{
    for (const char* good : {"ENG", "rus", "Abc"})
        EXPECT_TRUE(isLanguageCode(good)) << good;
    // Only exactly three ASCII letters pass. Dots, separators, digits, other lengths, the empty
    // string and a non-ASCII letter are all rejected.
    for (const char* bad : {"..", "a/b", "ABCD", "AB", "A1C", "A.C", "", "ÄBC"})
        EXPECT_FALSE(isLanguageCode(QString::fromUtf8(bad))) << bad;

    // Three forms are accepted: a bare code in the working directory, the same code with -h for
    // hints (case ignored, since lowercase rus-h passes), and the program's own name with -P for
    // print.
    EXPECT_TRUE(isAcceptedStoreName(".\\RUS.INI", FileKind::Text, "QMX64"));
    EXPECT_TRUE(isAcceptedStoreName(".\\rus-h.ini", FileKind::Hint, "QMX64"));
    EXPECT_TRUE(isAcceptedStoreName("QMX64-P.INI", FileKind::Print, "QMX64"));
    // Rejected names include ones leaving the directory, a hint name offered as FileKind::Text,
    // absolute paths, a separator inside the code, a four-letter code, a bare word and the empty
    // string.
    for (const char* bad : {"..\\..\\etc\\passwd", ".\\RUS-H.INI", "C:\\X\\ENG.INI", ".\\A/B.INI", ".\\ABCD.INI",
                            "/etc/ENG.INI", "edtINIFile", ""})
        EXPECT_FALSE(isAcceptedStoreName(bad, FileKind::Text, "QMX64")) << bad;
}

// The caption state's layout, as translators' files hold it.
struct TextStateLayout : ::testing::Test {
    // A fresh directory per test, passed as both Paths arguments, so SettingsStore finds "T.INI"
    // inside it.
    TempDir dir;
    void SetUp() override { platform::setPaths(platform::Paths(dir.path(), dir.path())); }
};

TEST_F(TextStateLayout, ValuesAreTrimmedAndListsNeedAPositiveCount)
{
    // cmbA has Count=0 and cmbB has Count=2 with only Item0. Together they exercise both list
    // rules: a count that is not positive leaves the list untouched, and a missing ItemN reads as
    // empty.
    dir.write("T.INI", "[Login]\r\nbtnDone.Caption=   OK now   \r\nlblEmpty.Caption=\r\n"
                       "[Login.cmbA.Items]\r\nCount=0\r\nItem0=x\r\n"
                       "[Login.cmbB.Items]\r\nCount=2\r\nItem0=one\r\n");
    SettingsStore store("T.INI");
    QWidget w;
    auto* done = new QLabel("Done", &w);
    done->setObjectName("btnDone");
    auto* empty = new QLabel("Empty", &w);
    empty->setObjectName("lblEmpty");
    auto* a = new QComboBox(&w);
    a->setObjectName("cmbA");
    a->addItems({"a1", "a2"});
    auto* b = new QComboBox(&w);
    b->setObjectName("cmbB");
    b->addItems({"b1"});
    // Keys are Widget.Property under section Login; an Items key reads the section
    // Login.<widget>.Items.
    ComponentState state(&w, &store, "Login", {"btnDone.Caption", "lblEmpty.Caption", "cmbA.Items", "cmbB.Items"});
    state.restore();
    EXPECT_EQ(done->text(), "OK now");
    EXPECT_EQ(empty->text(), "") << "an empty value read by a state object empties the caption";
    EXPECT_EQ(a->count(), 2) << "Count 0 leaves the list";
    ASSERT_EQ(b->count(), 2);
    EXPECT_EQ(b->itemText(0), "one");
    EXPECT_EQ(b->itemText(1), "") << "a missing line reads as empty";

    // restoreBuiltIn brings back the texts the widgets held before restore, including cmbB's
    // single item.
    state.restoreBuiltIn();
    EXPECT_EQ(done->text(), "Done");
    EXPECT_EQ(empty->text(), "Empty");
    EXPECT_EQ(b->count(), 1);
}
