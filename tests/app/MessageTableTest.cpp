/*
 * Tests TUtility's numbered message table: built-in texts by number, numbers outside it coming
 * back as text, the program's own texts that follow the designed ones, and how the table is saved
 * to and restored from the INI file's TUtility.MsgList.Items section as a Count plus ItemN values.
 * The fixture points both folders at one temporary directory, so Comps->save and restore use the
 * INI file there.
 */
#include "app/StateObjects.h"
#include "app/TDMod.h"
#include "app/Utility.h"
#include "platform/MessageTexts.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

struct UtilityFixture : ::testing::Test {
    TempDir dir;
    std::unique_ptr<TDMod> dmod;
    std::unique_ptr<TUtility> utility;
    void SetUp() override
    {
        platform::setPaths(platform::Paths(dir.path(), dir.path()));
        dmod = std::make_unique<TDMod>();
        utility = std::make_unique<TUtility>();
    }
};

} // namespace

TEST(MessageTable, BuiltInTextsByNumber)
{
    struct Case { int n; const char* text; };
    // A number with no text, such as 104 or 367, gives the number itself.
    const Case cases[] = {
        {0, "untitled"}, {1, "Error"}, {75, "Opening Communiations Port.."}, {104, "104"},
        {141, "Yes"}, {147, "Ignore"}, {186, "System Log (%s) Exported"},
        {290, "Expanders (if any) will be updated AFTER you stop comms."}, {367, "367"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TUtility::GetMessageText(c.n), c.text) << c.n;
    EXPECT_EQ(TUtility::BuiltInMessages().size(), app::MessageCount);
    // Outside the table: a programming error, reported and never a crash.
    EXPECT_EQ(TUtility::GetMessageText(app::MessageCount), QString::number(app::MessageCount));
    EXPECT_EQ(TUtility::GetMessageText(-1), "-1");
}

// The program's own texts follow the designed ones: each has its English,
// and the libraries read them through the table once it exists.
TEST_F(UtilityFixture, OwnTextsFollowTheTableAndALanguageReplacesThem)
{
    using namespace platform::own_text;
    // Own texts begin at 368, right after the designed table's last entry 367; as the saved Count
    // is End here and MessageCount below, the table runs through them.
    ASSERT_EQ(First, 368);
    // Each own text has non-empty English that is not its bare number, and GetMessageText returns
    // that English.
    for (int n = First; n < End; ++n) {
        const QString english = QString::fromLatin1(platform::ownTextEnglish(n));
        EXPECT_FALSE(english.isEmpty()) << n;
        EXPECT_NE(english, QString::number(n)) << n;
        EXPECT_EQ(TUtility::GetMessageText(n), english) << n;
    }
    utility->Comps->save();
    platform::IniFile ini(dir.file("QMX64.INI"));
    EXPECT_EQ(ini.readInteger("TUtility.MsgList.Items", "Count", 0), End);
    EXPECT_EQ(ini.readString("TUtility.MsgList.Items", QString("Item%1").arg(FileInUse)),
              "the file is in use by another program");

    // A translation written to the file and restored reaches platform::messageText, the lookup the
    // libraries use.
    ini.writeString("TUtility.MsgList.Items", QString("Item%1").arg(FileInUse), "die Datei ist in Gebrauch");
    utility->Comps->restore();
    EXPECT_EQ(platform::messageText(FileInUse), "die Datei ist in Gebrauch");
    // A file written before these texts existed keeps them in English.
    ini.writeInteger("TUtility.MsgList.Items", "Count", 368);
    utility->Comps->restore();
    EXPECT_EQ(platform::messageText(FileInUse), "the file is in use by another program");
}

TEST_F(UtilityFixture, SavesTheTableAsAListSection)
{
    utility->Comps->save();
    platform::IniFile ini(dir.file("QMX64.INI"));
    EXPECT_EQ(ini.readInteger("TUtility.MsgList.Items", "Count", 0), app::MessageCount);
    EXPECT_EQ(ini.readString("TUtility.MsgList.Items", "Item0"), "untitled");
    EXPECT_EQ(ini.readString("TUtility.MsgList.Items", "Item367"), "367");
}

// Every numbered text, built-in and as a translator writes it, comes back
// from the language file as it went in: a line break (texts 368, 370, 382,
// 384 have one) does not end the value at the next start.
TEST_F(UtilityFixture, EveryNumberedTextReadsBackFromALanguageFile)
{
    const QStringList builtIn = TUtility::BuiltInMessages();
    for (int n : {368, 370, 382, 384})
        ASSERT_TRUE(builtIn[n].contains('\n')) << n;
    QStringList translated;
    for (int n = 0; n < app::MessageCount; ++n)
        translated << QStringLiteral("Nr. #%1:\r\n%2\n#10 ist kein Umbruch\n").arg(n).arg(builtIn[n]);
    for (const QStringList& texts : {builtIn, translated}) {
        utility->MsgList = texts;
        utility->Comps->save();
        const QByteArray file = dir.read("QMX64.INI");
        // Every line feed in the file belongs to a CRLF, so no value's own line break is written
        // bare.
        EXPECT_EQ(file.count('\n'), file.count("\r\n")) << "a value holds a bare line break";
        // Placeholders overwrite the table before restore, so a match proves each value came from
        // the file.
        utility->MsgList = QStringList(app::MessageCount, QStringLiteral("x"));
        utility->Comps->restore();
        ASSERT_EQ(utility->MsgList.size(), app::MessageCount);
        for (int n = 0; n < app::MessageCount; ++n)
            EXPECT_EQ(utility->MsgList[n], texts[n]) << n;
    }
}

TEST_F(UtilityFixture, LanguageTextsReplaceAndShortTablesKeepTheRest)
{
    platform::IniFile ini(dir.file("QMX64.INI"));
    // A Count of 2 replaces only texts 0 and 1; the rest keep their built-in texts and the table
    // keeps its full length.
    ini.writeInteger("TUtility.MsgList.Items", "Count", 2);
    ini.writeString("TUtility.MsgList.Items", "Item0", "sans titre");
    ini.writeString("TUtility.MsgList.Items", "Item1", "Erreur");
    utility->Comps->restore();
    EXPECT_EQ(TUtility::GetMessageText(0), "sans titre");
    EXPECT_EQ(TUtility::GetMessageText(1), "Erreur");
    EXPECT_EQ(TUtility::GetMessageText(141), "Yes"); // beyond the file: built-in text
    EXPECT_EQ(utility->MsgList.size(), app::MessageCount);
}

TEST_F(UtilityFixture, DamagedOrMissingTableLeavesTheTextsAlone)
{
    platform::IniFile ini(dir.file("QMX64.INI"));
    utility->Comps->restore(); // no file at all
    EXPECT_EQ(TUtility::GetMessageText(0), "untitled");
    // A negative Count makes restore read nothing, so Item0 is ignored.
    ini.writeString("TUtility.MsgList.Items", "Count", "-5");
    ini.writeString("TUtility.MsgList.Items", "Item0", "x");
    utility->Comps->restore();
    EXPECT_EQ(TUtility::GetMessageText(0), "untitled");
}
