/*
 * Tests the shared message box through TUtility::ShowMessageBox: a type number picks which buttons
 * show, their captions and the value each returns, and unknown types give a fixed report and zero.
 * Most tests install an answerer with setMessageBoxAnswerer that sees the prepared box and names
 * the button to press, instead of the box running modally. Other tests check line splitting,
 * captions taken from the message table, the position file written on close, a box opened while
 * the shared one is open, the box's layout with long texts, and that an unanswered modal window
 * ends the test with a report naming it.
 */
#include "app/TfrmMessageBox.h"
#include "app/TDMod.h"
#include "app/Utility.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "support/ModalGuard.h"
#include "support/NextModal.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Each test gets fresh temporary program and other folders, registered with setPaths before TDMod,
// TUtility and the box are built, so the files they write land there and a test can tell which
// folder was written.
struct BoxFixture : ::testing::Test {
    TempDir prog;
    TempDir elsewhere;
    std::unique_ptr<TDMod> dmod;
    std::unique_ptr<TUtility> utility;
    std::unique_ptr<TfrmMessageBox> box;
    // Filled by answer's answerer: the object names of the visible buttons, then their texts in
    // the same order.
    QStringList shown;
    QStringList captions;
    void SetUp() override
    {
        platform::setPaths(platform::Paths(prog.path(), elsewhere.path()));
        dmod = std::make_unique<TDMod>();
        utility = std::make_unique<TUtility>();
        box = std::make_unique<TfrmMessageBox>();
    }
    // Clearing the answerer keeps this test's lambda, which captures the fixture by reference,
    // from being called after the fixture is gone.
    void TearDown() override { TUtility::setMessageBoxAnswerer({}); }
    // Shows text with the given type and returns ShowMessageBox's result; the answerer records the
    // visible buttons and captions before naming the button to press, with press captured by value
    // and the fixture by reference.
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
    // One case per type, with the visible buttons in order, their captions, and the result
    // pressing each one returns, matched by index.
    struct Case {
        int type;
        QStringList buttons;
        QStringList captions;
        QList<int> results;
    };
    // Results follow the button, not its caption: btnYes and btnYes1 give 6, btnNo and btnNo1 give
    // 1, btnCancel 2 and btnOK 1. So Abort under 0x02 returns 6, and Retry under 0x05 also returns
    // 6.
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
    // Each button is pressed in a call of its own, so a type with three buttons shows the box
    // three times and each showing must list the same buttons.
    for (const Case& c : cases)
        for (int i = 0; i < c.buttons.size(); ++i) {
            EXPECT_EQ(answer("text", c.type, c.buttons[i]), c.results[i]) << c.type << " " << c.buttons[i].toStdString();
            EXPECT_EQ(shown, c.buttons) << c.type;
            EXPECT_EQ(captions, c.captions) << c.type;
        }
}

TEST_F(BoxFixture, UnknownTypesReportThemselvesAndReturnZero)
{
    // These types have no button set: whatever text and caption are passed, the box shows
    // "Response Type" under "OOPS!!", and the result is 0 even though btnOK is pressed.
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
    // SplitLines breaks at each line feed, drops a trailing one, keeps empty middle lines and
    // removes a carriage return before a line feed.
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
    // Captions are looked up by number in the message table; 141 and 142 are the Yes and No
    // captions, so replacing them changes what type 4 shows.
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
    // The x and y set by move before showing are what gets stored, since nothing was stored yet to
    // restore over them.
    EXPECT_TRUE(pos.readString("TfrmMessageBox", "NormalPos").startsWith("123,45,"));
    // A second file in the program folder gets the check box state.
    EXPECT_TRUE(platform::IniFile(prog.file("QMX64.XXX")).valueExists("TfrmMessageBox", "cbShowCaution.Checked"));
    // Nothing may be written to the other folder.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

TEST_F(BoxFixture, RealModalBoxReturnsTheClickedButton)
{
    // The box really runs modally here; a timer presses No from inside its loop.
    ModalWindowsDriven driven;
    // The timer fires once exec's loop runs, so the click lands on the open box; No under type
    // 0x23 returns 1.
    QTimer::singleShot(0, [&] { box->btnNo->click(); });
    EXPECT_EQ(TUtility::ShowMessageBox("Save?", "Query", 0x23), 1);
    // A box asked for while the shared one is open gets its own window.
    int inner = -1;
    // The outer timer runs inside the outer box's loop and asks for a second box while the shared
    // one is open; the inner timer, queued before that call, runs inside the second box's loop and
    // clicks OK on any visible box other than the shared one.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<TfrmMessageBox*>(w); b && b != box.get() && b->isVisible())
                    b->btnOK->click();
        });
        inner = TUtility::ShowMessageBox("inner", "Inner", 0);
        // The shared box still holds the outer text, so the second box did not reuse it.
        EXPECT_EQ(box->Lines(), QStringList{"outer"});
        // btnYes1 of type 4 gives the 6 checked below.
        box->btnYes1->click();
    });
    EXPECT_EQ(TUtility::ShowMessageBox("outer", "Outer", 4), 6);
    EXPECT_EQ(inner, 1);
}

