/*
 * Tests how window placement and control properties are saved to and restored from the data
 * module's INI-style files. The fixture points the platform paths at a fresh temporary folder
 * before building TDMod, so PosFile, RegFile and IniFile start empty in each test and live in that
 * folder. FormState handles placement as a NormalPos rectangle plus a ShowCmd value.
 * ComponentState handles "control.Property" entries, and gives each list its own section. Tests
 * either save one window's state and restore it into a second window, or write the file directly
 * and check what a restore does with it.
 */
#include "app/ControlProperty.h"
#include "app/StateObjects.h"
#include "app/TDMod.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Three named children, whose object names are what the "name.Property" keys below refer to; a
// second Window with the same names is the target each restore is checked against.
struct Window : QWidget {
    QLineEdit* edit = new QLineEdit(this);
    QCheckBox* check = new QCheckBox(this);
    QComboBox* list = new QComboBox(this);
    Window()
    {
        edit->setObjectName("edtINIFile");
        check->setObjectName("FaxDefeat");
        list->setObjectName("cmbLanguage");
    }
};

struct StateFixture : ::testing::Test {
    TempDir dir;
    std::unique_ptr<TDMod> dmod;
    // TDMod is built only after the paths are set, so the files it opens resolve under dir, which
    // the first test then reads back directly as QMX64.POS.
    void SetUp() override
    {
        platform::setPaths(platform::Paths(dir.path(), dir.path()));
        dmod = std::make_unique<TDMod>();
    }
};

} // namespace

TEST_F(StateFixture, WindowPositionAndStateRoundTrip)
{
    Window a;
    a.setGeometry(40, 60, 300, 200);
    FormState(&a, &dmod->PosFile, "TMainForm").save();
    // NormalPos holds left, top, right and bottom rather than width and height: 40+300 gives 340
    // and 60+200 gives 260.
    EXPECT_EQ(platform::IniFile(dir.file("QMX64.POS")).readString("TMainForm", "NormalPos"), "40,60,340,260");
    // A window that is neither maximized nor minimized is saved with ShowCmd 1.
    EXPECT_EQ(platform::IniFile(dir.file("QMX64.POS")).readInteger("TMainForm", "ShowCmd", 0), 1);

    Window b;
    // The same FormState object is restored twice, so the second restore has to read the file
    // again to see the ShowCmd written in between.
    FormState restore(&b, &dmod->PosFile, "TMainForm");
    restore.restore();
    EXPECT_EQ(b.geometry(), QRect(40, 60, 300, 200));

    // A ShowCmd of 3 is what the restore turns into Qt::WindowMaximized.
    dmod->PosFile.writeInteger("TMainForm", "ShowCmd", 3);
    restore.restore();
    EXPECT_TRUE(b.windowState() & Qt::WindowMaximized);
}

TEST_F(StateFixture, DamagedPlacementIsIgnored)
{
    Window w;
    w.setGeometry(10, 10, 200, 100);
    // Each placement is broken in a different way: three fields, non-numeric fields, right and
    // bottom below left and top, or a huge width. Each one must leave the 10,10,200,100 geometry
    // as it was set.
    for (const char* bad : {"1,2,3", "a,b,c,d", "100,100,50,50", "0,0,99999999,10"}) {
        dmod->PosFile.writeString("S", "NormalPos", bad);
        FormState(&w, &dmod->PosFile, "S").restore();
        EXPECT_EQ(w.geometry(), QRect(10, 10, 200, 100)) << bad;
    }
}

TEST_F(StateFixture, SettingsAndListsRoundTripAndActiveNeverSavesUnread)
{
    Window a;
    a.edit->setText(".\\FRA.INI");
    a.check->setChecked(true);
    a.list->addItems({"ENG English", "FRA French"});
    // gone.Text names no child of the window, so save and restore have to skip it without failing
    // or stopping the other keys.
    const QStringList props{"edtINIFile.Text", "FaxDefeat.Checked", "cmbLanguage.Items", "gone.Text"};
    ComponentState active(&a, &dmod->RegFile, "TMainForm", props);
    // An active state writes nothing until it has been restored once, as the next assertion shows.
    active.setActive(true);
    active.save();
    EXPECT_FALSE(dmod->RegFile.sectionExists("TMainForm")) << "active and never restored";
    active.restore(); // nothing stored yet: the controls keep their values
    EXPECT_EQ(a.edit->text(), ".\\FRA.INI");
    // Once a restore has run, even one that found nothing, saving works. A boolean is stored as
    // the text True, and a list as its own section with a Count entry.
    active.save();
    EXPECT_EQ(dmod->RegFile.readString("TMainForm", "FaxDefeat.Checked"), "True");
    EXPECT_EQ(dmod->RegFile.readInteger("TMainForm.cmbLanguage.Items", "Count", 0), 2);

    Window b;
    ComponentState(&b, &dmod->RegFile, "TMainForm", props).restore();
    EXPECT_EQ(b.edit->text(), ".\\FRA.INI");
    EXPECT_TRUE(b.check->isChecked());
    EXPECT_EQ(b.list->count(), 2);
    EXPECT_EQ(b.list->itemText(1), "FRA French");

    // An emptied list erases its old section.
    b.list->clear();
    ComponentState(&b, &dmod->RegFile, "TMainForm", props).save();
    EXPECT_FALSE(dmod->RegFile.sectionExists("TMainForm.cmbLanguage.Items"));
}

