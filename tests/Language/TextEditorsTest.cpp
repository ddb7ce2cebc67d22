// The translator's in-place editors on the program's real windows: the
// Shift + right-button gesture, the text, table-text and radio-group editors,
// and a new language made from the text editor.
#include "Language/LanguageRun.h"
#include "support/ModalGuard.h"
#include "Language/TfrmENewText.h"
#include "Language/TfrmIList.h"
#include "Language/TfrmLanguage.h"
#include "Language/TfrmNewText.h"
#include "Language/TfrmRadioGroup.h"
#include "app/TextStates.h"
#include "app/TfrmAbout.h"
#include "app/TfrmLog.h"
#include "app/TranslationKind.h"
#include "editor/RadioGroup.h"
#include "events/ui/EventsTab.h"
#include "operators/OperatorState.h"
#include "operators/Rights.h"
#include "printing/TAPrint.h"
#include "Language/TfrmMenuText.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

namespace {

// Runs act each time dialog is shown (modally, inside the code under test).
class WhenShown : public QObject {
public:
    // The filter is removed automatically when this object is destroyed, so a watcher scoped to a
    // loop iteration stops acting at the end of that iteration.
    WhenShown(QWidget* dialog, std::function<void()> act) : dialog_(dialog), act_(std::move(act))
    {
        dialog->installEventFilter(this);
    }
    int shows = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // act is queued rather than called here, so it runs after the show has completed, from the
        // modal event loop that follows.
        if (o == dialog_ && e->type() == QEvent::Show) {
            ++shows;
            QTimer::singleShot(0, this, [this] { act_(); });
        }
        // Returns false so the Show event still reaches the dialog.
        return false;
    }

private:
    QWidget* dialog_;
    std::function<void()> act_;
    ModalWindowsDriven driven_; // each time it shows
};

// Pumps events for about 200 ms in 20 ms slices. This lets queued timers finish before the test
// checks results, including the WhenShown actions and the modal dialogs they close.
void settle()
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void shiftRightPress(QWidget* w, QPoint at = QPoint(2, 2), Qt::KeyboardModifiers mods = Qt::ShiftModifier,
                     Qt::MouseButton button = Qt::RightButton)
{
    // Only a press is sent, which is enough for the gesture to open an editor.
    QTest::mousePress(w, button, mods, at);
    settle();
}

// As the window system delivers it: to the window, at the control's place.
void shiftRightPressOnWindow(QWidget* w)
{
    // The press goes to the top-level QWindow at the control's centre, mapped into window
    // coordinates. Qt's own hit-testing then routes it, as with a real click.
    QWidget* window = w->window();
    QTest::mousePress(window->windowHandle(), Qt::RightButton, Qt::ShiftModifier,
                      w->mapTo(window, w->rect().center()));
    settle();
    // The release is sent after settle, once any editor opened by the press has run and closed.
    QTest::mouseRelease(window->windowHandle(), Qt::RightButton, Qt::ShiftModifier,
                        w->mapTo(window, w->rect().center()));
}

void screenshot(QWidget* w, const char* name)
{
    w->grab().save(testOutputDir() + "/" + name);
}

struct TextEditors : LanguageRun {
    // The first run leaves the English files and exitProgram saves them. The second start reads
    // them back, so each test begins from saved English with an empty log.
    void SetUp() override
    {
        LanguageRun::SetUp();
        start();
        exitProgram(); // the first run leaves the English files
        log.clear();
        start();
    }
    // Opens the file afresh on each call, so it sees whatever the program wrote last.
    QString text(const QString& file, const QString& section, const QString& key)
    {
        return platform::IniFile(dir.file(file)).readString(section, key);
    }
};