// --- usability: the box's look
// The icon the type names, the text in the enabled colour, and the whole
// text on show however long it is.
TEST_F(BoxFixture, ShowsTheIconOfItsTypeAndTheWholeTextEnabled)
{
    const struct {
        int type;
        bool icon;
    } cases[] = {{0, false}, {0x04, false}, {0x10, true}, {0x24, true}, {0x30, true}, {0x40, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Prepare fills the box without showing it.
        ASSERT_TRUE(box->Prepare("text", "Caption", c.type));
        EXPECT_EQ(!box->imgIcon->isHidden(), c.icon);
        EXPECT_EQ(box->imgIcon->pixmap().isNull(), !c.icon);
    }

    const QString longLine = "COM1 (/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0) cannot be "
                             "opened: No such file or directory.";
    // One line, long lines that wrap, and twelve short lines; for each, neither scroll bar may be
    // needed.
    const QString texts[] = {
        "Translation Active - Click Done Again",
        longLine + "\nChoose another port in Communications > Source, or name the device of COM1 in "
                   "/home/installer/.config/qmx64/Registry.ini, section [Ports] (for example COM1=/dev/ttyUSB0).",
        "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12",
        longLine + longLine + longLine + longLine + longLine, // wraps at the screen's share
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        ASSERT_TRUE(box->Prepare(text, "Warning!!", 0x30));
        box->show();
        // Processing events lets the shown box lay itself out before its sizes are read.
        QApplication::processEvents();
        EXPECT_TRUE(box->memMessage->isEnabled()) << "drawn in the disabled text colour";
        // A scroll bar maximum of 0 means the whole text fits without scrolling.
        EXPECT_EQ(box->memMessage->verticalScrollBar()->maximum(), 0) << "lines cut off";
        EXPECT_EQ(box->memMessage->horizontalScrollBar()->maximum(), 0) << "line cut off";
        EXPECT_LE(box->frameGeometry().width(), box->screen()->availableGeometry().width());
        // The box must be at least 452 wide yet no wider than the screen's free area, with the OK
        // button below the message panel and inside the box.
        EXPECT_GE(box->width(), 452);
        EXPECT_GE(box->btnOK->geometry().top(), box->pnlMessage->geometry().bottom()) << "text under the button";
        EXPECT_LE(box->btnOK->geometry().bottom(), box->height());
        if (text.contains("Choose another port"))
            box->grab().save(testOutputDir() + "/messagebox-warning.png"); // for a person to look at
        box->hide();
    }
}
// --- end usability

// A modal window that a test meets and does not answer ends that test at
// once, naming the window, instead of holding it until the time-out.
TEST(UnexpectedModalWindows, EndTheTestAtOnceNamingTheWindow)
{
    struct Case {
        const char* what;
        void (*meet)();
        const char* told; // a pattern of what stderr says
    };
    // Each case opens one modal window that nothing answers: a box whose answerer names btnOK
    // though type 0x24 shows only btnYes1 and btnNo1, an undriven dialog, a QMessageBox, and a
    // dialog whose onNextModal step fails.
    const Case cases[] = {
        {"a question answered with a button it does not have",
         [] {
             TUtility::setMessageBoxAnswerer([](TfrmMessageBox&) { return QStringLiteral("btnOK"); });
             TUtility::ShowMessageBox("Overwrite the current values?", "Warning!!", 0x24);
         },
         "does not expect it.*TfrmMessageBox.*Warning!!.*Overwrite the current values\\?.*Yes, No"},
        {"a dialog nobody drives",
         [] {
             QDialog dialog;
             dialog.setWindowTitle("Surprise");
             dialog.exec();
         },
         "does not expect it.*QDialog.*Surprise"},
        {"Qt's own message box",
         [] { QMessageBox::critical(nullptr, "Oops", "Nobody reads this"); },
         "does not expect it.*QMessageBox.*Oops.*Nobody reads this"},
        {"a window whose driving step gives up",
         [] {
             onNextModal([](QWidget*) { FAIL() << "the step gives up"; });
             QDialog dialog;
             dialog.setWindowTitle("Abandoned");
             dialog.exec();
         },
         "the step of the test that drives it failed.*Abandoned"},
    };
    for (const Case& c : cases) {
        QElapsedTimer took;
        took.start();
        // The case runs in the test program started again; should nothing end
        // it, the alarm does, well before ctest's time-out would.
        EXPECT_EXIT(
            {
                alarm(20);
                c.meet();
            },
            ::testing::ExitedWithCode(1), c.told)
            << c.what;
        // The time check shows the exit came from the guard at once and not from waiting out the
        // alarm.
        EXPECT_LT(took.elapsed(), 20000) << c.what;
    }
}
