#include "app/TfrmMessageBox.h"
#include "app/TDMod.h"
#include "app/Utility.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct BoxFixture : ::testing::Test {
    TempDir prog;
    TempDir elsewhere;
    std::unique_ptr<TDMod> dmod;
    std::unique_ptr<TUtility> utility;
    std::unique_ptr<TfrmMessageBox> box;
    QStringList shown;
    QStringList captions;
    void SetUp() override
    {
        platform::setPaths(platform::Paths(prog.path(), elsewhere.path()));
        dmod = std::make_unique<TDMod>();
        utility = std::make_unique<TUtility>();
        box = std::make_unique<TfrmMessageBox>();
    }
    void TearDown() override { TUtility::setMessageBoxAnswerer({}); }
    int answer(const QString& text, int type, const QString& press)
    {
        TUtility::setMessageBoxAnswerer([&, press](TfrmMessageBox& b) {
            shown = b.VisibleButtons();
            captions.clear();
            for (const QString& n : shown)
                captions << b.button(n)->text();
            return press;
        });
        return TUtility::ShowMessageBox(text, "Caption", type);
    }
};

} // namespace

TEST_F(BoxFixture, ButtonSetsCaptionsAndResults)
{
    struct Case {
        int type;
        QStringList buttons;
        QStringList captions;
        QList<int> results;
    };
    const Case cases[] = {
        {0x00, {"btnOK"}, {"OK"}, {1}},
        {0x30, {"btnOK"}, {"OK"}, {1}},
        {0x40, {"btnOK"}, {"OK"}, {1}},
        {0x02, {"btnYes", "btnNo", "btnCancel"}, {"Abort", "Retry", "Ignore"}, {6, 1, 2}},
        {0x23, {"btnYes", "btnNo", "btnCancel"}, {"Yes", "No", "Cancel"}, {6, 1, 2}},
        {0x24, {"btnYes1", "btnNo1"}, {"Yes", "No"}, {6, 1}},
        {0x34, {"btnYes1", "btnNo1"}, {"Yes", "No"}, {6, 1}},
        {0x05, {"btnYes", "btnCancel"}, {"Retry", "Cancel"}, {6, 2}},
    };
    for (const Case& c : cases)
        for (int i = 0; i < c.buttons.size(); ++i) {
            EXPECT_EQ(answer("text", c.type, c.buttons[i]), c.results[i]) << c.type << " " << c.buttons[i].toStdString();
            EXPECT_EQ(shown, c.buttons) << c.type;
            EXPECT_EQ(captions, c.captions) << c.type;
        }
}

TEST_F(BoxFixture, UnknownTypesReportThemselvesAndReturnZero)
{
    for (int type : {1, 6, 15, 0x31}) {
        QString text, caption;
        TUtility::setMessageBoxAnswerer([&](TfrmMessageBox& b) {
            text = b.Lines().join('|');
            caption = b.windowTitle();
            return QString("btnOK");
        });
        EXPECT_EQ(TUtility::ShowMessageBox("real text", "real caption", type), 0) << type;
        EXPECT_EQ(text, "Response Type");
        EXPECT_EQ(caption, "OOPS!!");
    }
}

TEST(MessageBoxLines, SplitAtLineFeeds)
{
    struct Case { const char* text; QStringList lines; };
    const Case cases[] = {
        {"one", {"one"}},
        {"a\nb\nc", {"a", "b", "c"}},
        {"ends\n", {"ends"}},
        {"a\n\nb", {"a", "", "b"}},
        {"dos\r\nline", {"dos", "line"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TfrmMessageBox::SplitLines(c.text), c.lines) << c.text;
}

TEST_F(BoxFixture, TranslatedButtonCaptionsComeFromTheTable)
{
    QStringList texts = TUtility::BuiltInMessages();
    texts[141] = "Oui";
    texts[142] = "Non";
    utility->SetMessages(texts);
    answer("q", 4, "btnNo1");
    EXPECT_EQ(captions, (QStringList{"Oui", "Non"}));
}

TEST_F(BoxFixture, ClosingStoresPositionInTheProgramFolder)
{
    box->move(123, 45);
    answer("text", 0, "btnOK"); // restores (nothing yet), then saves on close
    platform::IniFile pos(prog.file("QMX64.POS"));
    EXPECT_TRUE(pos.sectionExists("TfrmMessageBox"));
    EXPECT_TRUE(pos.readString("TfrmMessageBox", "NormalPos").startsWith("123,45,"));
    EXPECT_TRUE(platform::IniFile(prog.file("QMX64.XXX")).valueExists("TfrmMessageBox", "cbShowCaution.Checked"));
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

TEST_F(BoxFixture, RealModalBoxReturnsTheClickedButton)
{
    // The box really runs modally here; a timer presses No from inside its loop.
    QTimer::singleShot(0, [&] { box->btnNo->click(); });
    EXPECT_EQ(TUtility::ShowMessageBox("Save?", "Query", 0x23), 1);
    // A box asked for while the shared one is open gets its own window.
    int inner = -1;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<TfrmMessageBox*>(w); b && b != box.get() && b->isVisible())
                    b->btnOK->click();
        });
        inner = TUtility::ShowMessageBox("inner", "Inner", 0);
        EXPECT_EQ(box->Lines(), QStringList{"outer"});
        box->btnYes1->click();
    });
    EXPECT_EQ(TUtility::ShowMessageBox("outer", "Outer", 4), 6);
    EXPECT_EQ(inner, 1);
}