TEST_F(TextEditors, ButtonCaptionEditedInPlaceIsShownAtOnceAndSavedAtExit)
{
    // No edits are pending at the start; the editor's OK is what raises TranslationPending.
    ASSERT_EQ(frmLanguage->TranslationPending, 0);
    WhenShown editor(frmNewText, [] {
        EXPECT_EQ(frmNewText->Panel1->text(), "btnNew");
        EXPECT_TRUE(frmNewText->edtNewText->isEnabled());
        EXPECT_TRUE(frmNewText->edtNewHint->isEnabled());
        EXPECT_EQ(frmNewText->edtNewText->text(), MainForm->btnNew->text());
        // The language combo shows the current language as "[lcid] CODE - Long name".
        EXPECT_EQ(frmNewText->cmbLanguage->currentText(), "[2057] ENG - English");
        frmNewText->edtNewText->setText("Neu %1 %d");
        frmNewText->edtNewHint->setText("Eine neue Konfiguration");
        screenshot(frmNewText, "text-editor.png");
        frmNewText->btnOK->click();
    });
    shiftRightPressOnWindow(MainForm->btnNew);
    ASSERT_EQ(editor.shows, 1);
    EXPECT_EQ(MainForm->btnNew->text(), "Neu %1 %d") << "a translation is no format";
    EXPECT_EQ(MainForm->btnNew->toolTip(), "Eine neue Konfiguration");
    // While an edit is pending the Language menu stays disabled.
    EXPECT_FALSE(MainForm->Language1->isEnabled());
    EXPECT_EQ(frmLanguage->TranslationPending, 1);
    // The end of a panel session gives the menu back only without pending edits.
    operators::LoginRecord translator;
    // A translator with every right ends a panel session through btnStopClick, and Language1 stays
    // disabled because the edit is still pending. The login record lives on the stack, so
    // currentLogin is cleared before it goes out of scope.
    translator.rights.fill(1);
    operators::Operators().currentLogin = &translator;
    MainForm->btnStopClick();
    operators::Operators().currentLogin = nullptr;
    EXPECT_FALSE(MainForm->Language1->isEnabled());
    exitProgram();
    // Captions go to ENG.INI and hints to ENG-H.INI, both under the form's class name.
    EXPECT_EQ(text("ENG.INI", "TMainForm", "btnNew.Caption"), "Neu %1 %d");
    EXPECT_EQ(text("ENG-H.INI", "TMainForm", "btnNew.Hint"), "Eine neue Konfiguration");
    // A fresh start reloads ENG.INI, so the saved caption is shown again.
    start();
    EXPECT_EQ(MainForm->btnNew->text(), "Neu %1 %d");
}

// A label has no hint: Enter in its caption field applies the edit as OK
// does and closes the editor, so no pending edit is left without its text.
TEST_F(TextEditors, EnterInTheCaptionOfALabelAppliesIt)
{
    QLabel* label = MainForm->lblKeypadName;
    WhenShown editor(frmNewText, [] {
        // For a label the hint field is disabled; that is the case in which Enter in the caption
        // field acts as OK.
        EXPECT_FALSE(frmNewText->edtNewHint->isEnabled());
        frmNewText->edtNewText->setText("Tastaturname");
        QTest::keyClick(frmNewText->edtNewText, Qt::Key_Return);
        EXPECT_FALSE(frmNewText->isVisible());
    });
    shiftRightPress(label);
    ASSERT_EQ(editor.shows, 1);
    EXPECT_EQ(label->text(), "Tastaturname");
    EXPECT_EQ(frmLanguage->TranslationPending, 1);
}

TEST_F(TextEditors, NothingOpensWithoutTheRightShiftOrRightButton)
{
    WhenShown editor(frmNewText, [] { frmNewText->reject(); });
    struct Case {
        const char* what;
        bool translator;
        Qt::KeyboardModifiers mods;
        Qt::MouseButton button;
    };
    // Each case removes one condition (the translation right, Shift, or the right button), and
    // none may open the editor.
    const Case cases[] = {
        {"no right 24", false, Qt::ShiftModifier, Qt::RightButton},
        {"no Shift", true, Qt::NoModifier, Qt::RightButton},
        {"left button", true, Qt::ShiftModifier, Qt::LeftButton},
    };
    for (const Case& c : cases) {
        const bool translator = c.translator;
        // Only operators::AllowTranslationMenu depends on the case; every other right is granted.
        MainForm->Hooks.HasRight = [translator](int r) { return translator || r != operators::AllowTranslationMenu; };
        shiftRightPress(MainForm->btnNew, QPoint(2, 2), c.mods, c.button);
        EXPECT_EQ(editor.shows, 0) << c.what;
    }
    // Even with every right, the editor stays closed while nobody is logged in.
    MainForm->Hooks.IsLoggedIn = [] { return false; };
    MainForm->Hooks.HasRight = [](int) { return true; };
    shiftRightPress(MainForm->btnNew);
    EXPECT_EQ(editor.shows, 0) << "nobody logged in";
    // Since the editor never opened, nothing is pending.
    EXPECT_EQ(frmLanguage->TranslationPending, 0);
}

