/*
 * Tests the program's small dialogs (value entry, About, data version, expander notice, splash
 * screen and saving notice) by running each one modally and playing steps inside its loop. The
 * fixture's FakeFormServices supplies the version information, the pending-translation flag and a
 * count of text-state saves that the tests set and read. One form object is often shown several
 * times, so the tests also check what each show resets.
 */
#include "app/TSplashScreen.h"
#include "support/ModalGuard.h"
#include "app/TfrmAbout.h"
#include "app/TfrmSaving.h"
#include "app/TfrmValue.h"
#include "app/TfrmVersion.h"
#include "config/files/ConfigState.h"
#include "app/TfrmXNotice.h"
#include "support/TempDir.h"
#include "FakeFormServices.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the dialog modally and plays the steps once it is in its modal
// loop; a step that leaves the dialog open hands over to the next one.
int runModal(QDialog& dialog, std::vector<std::function<void()>> steps)
{
    // next indexes the step to play; a step runs only while this dialog is the active modal
    // widget, so after a step that keeps it open the next waits for its loop to return.
    size_t next = 0;
    QTimer poll;
    // Polling every 5 ms does nothing until exec makes the dialog modal; after the last step it
    // fails the test and ends the dialog with -1 rather than let it hang.
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
        if (QApplication::activeModalWidget() != &dialog)
            return;
        if (next < steps.size()) {
            steps[next++]();
        } else {
            ADD_FAILURE() << "the dialog stayed open after its last step";
            dialog.done(-1);
        }
    });
    poll.start(5);
    // Marks the coming modal window as one the test drives.
    expectModalWindow();
    return dialog.exec();
}

void key(QWidget* w, const char* text)
{
    QTest::keyClicks(w, text);
}

class NoticeDialogsTest : public ::testing::Test {
protected:
    FakeFormServices services;
};

TEST_F(NoticeDialogsTest, ValueEntryInNumberMode)
{
    struct Case {
        const char* name;
        const char* typed;
        std::function<void(TfrmValue&)> finish;
        int result;
        int value;
    };
    // Enter on 0 cancels with 2 while Done on 0 accepts with the value 1; Escape and Cancel give 2
    // but keep the typed value, and typing 101 ends with 10.
    const Case cases[] = {
        {"Enter on 0 cancels", "0", [](TfrmValue& f) { QTest::keyClick(f.Value, Qt::Key_Return); }, 2, 0},
        {"Enter on a number", "17", [](TfrmValue& f) { QTest::keyClick(f.Value, Qt::Key_Enter); }, 1, 17},
        {"Done on 0 gives 1", "0", [](TfrmValue& f) { f.btnDone->click(); }, 1, 1},
        {"Done on a number", "100", [](TfrmValue& f) { f.btnDone->click(); }, 1, 100},
        {"Escape", "5", [](TfrmValue& f) { QTest::keyClick(f.Value, Qt::Key_Escape); }, 2, 5},
        {"Cancel", "5", [](TfrmValue& f) { f.btnCancel->click(); }, 2, 5},
        {"above the range", "101", [](TfrmValue& f) { f.btnDone->click(); }, 1, 10},
    };
    // One form serves every case, so each case also proves the field is back at 0 when shown
    // again.
    TfrmValue form;
    form.setNumberMode(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int result = runModal(form, {[&] {
            EXPECT_EQ(form.Value->text(), "0") << "every show starts at 0";
            EXPECT_EQ(form.focusWidget(), form.Value);
            EXPECT_FALSE(form.AValue->isVisible());
            // Selecting all first makes the typed text replace the 0.
            form.Value->selectAll();
            key(form.Value, c.typed);
            c.finish(form);
        }});
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(form.value(), c.value);
    }
    EXPECT_EQ(form.windowTitle(), "Enter Value");
}

TEST_F(NoticeDialogsTest, ValueEntryInLetterMode)
{
    TfrmValue form;
    form.setNumberMode(false);

    EXPECT_EQ(runModal(form, {[&] {
                  EXPECT_EQ(form.focusWidget(), form.AValue);
                  // A lowercase b is kept as B, and typing it closes the dialog with 1 without
                  // pressing Done.
                  key(form.AValue, "b");
              }}),
              1);
    EXPECT_EQ(form.letter(), "B");

    // "C" is refused and an empty field keeps the dialog open on Done.
    form.AValue->clear();
    // C is refused and leaves the field empty, Done on an empty field keeps the dialog open and
    // puts focus back in the field, and Escape then gives 2.
    EXPECT_EQ(runModal(form, {[&] { key(form.AValue, "C"); },
                              [&] {
                                  EXPECT_EQ(form.letter(), "");
                                  form.btnDone->setFocus();
                                  form.btnDone->click();
                              },
                              [&] {
                                  EXPECT_EQ(form.focusWidget(), form.AValue);
                                  QTest::keyClick(form.AValue, Qt::Key_Escape);
                              }}),
              2);

    form.AValue->setText("A");
    EXPECT_EQ(runModal(form, {[&] { form.btnDone->click(); }}), 1);
}

