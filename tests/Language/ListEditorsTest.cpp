// The internal-strings and main-menu text editors on the program's real windows.
#include "Language/FindTextDialog.h"
#include "support/ModalGuard.h"
#include "app/FormServices.h"
#include "Language/TfrmIList.h"
#include "Language/TfrmMenuText.h"
#include "main/MainForm.h"
#include "Language/LanguageRun.h"
#include "platform/IniFile.h"
#include "platform/WaitUntil.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

namespace {

// Whether the widget took the key (a consumed key is accepted by the filter).
bool press(QWidget* w, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    return QApplication::sendEvent(w, &e);
}

QStringList items(const QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// Replaces a list's whole contents, so a test starts from known items rather than whatever the
// program loaded.
void fill(QListWidget* l, const QStringList& lines)
{
    l->clear();
    l->addItems(lines);
}

// Fixture that starts the program once per test and counts the internal-strings editor's beeps
// instead of sounding them.
struct ListEditors : LanguageRun {
    int beeps = 0;
    void SetUp() override
    {
        LanguageRun::SetUp();
        start();
        // The first run's own pending texts are saved already; edits start afresh.
        form().Hooks.SetTranslationPending(false);
        // Beep is replaced so that end-of-list and failed-search beeps become countable. The tests
        // compare beeps against exact totals.
        frmIList->Beep = [this] { ++beeps; };
    }
    TMainForm& form() const { return *MainForm; }
};

TEST_F(ListEditors, InternalStringsClickUpdateKeysAndTabs)
{
    TfrmIList& e = *frmIList;
    fill(e.List, {"untitled", "Error", "Port open"});
    fill(e.ChkList, {"Alpha", "Beta"});
    fill(e.FileList, {"Folder"});
    fill(e.XFileLst, {"X0", "X1"});
    // ListsEdited is set beforehand to prove that show() clears it.
    form().ListsEdited = 1;
    e.show();
    EXPECT_EQ(e.CurrentList(), e.List);
    EXPECT_EQ(e.List->currentRow(), 0);
    EXPECT_EQ(e.edtDescription->text(), "untitled");
    EXPECT_EQ(form().ListsEdited, 0) << "each show starts without edits";
    EXPECT_FALSE(e.btnUpdate->isEnabled());

    // Cursor keys walk the list and beep at its ends.
    EXPECT_TRUE(press(e.edtDescription, Qt::Key_Up));
    // Up on row 0 beeps once and keeps the row, yet the key still counts as consumed.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(e.List->currentRow(), 0);
    press(e.edtDescription, Qt::Key_Down);
    EXPECT_EQ(e.edtDescription->text(), "Error");
    // The status bar shows the current row index, here 1 for "Error".
    EXPECT_EQ(e.StatusBar->currentMessage(), "1");
    // Update is disabled right after show and becomes enabled once the cursor moves to an item.
    EXPECT_TRUE(e.btnUpdate->isEnabled());
    press(e.edtDescription, Qt::Key_Down);
    press(e.edtDescription, Qt::Key_Down);
    // Two more Downs from row 1: the first reaches row 2, the second hits the end and beeps, for
    // two beeps in all.
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(e.List->currentRow(), 2);

    // A click loads the item; Enter writes the field back as it stands.
    e.List->setCurrentRow(1);
    // itemClicked is emitted by hand because setCurrentRow does not emit it, and the editor loads
    // the field on that signal.
    emit e.List->itemClicked(e.List->item(1));
    EXPECT_EQ(e.edtDescription->text(), "Error");
    // Placeholders such as %1 and %s are stored verbatim; the text is not used as a format.
    e.edtDescription->setText("Fehler %1 %s");
    EXPECT_TRUE(press(e.edtDescription, Qt::Key_Return));
    EXPECT_EQ(items(e.List), (QStringList{"untitled", "Fehler %1 %s", "Port open"}));
    EXPECT_EQ(e.List->currentRow(), 1);
    EXPECT_EQ(form().ListsEdited, 1);
    EXPECT_TRUE(e.isVisible()) << "Enter does not close the editor";

    // Update without a selected item changes nothing.
    form().ListsEdited = 0;
    // Row -1 clears the selection, so Update has no target and ListsEdited stays 0.
    e.List->setCurrentRow(-1);
    e.edtDescription->setText("stray");
    e.btnUpdate->click();
    EXPECT_EQ(items(e.List), (QStringList{"untitled", "Fehler %1 %s", "Port open"}));
    EXPECT_EQ(form().ListsEdited, 0);

    // A tab change makes the list of the new tab the current one.
    e.XFileLst->setCurrentRow(1);
    // Switching tabs loads that tab's current row (1, "X1") into the field. Later edits go only to
    // that list, leaving List untouched.
    e.Page->setCurrentWidget(e.XFileLst);
    EXPECT_EQ(e.CurrentList(), e.XFileLst);
    EXPECT_EQ(e.edtDescription->text(), "X1");
    e.edtDescription->setText("X1 edited");
    e.btnUpdate->click();
    EXPECT_EQ(items(e.XFileLst), (QStringList{"X0", "X1 edited"}));
    EXPECT_EQ(items(e.List), (QStringList{"untitled", "Fehler %1 %s", "Port open"}));
    // The file list is only shown: on its tab nothing is edited.
    e.FileList->setCurrentRow(0);
    e.Page->setCurrentWidget(e.FileList);
    EXPECT_EQ(e.CurrentList(), nullptr);
    EXPECT_FALSE(e.btnUpdate->isEnabled());
    e.edtDescription->setText("stray");
    press(e.edtDescription, Qt::Key_Return);
    EXPECT_EQ(items(e.FileList), QStringList{"Folder"});
    e.Page->setCurrentWidget(e.ChkList);
    e.ChkList->setCurrentRow(0);
    emit e.ChkList->itemClicked(e.ChkList->item(0));
    EXPECT_EQ(e.edtDescription->text(), "Alpha");
    e.grab().save(testOutputDir() + "/internal-strings.png");

    // Done accepts the dialog, hides it and leaves btnDone disabled.
    e.btnDone->click();
    EXPECT_EQ(e.result(), QDialog::Accepted);
    EXPECT_FALSE(e.isVisible());
    EXPECT_FALSE(e.btnDone->isEnabled());
}

TEST_F(ListEditors, InternalStringsFindAndModalDone)
{
    TfrmIList& e = *frmIList;
    fill(e.List, {"untitled", "Port open", "Error", "Checking port"});
    bool findShown = false;
    // exec below blocks in a modal loop, so all interaction is queued on a zero-delay timer that
    // runs inside that loop. The modal window is declared as expected beforehand.
    expectModalWindow();
    QTimer::singleShot(0, [&] {
        e.btnFind->click();
        FindTextDialog& f = *e.FindDialog;
        findShown = f.isVisible();
        f.edtFindText->setText("port");
        // Case-insensitive "port" searching down from row 0 first finds row 1, "Port open".
        f.btnFindNext->click();
        EXPECT_EQ(e.edtDescription->text(), "Port open");
        EXPECT_EQ(e.StatusBar->currentMessage(), "1");
        f.btnFindNext->click();
        // The next match down is row 3, "Checking port", which passes over "Error". A third search
        // finds nothing, beeps and stays on row 3.
        EXPECT_EQ(e.List->currentRow(), 3);
        f.btnFindNext->click();
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(e.List->currentRow(), 3);
        f.rbUp->setChecked(true);
        f.chkMatchCase->setChecked(true);
        f.edtFindText->setText("Port");
        f.btnFindNext->click(); // turning up starts at the last match, which has no "Port"
        EXPECT_EQ(e.List->currentRow(), 1);
        f.grab().save(testOutputDir() + "/internal-strings-find.png");
        f.btnCancel->click();
        EXPECT_FALSE(f.isVisible());
        e.btnDone->click();
    });
    // btnDone inside the queued code ends exec with Accepted. findShown, checked afterwards,
    // proves the find dialog really appeared.
    EXPECT_EQ(e.exec(), QDialog::Accepted);
    EXPECT_TRUE(findShown);
}

TEST_F(ListEditors, MenuTextRenamesTheLiveMenuAndExitSavesIt)
{
    TfrmMenuText& m = *frmMenuText;
    m.show();
    // The top list is filled from the live main menu on show; only File first, Help last and two
    // titles in between are pinned.
    const QStringList top = items(m.ListBox);
    ASSERT_GE(top.size(), 4);
    EXPECT_EQ(top.first(), "&File");
    EXPECT_TRUE(top.contains("&Language") && top.contains("&Communications"));
    EXPECT_EQ(top.last(), "&Help");
    // The lower-level lists stay hidden until an item with a submenu is chosen.
    for (QListWidget* l : {m.ListBox1, m.ListBox2, m.ListBox3})
        EXPECT_FALSE(l->isVisible()) << l->objectName().toStdString();
    EXPECT_FALSE(m.lblModified->isVisible());

    // Update before any item was chosen changes nothing.
    m.edtDescription->setText("stray");
    // With no row chosen, Update neither renames File1 nor raises TranslationEdited.
    m.btnUpdate->click();
    EXPECT_EQ(form().File1->title(), "&File");
    EXPECT_EQ(form().TranslationEdited, 0);

    m.ListBox->setCurrentRow(0);
    emit m.ListBox->itemClicked(m.ListBox->item(0));
    EXPECT_EQ(m.edtDescription->text(), "&File");
    // Choosing a title that has a submenu shows ListBox1, filled with that submenu's items.
    EXPECT_TRUE(m.ListBox1->isVisible());
    EXPECT_EQ(items(m.ListBox1).first(), "Printer Setup");
    m.edtDescription->setText("&Datei %1 %s");
    // Enter renames the live menu, changing both the QMenu title and its menuAction text. It also
    // renames the list row and shows the modified label.
    EXPECT_TRUE(press(m.edtDescription, Qt::Key_Return));
    EXPECT_EQ(form().File1->title(), "&Datei %1 %s");
    EXPECT_EQ(form().File1->menuAction()->text(), "&Datei %1 %s");
    EXPECT_EQ(m.ListBox->item(0)->text(), "&Datei %1 %s");
    EXPECT_TRUE(m.lblModified->isVisible());
    // The menu edit raises TranslationEdited and also marks the translation pending, so
    // exitProgram writes it out.
    EXPECT_EQ(form().TranslationEdited, 1);
    EXPECT_TRUE(form().Hooks.TranslationPending()) << "Exit must save the edit";

    // The row is looked up by text rather than by a fixed position in the File menu.
    const int row = items(m.ListBox1).indexOf("Change Login");
    ASSERT_GE(row, 0);
    m.ListBox1->setCurrentRow(row);
    emit m.ListBox1->itemClicked(m.ListBox1->item(row));
    // MenuLevel follows the list the item was clicked in, here ListBox1.
    EXPECT_EQ(m.MenuLevel, 1);
    EXPECT_FALSE(m.ListBox2->isVisible()) << "a plain item has no level below";
    m.edtDescription->setText("Anmelden");
    m.btnUpdate->click();
    EXPECT_EQ(form().ChangeLogin1->text(), "Anmelden");
    // Renaming a submenu item leaves the earlier title edit in place.
    EXPECT_EQ(form().File1->title(), "&Datei %1 %s");
    m.grab().save(testOutputDir() + "/main-menu-text.png");
    m.btnClose->click();
    // Close returns app::ResultCancel even after edits, because those edits were already applied
    // to the menu.
    EXPECT_EQ(m.result(), app::ResultCancel);

    // exitProgram saves the pending texts to ENG.INI under section TMainForm, with keys of the
    // form Name.Caption.
    exitProgram();
    platform::IniFile eng(dir.file("ENG.INI"));
    EXPECT_EQ(eng.readString("TMainForm", "File1.Caption"), QString("&Datei %1 %s"));
    EXPECT_EQ(eng.readString("TMainForm", "ChangeLogin1.Caption"), QString("Anmelden"));
    // The editor's own list boxes are not saved as translatable items.
    EXPECT_FALSE(eng.sectionExists("TfrmMenuText.ListBox.Items")) << "the lists are the menu's, not the editor's";
}

} // namespace