// The program's dialogs take the gesture as the main window does, on any of
// their controls.
TEST_F(TextEditors, DialogControlsOpenTheTextEditorToo)
{
    ASSERT_TRUE(frmAbout && frmLog);
    QString edited;
    WhenShown editor(frmNewText, [&] {
        edited = frmNewText->Panel1->text();
        frmNewText->reject();
    });
    // Each pair is a dialog and one of its controls. The editor's Panel1 must show that control's
    // object name.
    const std::pair<QWidget*, QWidget*> cases[] = {{frmAbout, frmAbout->BldLab}, {frmLog, frmLog->btnClose}};
    for (const auto& [dialog, control] : cases) {
        dialog->show();
        const int before = editor.shows;
        shiftRightPress(control);
        EXPECT_EQ(editor.shows, before + 1) << qPrintable(control->objectName());
        // Panel1 names the widget being edited, as the first test saw with "btnNew".
        EXPECT_EQ(edited, control->objectName());
        dialog->hide();
    }
}

// A menu title pressed on the menu bar and a tab pressed on its tab bar are
// edited as the item and the page they stand for; a button that is disabled
// while offline is edited all the same.
TEST_F(TextEditors, MenuTitleTabAndDisabledButtonEditedWhereTheyAreShown)
{
    ASSERT_FALSE(MainForm->btnUpload->isEnabled());
    QMenuBar* bar = MainForm->menuBar();
    QTabBar* tabs = MainForm->Page->tabBar();
    const int users = MainForm->Page->indexOf(MainForm->TabUsers);
    struct Case {
        QWidget* pressed;
        QPoint at;
        QString before, after;
        std::function<QString()> shown;
        const char* key;
    };
    // Each case presses where the item is drawn: the File title on the menu bar, the Users tab on
    // the tab bar, and the disabled upload button. The text is saved under the key of the item
    // that is shown (File1, TabUsers), not under the bar.
    const Case cases[] = {
        {bar, bar->actionGeometry(MainForm->File1->menuAction()).center(), "&File", "&Datei",
         [] { return MainForm->File1->title(); }, "File1.Caption"},
        {tabs, tabs->tabRect(users).center(), "Users", "Benutzer",
         [users] { return MainForm->Page->tabText(users); }, "TabUsers.Caption"},
        {MainForm->btnUpload, QPoint(4, 4), "VQ >> PC", "Senden", [] { return MainForm->btnUpload->text(); },
         "btnUpload.Caption"},
    };
    for (const Case& c : cases) {
        WhenShown editor(frmNewText, [&c] {
            EXPECT_EQ(frmNewText->edtNewText->text(), c.before);
            frmNewText->edtNewText->setText(c.after);
            frmNewText->btnOK->click();
        });
        shiftRightPress(c.pressed, c.at);
        ASSERT_EQ(editor.shows, 1) << c.key;
        // shown reads the text back from the item itself, confirming that OK applied the edit at
        // once.
        EXPECT_EQ(c.shown(), c.after);
    }
    // The three edits are pending, so Language1 stays disabled until exit saves them.
    EXPECT_FALSE(MainForm->Language1->isEnabled());
    exitProgram();
    for (const Case& c : cases)
        EXPECT_EQ(text("ENG.INI", "TMainForm", c.key), c.after);
}