TEST_F(StateFixture, AListStoredWithoutTheWindowsSectionIsRestored)
{
    // Only the list's own section, its name in another case: the window's
    // section itself is missing, yet the list is the window's.
    dmod->RegFile.writeInteger("tmainform.CMBLANGUAGE.items", "Count", 1);
    dmod->RegFile.writeString("tmainform.CMBLANGUAGE.items", "Item0", "DEU Deutsch");
    Window w;
    w.edit->setText("kept");
    // Section names match regardless of case. The missing window section leaves edtINIFile
    // untouched, while the list is still filled from its own section.
    ComponentState(&w, &dmod->RegFile, "TMainForm", {"edtINIFile.Text", "cmbLanguage.Items"}).restore();
    ASSERT_EQ(w.list->count(), 1);
    EXPECT_EQ(w.list->itemText(0), "DEU Deutsch");
    EXPECT_EQ(w.edit->text(), "kept");
}

// A restore sets again only what a control does not show already: a text
// the program showed at run time ("Dial" on btnStart) gives way to the
// stored caption, the same as the design caption as it is.
TEST_F(StateFixture, ARunTimeTextGivesWayToTheStoredCaptionAtARestore)
{
    Window w;
    auto* button = new QPushButton("Start", &w);
    button->setObjectName("btnStart");
    // Marks Dial as text the program showed at run time, so the restore treats the button as not
    // showing the stored caption and sets Start, even though Start equals the design caption.
    control_property::setRunTimeCaption(button, "Dial");
    dmod->IniFile.writeString("TMainForm", "btnStart.Caption", "Start");
    ComponentState state(&w, &dmod->IniFile, "TMainForm", {"btnStart.Caption"});
    state.restore();
    EXPECT_EQ(button->text(), "Start");
}

// A second restore from a file unchanged since the first takes what it held
// from the first, but looks up a control added in between and sees a change.
TEST_F(StateFixture, ARestoreFromAnUnchangedFileStillFindsANewControlAndAChange)
{
    Window w;
    // The file stays open across all three restores and is closed only at the end of the test.
    dmod->IniFile.open();
    dmod->IniFile.writeString("TMainForm", "lblNew.Caption", "Stored");
    dmod->IniFile.writeString("TMainForm", "edtINIFile.Text", "first");
    QStringList keys{"edtINIFile.Text"};
    ComponentState state(&w, &dmod->IniFile, "TMainForm");
    // The property list comes from this callback at each restore, so appending to keys later
    // brings lblNew in without building a new ComponentState.
    state.setPropertySource([&] { return keys; });
    state.restore();
    EXPECT_EQ(w.edit->text(), "first");

    auto* label = new QLabel("Built in", &w);
    label->setObjectName("lblNew");
    keys << "lblNew.Caption";
    // The typed text is replaced again by the stored "first", so a repeated restore still sets
    // every key rather than skipping the ones it applied before.
    w.edit->setText("typed");
    state.restore();
    EXPECT_EQ(label->text(), "Stored");
    EXPECT_EQ(w.edit->text(), "first");

    // A write to the still-open file is a change that the next restore has to notice, despite the
    // earlier reads.
    dmod->IniFile.writeString("TMainForm", "lblNew.Caption", "Changed");
    state.restore();
    EXPECT_EQ(label->text(), "Changed");
    dmod->IniFile.close();
}

TEST_F(StateFixture, BuiltInTextsAreReadOnlyOnceARestoreChangesSomething)
{
    Window w;
    w.edit->setText("built in");
    int reads = 0;
    ComponentState state(&w, &dmod->IniFile, "TMainForm", {"edtINIFile.Text"});
    // bindText adds a text that is not a control property, given as a getter and a setter; the
    // counter records whether the getter ran.
    state.bindText("Title", [&] { ++reads; return QStringLiteral("Title"); }, [](const QString&) {});
    state.restore();
    EXPECT_EQ(reads, 0) << "nothing stored: no control is read";

    dmod->IniFile.writeString("TMainForm", "edtINIFile.Text", "übersetzt");
    state.restore();
    EXPECT_EQ(w.edit->text(), "übersetzt");
    // The getters run once a restore has something to change, which saves the built-in values so
    // that restoreBuiltIn can put them back.
    EXPECT_GT(reads, 0) << "the built-in texts are taken before the first change";
    // The edit returns to the text it had before the first restore that changed something.
    state.restoreBuiltIn();
    EXPECT_EQ(w.edit->text(), "built in");
}