TEST_F(NoticeDialogsTest, TranslatedCaptionIsTakenOnShowAndSavedBackOnClose)
{
    TfrmValue form;
    // Form is a label holding the caption: the dialog takes it as its title when shown, and copies
    // an edited title back only while services.pending is set, saving the text state once.
    form.Form->setText("Wert eingeben");
    runModal(form, {[&] {
        EXPECT_EQ(form.windowTitle(), "Wert eingeben");
        form.setWindowTitle("Edited by translator");
        form.btnCancel->click();
    }});
    EXPECT_EQ(form.Form->text(), "Wert eingeben") << "nothing pending: the label keeps its text";
    EXPECT_EQ(services.textStateSaves, 0);

    services.pending = true;
    runModal(form, {[&] {
        form.setWindowTitle("Edited by translator");
        form.btnCancel->click();
    }});
    EXPECT_EQ(form.Form->text(), "Edited by translator");
    EXPECT_EQ(services.textStateSaves, 1);
}

TEST_F(NoticeDialogsTest, AboutBoxShowsTheVersionOrSaysThereIsNone)
{
    TfrmAbout about;
    about.URL->setText("Unsere Seite: evil.example"); // a translation may change the caption only
    EXPECT_EQ(runModal(about, {[&] {
                  EXPECT_EQ(about.windowTitle(), "About Corvane");
                  EXPECT_EQ(about.HdngLab->text(), "QMX64 1.0.0.0");
                  EXPECT_EQ(about.BldLab->text(), "Build 1.0.0.0");
                  about.URL->setText("www.corvane.example");
                  about.grab().save(testOutputDir() + "/aboutbox.png");
                  about.DoneBtn->click();
              }}),
              1);
    EXPECT_EQ(TfrmAbout::LinkTarget(), QUrl("https://www.corvane.example/"));

    // With no version information the heading shows just the name and the build label says there
    // is none.
    services.version.reset();
    runModal(about, {[&] {
        EXPECT_EQ(about.HdngLab->text(), "Corvane");
        EXPECT_EQ(about.BldLab->text(), "No Version Information");
        about.DoneBtn->click();
    }});
}

TEST_F(NoticeDialogsTest, DataVersionDialogReportsARealChangeOnly)
{
    TfrmVersion form;
    EXPECT_EQ(form.rgDataVersion->items(), (QStringList{"1A (1.07)", "1B (2.00)", "1C (2.10+) "}));
    auto click = [&](int i) { QTest::mouseClick(form.rgDataVersion->buttons()->button(i), Qt::LeftButton); };

    form.VersionChanged = 1;
    // VersionChanged is cleared on show and is 1 only while the choice differs from the one shown
    // at start, so choosing 0 and then 2 again leaves it 0.
    EXPECT_EQ(runModal(form, {[&] {
                  EXPECT_EQ(form.windowTitle(), "Version");
                  EXPECT_EQ(form.VersionChanged, 0);
                  EXPECT_EQ(form.rgDataVersion->itemIndex(), 2);
                  click(0);
                  EXPECT_EQ(form.VersionChanged, 1);
                  click(2);
                  form.btnClose->click();
              }}),
              1);
    EXPECT_EQ(form.VersionChanged, 0);
    EXPECT_EQ(form.rgDataVersion->itemIndex(), 2);

    runModal(form, {[&] {
        click(1);
        form.btnClose->click();
    }});
    EXPECT_EQ(form.VersionChanged, 1);
    EXPECT_EQ(form.rgDataVersion->itemIndex(), 1);
    EXPECT_EQ(DataVersionChoice, 1) << "the dialog changes the program's one choice";

    DataVersionChoice = 0; // as after identifying a 1A panel
    runModal(form, {[&] {
        EXPECT_EQ(form.rgDataVersion->itemIndex(), 0);
        form.btnClose->click();
    }});
    EXPECT_EQ(form.VersionChanged, 0);
    // Puts the shared choice back for later tests.
    DataVersionChoice = files::ChoiceFor1C;
}

TEST_F(NoticeDialogsTest, NoticeDialogTellsAboutExpanders)
{
    TfrmXNotice notice;
    EXPECT_EQ(runModal(notice, {[&] {
                  EXPECT_EQ(notice.windowTitle(), "Warning!!");
                  EXPECT_EQ(notice.Label1->text(), "Expanders (if any) will be updated AFTER you stop comms.");
                  notice.btnClose->click();
              }}),
              1);
}

TEST_F(NoticeDialogsTest, SplashLinesStartEmptyAndShowWhatStartUpWrites)
{
    // Showing the splash clears text set before it, so only what start-up writes afterwards
    // appears.
    TSplashScreen splash;
    EXPECT_TRUE(splash.SPText->text().isEmpty());
    splash.lblLoadState->setText("Geladen");
    splash.show();
    EXPECT_TRUE(splash.SPText->text().isEmpty());
    EXPECT_TRUE(splash.lblLoadState->text().isEmpty());
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    splash.SPText->setText("Initialisierung - Bitte warten");
    splash.lblLoadState->setText(splash.lblLoadState->text() + "Anmelden.");
    EXPECT_EQ(splash.SPText->text(), "Initialisierung - Bitte warten");
    EXPECT_EQ(splash.lblLoadState->text(), "Anmelden.");
}

TEST_F(NoticeDialogsTest, SavingNoticeIsAModelessBorderlessLabel)
{
    // The notice must stay modeless and frameless and say it is saving the configuration.
    TfrmSaving saving;
    saving.show();
    EXPECT_TRUE(saving.isVisible());
    EXPECT_FALSE(saving.isModal());
    EXPECT_TRUE(saving.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(saving.Label1->text(), "Saving Configuration");
}

} // namespace