TEST_F(TextEditors, TableEditorChangesHintHeadingsAndEventTexts)
{
    // One editor covers the table's hint, its column headings and the event texts held in EList1.
    QTableView* table = MainForm->EventsPage->EvTable;
    QListWidget* elist1 = MainForm->EventsPage->EList1;
    ASSERT_GT(elist1->count(), 1);
    WhenShown editor(frmENewText, [] {
        TfrmENewText& ed = *frmENewText;
        // CList holds the four column headings, the first being "Event".
        EXPECT_EQ(ed.CList->count(), 4);
        EXPECT_EQ(ed.CList->item(0)->text(), "Event");
        EXPECT_FALSE(ed.List->isVisible());
        // The last item: cursor-down beeps and keeps the selection.
        ed.List1->setCurrentRow(ed.List1->count() - 1);
        ed.ListClick(ed.List1);
        QTest::keyClick(ed.edtDescription, Qt::Key_Down);
        EXPECT_EQ(ed.List1->currentRow(), ed.List1->count() - 1);
        // Up from the last row moves one row back, so only the end of the list blocks the cursor.
        QTest::keyClick(ed.edtDescription, Qt::Key_Up);
        EXPECT_EQ(ed.List1->currentRow(), ed.List1->count() - 2);
        ed.List1->setCurrentRow(0);
        ed.ListClick(ed.List1);
        ed.edtDescription->setText("Alarm in Zone");
        ed.btnUpdateClick();
        ed.CList->setCurrentRow(0);
        ed.ListClick(ed.CList);
        ed.edtDescription->setEnabled(true);
        ed.edtDescription->setText("Ereignis");
        ed.btnUpdateClick();
        ed.edtNewHint->setText("Ereignisse der Zentrale");
        screenshot(&ed, "table-text-editor.png");
        // Close keeps the updates already made; their effect is checked on the table once the
        // editor returns.
        ed.btnClose->click();
    });
    shiftRightPress(table->viewport());
    ASSERT_EQ(editor.shows, 1);
    EXPECT_EQ(elist1->item(0)->text(), "Alarm in Zone");
    EXPECT_EQ(table->model()->headerData(0, Qt::Horizontal).toString(), "Ereignis");
    EXPECT_EQ(table->toolTip(), "Ereignisse der Zentrale");
    EXPECT_EQ(frmLanguage->TranslationPending, 1);
    EXPECT_TRUE(MainForm->Language1->isEnabled()) << "table edits leave the menu usable";
    exitProgram();
    // Event texts land in TMainForm.EList1.Items, headings in TMainForm.EvCol.Items, and the hint
    // in ENG-H.INI.
    EXPECT_EQ(text("ENG.INI", "TMainForm.EList1.Items", "Item0"), "Alarm in Zone");
    EXPECT_EQ(text("ENG.INI", "TMainForm.EvCol.Items", "Item0"), "Ereignis");
    EXPECT_EQ(text("ENG-H.INI", "TMainForm", "EvTable.Hint"), "Ereignisse der Zentrale");
    // After a restart the heading comes back from ENG.INI.
    start();
    EXPECT_EQ(MainForm->EventsPage->EvTable->model()->headerData(0, Qt::Horizontal).toString(), "Ereignis");
}

// A window of two group boxes of two radio groups each, after one group of its own.
struct RadioWindow {
    QDialog window;
    editor::RadioGroup* top;
    QGroupBox *boxA, *boxB;
    editor::RadioGroup *a1, *a2, *b1, *b2;
    // Builds rgTop directly in the window, then boxes A and B in layout order, holding rgA1, rgA2
    // and rgB1, rgB2.
    RadioWindow()
    {
        window.setObjectName("frmRadioTest");
        auto* layout = new QVBoxLayout(&window);
        top = new editor::RadioGroup("Top", {"One", "Two"}, &window);
        top->setObjectName("rgTop");
        layout->addWidget(top);
        // Creates one titled box with two two-item groups named after it, and adds it to the
        // window's layout.
        auto box = [&](const char* name, editor::RadioGroup** first, editor::RadioGroup** second) {
            auto* b = new QGroupBox(name, &window);
            b->setObjectName(name);
            auto* l = new QVBoxLayout(b);
            *first = new editor::RadioGroup(QString(name) + "1", {"x", "y"}, b);
            (*first)->setObjectName(QString("rg") + name + "1");
            *second = new editor::RadioGroup(QString(name) + "2", {"x", "y"}, b);
            (*second)->setObjectName(QString("rg") + name + "2");
            l->addWidget(*first);
            l->addWidget(*second);
            layout->addWidget(b);
            return b;
        };
        boxA = box("A", &a1, &a2);
        boxB = box("B", &b1, &b2);
        // Joins the window to translation under RADIOTEST; its radio items are later saved to
        // RADIOTEST sections.
        app::joinTranslation(&window, "RADIOTEST", "RadioTest");
    }
};

TEST_F(TextEditors, RadioGroupWalkFollowsNextAndClose)
{
    struct Case {
        QStringList answers; // per group shown: N(ext) or C(lose)
        QStringList visits;  // name:level of each group shown
    };
    // Pressed on box A, the walk still starts at rgTop (level 1) and then visits the groups at
    // level 2 in window order. Next moves to the following group, while Close on a boxed group
    // skips the rest of its box. Case two closes rgA1 and lands on rgB1.
    const Case cases[] = {
        {{"N", "N", "N", "C"}, {"rgTop:1", "rgA1:2", "rgA2:2", "rgB1:2"}},
        {{"N", "C", "N", "N"}, {"rgTop:1", "rgA1:2", "rgB1:2", "rgB2:2"}},
    };
    for (const Case& c : cases) {
        RadioWindow w;
        w.window.show();
        // Item 1 is chosen in rgA2 beforehand, so the rename can be checked not to change the
        // choice.
        w.a2->setItemIndex(1);
        QStringList visits;
        int shown = 0;
        WhenShown radio(frmRadioGroup, [&] {
            TfrmRadioGroup& ed = *frmRadioGroup;
            visits << ed.pnlName->text() + ":" + ed.pnlCurrentLevel->text();
            // Only rgA2 is renamed: its item 0 becomes "Eins", and the saved result is checked
            // below.
            if (ed.pnlName->text() == "rgA2") {
                ed.ListBox->setCurrentRow(0);
                ed.ListBoxClick();
                ed.edtDescription->setText("Eins");
                ed.btnUpdateClick();
                screenshot(&ed, "radio-group-editor.png");
            }
            // Shows beyond the answer list default to Close.
            const QString answer = c.answers.value(shown++, "C");
            (answer == "N" ? ed.btnNext : ed.btnClose)->click();
        });
        // The text editor opens on box A, whose title is "A". Its Radio Groups button runs the
        // walk, and Cancel afterwards does not undo edits made during it.
        WhenShown editor(frmNewText, [&] {
            EXPECT_EQ(frmNewText->edtNewText->text(), "A");
            EXPECT_FALSE(frmNewText->edtNewHint->isEnabled()) << "a group box has no hint to edit";
            frmNewText->btnRadioGroups->click();
            frmNewText->btnCancel->click();
        });
        shiftRightPress(w.boxA, QPoint(4, 4));
        EXPECT_EQ(editor.shows, 1);
        EXPECT_EQ(visits, c.visits);
        EXPECT_EQ(w.boxA->title(), "A") << "Cancel leaves the box's caption";
        if (c.visits.contains("rgA2:2")) {
            EXPECT_EQ(w.a2->items().value(0), "Eins");
            EXPECT_EQ(w.a2->itemIndex(), 1) << "renaming keeps the choice";
            EXPECT_EQ(frmLanguage->TranslationPending, 1) << "an edit kept after Cancel is saved at Exit";
            EXPECT_FALSE(MainForm->Language1->isEnabled());
            // Saving the window's text state directly writes the radio items to ENG.INI without
            // exiting the program.
            app::text_states::save(&w.window);
            EXPECT_EQ(text("ENG.INI", "RADIOTEST.rgA2.Items", "Item0"), "Eins") << "radio items are translatable texts";
        }
    }
}

// A check list's items are edited in the internal-strings editor, opened at
// once; what it changed stays even when the text editor is left with Cancel.
TEST_F(TextEditors, CheckListItemsEditedInTheInternalStringsEditorSurviveCancel)
{
    QListWidget* checks = nullptr;
    // Any check-list widget of the main window with at least two items serves. The second item is
    // used to check that text and check state are kept.
    for (QListWidget* l : MainForm->findChildren<QListWidget*>())
        if (translation_kind::of(l) == translation_kind::Kind::CheckList && l->count() > 1) {
            checks = l;
            break;
        }
    ASSERT_NE(checks, nullptr);
    checks->item(1)->setCheckState(Qt::Checked);
    const QString second = checks->item(1)->text();
    // The internal-strings editor opens straight from the press, before the text editor. It
    // renames item 0 in its own copy and accepts.
    WhenShown strings(frmIList, [checks] {
        ASSERT_EQ(frmIList->ChkList->count(), checks->count());
        frmIList->ChkList->item(0)->setText("Erste");
        MainForm->ListsEdited = 1; // as its Update does
        frmIList->accept();
    });
    WhenShown editor(frmNewText, [] {
        // For a check list both the caption and hint fields of the text editor are disabled.
        EXPECT_FALSE(frmNewText->edtNewText->isEnabled());
        EXPECT_FALSE(frmNewText->edtNewHint->isEnabled());
        frmNewText->btnCancel->click();
    });
    shiftRightPress(checks->viewport());
    ASSERT_EQ(strings.shows, 1);
    ASSERT_EQ(editor.shows, 1);
    EXPECT_EQ(checks->item(0)->text(), "Erste");
    EXPECT_EQ(checks->item(1)->text(), second);
    EXPECT_EQ(checks->item(1)->checkState(), Qt::Checked) << "renamed in place";
    EXPECT_EQ(frmLanguage->TranslationPending, 1);
    EXPECT_FALSE(MainForm->Language1->isEnabled());
}

// The print labels and the main menu raise only TranslationEdited; from the
// text editor they also wait to be saved at Exit, as its own OK does.
TEST_F(TextEditors, PrintLabelAndMenuEditsWaitToBeSavedAtExit)
{
    // Each case opens one side editor through a button in the text editor, edits there, then
    // leaves the text editor with Cancel. The modified label shows, and the edit must still be
    // pending.
    struct Case {
        const char* button;
        QWidget* editor;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"btnPrintStrings", APrint,
         [] {
             QListWidget* list = APrint->Lists[1]; // the first stored list
             list->setCurrentRow(0);
             emit list->itemClicked(list->item(0));
             APrint->edtNewString->setText("Konfiguration");
             APrint->btnUpdateClick();
             APrint->btnCloseClick();
         }},
        {"btnMainMenu", frmMenuText,
         [] {
             MainForm->TranslationEdited = 1; // as its Update does
             frmMenuText->accept();
         }},
    };
    for (const Case& c : cases) {
        // Both flags are reset per case, so each case proves that its own editor raised them.
        frmLanguage->TranslationPending = 0;
        MainForm->TranslationEdited = 0;
        // Both watchers live for one iteration only; other fires for the side editor opened from
        // inside frmNewText.
        WhenShown other(c.editor, c.edit);
        WhenShown editor(frmNewText, [&c] {
            frmNewText->findChild<QPushButton*>(c.button)->click();
            EXPECT_TRUE(frmNewText->lblModified->isVisible()) << c.button;
            frmNewText->btnCancel->click();
        });
        shiftRightPress(MainForm->btnNew);
        ASSERT_EQ(other.shows, 1) << c.button;
        EXPECT_EQ(frmLanguage->TranslationPending, 1) << c.button;
        EXPECT_EQ(MainForm->TranslationEdited, 1) << c.button;
        EXPECT_FALSE(MainForm->Language1->isEnabled()) << c.button;
    }
    EXPECT_EQ(APrint->Lists[1]->item(0)->text(), "Konfiguration");
    exitProgram();
    // Print label lists are saved to ENG-P.INI under TAPrint.<list name>.Items.
    EXPECT_EQ(text("ENG-P.INI", QString("TAPrint.") + printing::LabelListName(1) + ".Items", "Item0"), "Konfiguration");
}

TEST_F(TextEditors, ChoosingTheCurrentLanguageChangesNothing)
{
    // A system language of English (United States) is English of the table.
    MainForm->LanguageId = 1033;
    WhenShown editor(frmNewText, [] {
        TfrmNewText& ed = *frmNewText;
        // By the time the editor shows, the system id 1033 has already been turned into 2057, the
        // table's English row.
        EXPECT_EQ(MainForm->LanguageId, 2057);
        EXPECT_EQ(ed.cmbLanguage->currentText(), "[2057] ENG - English");
        ed.SelectLanguageLine("ENG");
        ed.cmbLanguageChange();
        for (QPushButton* b : {ed.btnOK, ed.btnInternalStrings, ed.btnPrintStrings, ed.btnMainMenu, ed.btnRadioGroups})
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        // Choosing the current language leaves every button usable except Select, which stays
        // disabled.
        EXPECT_FALSE(ed.btnSelect->isEnabled());
        ed.btnCancel->click();
    });
    shiftRightPress(MainForm->btnNew);
    ASSERT_EQ(editor.shows, 1);
    // Nothing is pending and the language code is unchanged.
    EXPECT_EQ(frmLanguage->TranslationPending, 0);
    EXPECT_TRUE(MainForm->Language1->isEnabled());
    EXPECT_EQ(MainForm->LanguageCode, "ENG");
}

// The Select button blinks with its caption as the language file gives it,
// not with the built-in English.
TEST_F(TextEditors, SelectBlinksWithItsTranslatedCaption)
{
    WhenShown editor(frmNewText, [] {
        TfrmNewText& ed = *frmNewText;
        ed.btnSelect->setText("Choisir"); // as the editor's captions were restored
        ed.SelectLanguageLine("FRA");
        ed.cmbLanguageChange();
        // Each tick toggles the caption, first to empty and then back to the translated text.
        for (const char* shown : {"", "Choisir"}) {
            ed.Timer1Timer();
            EXPECT_EQ(ed.btnSelect->text(), shown);
        }
        // A third tick blanks the caption; clicking Select then puts "Choisir" back rather than
        // leaving it empty.
        ed.Timer1Timer();
        ed.btnSelect->click();
        EXPECT_EQ(ed.btnSelect->text(), "Choisir");
    });
    shiftRightPress(MainForm->btnNew);
    ASSERT_EQ(editor.shows, 1);
}

TEST_F(TextEditors, NewLanguageFromTheEditorGetsItsFilesItsMenuItemAndTheEdits)
{
    int step = 0;
    WhenShown editor(frmNewText, [&] {
        TfrmNewText& ed = *frmNewText;
        // The first show picks French and confirms it with Select. The second show, after the next
        // gesture, sets the French caption.
        if (step++ == 0) {
            ed.SelectLanguageLine("FRA");
            ed.cmbLanguageChange();
            EXPECT_FALSE(ed.btnOK->isEnabled()) << "the translator confirms the language first";
            EXPECT_TRUE(ed.btnSelect->isEnabled());
            ed.btnSelect->click();
            return;
        }
        ed.edtNewText->setText("Nouveau");
        ed.btnOK->click();
    });
    shiftRightPress(MainForm->btnNew);
    ASSERT_EQ(editor.shows, 1);
    // Select creates the caption, hint and print files for French. Each has a header giving LCID
    // 1036, short code FRA and the long name.
    for (const char* f : {"FRA.INI", "FRA-H.INI", "FRA-P.INI"}) {
        EXPECT_TRUE(QFile::exists(dir.file(f))) << f;
        EXPECT_EQ(header(f, "LCID"), "1036") << f;
        EXPECT_EQ(header(f, "Short"), "FRA") << f;
        EXPECT_EQ(header(f, "Long"), "French (Standard)") << f;
    }
    // The language menu entry is accepted with either digit after the code.
    EXPECT_TRUE(menu().contains("FRA0=French (Standard)") || menu().contains("FRA1=French (Standard)"))
        << menu().join(',').toStdString();
    EXPECT_EQ(MainForm->btnNew->text(), "New") << "Select applies nothing";
    // Select makes FRA the current language without applying any text.
    EXPECT_EQ(MainForm->LanguageCode, "FRA");
    shiftRightPress(MainForm->btnNew);
    ASSERT_EQ(editor.shows, 2);
    EXPECT_EQ(MainForm->btnNew->text(), "Nouveau");
    exitProgram();
    EXPECT_EQ(text("FRA.INI", "TMainForm", "btnNew.Caption"), "Nouveau");
    // The French edit goes to FRA.INI only.
    EXPECT_NE(text("ENG.INI", "TMainForm", "btnNew.Caption"), "Nouveau") << "English keeps its own text";
    // After a restart the program comes back in French, showing the French caption.
    start();
    EXPECT_EQ(MainForm->btnNew->text(), "Nouveau");
    EXPECT_EQ(MainForm->LanguageCode, "FRA");
}

TEST_F(TextEditors, LanguageSwitchOnAModemLinkKeepsDialAndHangup)
{
    // With the hook reporting connection type 1, switching to ENG must still leave the Dial and
    // Hangup captions on the start and stop buttons.
    MainForm->Hooks.ConnectionType = [] { return 1; };
    switchTo("ENG");
    EXPECT_EQ(MainForm->btnStart->text(), "Dial");
    EXPECT_EQ(MainForm->btnStop->text(), "Hangup");
}

} // namespace
