/*
 * Runs the translator's Change Text dialog. It edits one control's caption and hint, picks the
 * language whose files are being edited and the font and size they are shown in, and opens the
 * message-list, print-label, main-menu and radio-group editors. Most of its state lives outside
 * it, in the host's LanguageState and in frmLanguage, whose TranslationPending drives the Modified
 * label throughout. FormShow runs on every show, but does its heavy setup only at the first show
 * or after a language switch. Choosing another language repoints the stores and turns the editor
 * buttons off until Select, which closes the dialog with ResultSelect.
 */
#include "Language/TfrmNewText.h"

#include "Language/LanguageHost.h"
#include "Language/LanguageTable.h"
#include "Language/TfrmIList.h"
#include "Language/TfrmLanguage.h"
#include "app/TextStateProperties.h"
#include "app/StateObjects.h"
#include "app/TDMod.h"
#include "app/TranslatableDialog.h"
#include "app/Utility.h"
#include "platform/WaitUntil.h"
#include "Language/TfrmMenuText.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Copies the texts of a list's rows in order; a null list gives an empty list.
QStringList itemsOf(const QListWidget* list)
{
    QStringList out;
    if (list)
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
    return out;
}

// Replaces every row of list with items; a null list is ignored.
void setItems(QListWidget* list, const QStringList& items)
{
    if (!list)
        return;
    list->clear();
    list->addItems(items);
}

} // namespace

TfrmNewText::TfrmNewText(QWidget* parent)
    : QDialog(parent)
    , Panel1(new QLabel(this))
    , Label1(new QLabel(QStringLiteral("New Text"), this))
    , Label3(new QLabel(QStringLiteral("New Hint"), this))
    , edtNewText(new QLineEdit(this))
    , edtNewHint(new QLineEdit(this))
    , cmbLanguage(new QComboBox(this))
    , cmbFont(new QComboBox(this))
    , cmbCharSize(new QComboBox(this))
    , btnOK(new QPushButton(QStringLiteral("OK"), this))
    , btnCancel(new QPushButton(QStringLiteral("Cancel"), this))
    , btnInternalStrings(new QPushButton(QStringLiteral("Internal Strings"), this))
    , btnPrintStrings(new QPushButton(QStringLiteral("Print Strings"), this))
    , btnMainMenu(new QPushButton(QStringLiteral("Main Menu Strings"), this))
    , btnRadioGroups(new QPushButton(QStringLiteral("Radio Groups"), this))
    , btnSelect(new QPushButton(QStringLiteral("Select"), this))
    , Timer1(new QTimer(this))
    , lblModified(new QLabel(QStringLiteral("Modified"), this))
{
    setObjectName(QStringLiteral("frmNewText"));
    setWindowTitle(QStringLiteral("Change Text"));
    // pressedControl in the translation click takes only controls whose name is not empty and does
    // not start with qt_, and the window walkers look texts up by these names.
    const std::pair<QObject*, const char*> names[] = {
        {Panel1, "Panel1"}, {Label1, "Label1"}, {Label3, "Label3"}, {edtNewText, "edtNewText"},
        {edtNewHint, "edtNewHint"}, {cmbLanguage, "cmbLanguage"}, {cmbFont, "cmbFont"},
        {cmbCharSize, "cmbCharSize"}, {btnOK, "btnOK"}, {btnCancel, "btnCancel"},
        {btnInternalStrings, "btnInternalStrings"}, {btnPrintStrings, "btnPrintStrings"},
        {btnMainMenu, "btnMainMenu"}, {btnRadioGroups, "btnRadioGroups"}, {btnSelect, "btnSelect"},
        {Timer1, "Timer1"}, {lblModified, "lblModified"}};
    for (const auto& [o, name] : names)
        o->setObjectName(QLatin1String(name));
    // Run-time texts, not translations.
    for (QObject* o : std::initializer_list<QObject*>{Panel1})
        o->setProperty(text_state::NotTranslatedProperty, true);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setAlignment(Qt::AlignCenter);
    // The sizes offered run from 7 to 12; FormShow selects the one that equals
    // frmLanguage->FontSize.
    for (const char* size : {"7", "8", "9", "10", "11", "12"})
        cmbCharSize->addItem(QLatin1String(size));
    // Select stays off until cmbLanguageChange switches to another language.
    btnSelect->setEnabled(false);
    // Kept before any blinking, so the caption can be put back after Timer1 blanks it.
    selectCaption_ = btnSelect->text();
    // Each 500 ms tick flips btnSelect between blank and its caption, so one full blink takes a
    // second.
    Timer1->setInterval(500);
    // Hidden until FormShow or an edit finds a translation pending.
    lblModified->setVisible(false);
    // Enter in the fields is handled here, never by a default button.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    // Return and Enter in the two edits are taken by eventFilter.
    edtNewText->installEventFilter(this);
    edtNewHint->installEventFilter(this);

    auto* grid = new QGridLayout;
    grid->addWidget(Panel1, 0, 0, 1, 2);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(edtNewText, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(edtNewHint, 2, 1);
    grid->addWidget(cmbLanguage, 3, 0, 1, 2);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(cmbFont, 1);
    fontRow->addWidget(cmbCharSize);
    fontRow->addWidget(btnSelect);
    grid->addLayout(fontRow, 4, 0, 1, 2);
    edtNewText->setMinimumWidth(320);
    auto* editors = new QHBoxLayout;
    for (QPushButton* b : {btnInternalStrings, btnPrintStrings, btnMainMenu, btnRadioGroups})
        editors->addWidget(b);
    auto* closing = new QHBoxLayout;
    closing->addWidget(lblModified);
    closing->addStretch();
    closing->addWidget(btnOK);
    closing->addWidget(btnCancel);
    // Three rows are stacked: the fields and font controls, the four editor buttons, then the
    // Modified label with OK and Cancel at the right.
    auto* box = new QVBoxLayout(this);
    box->addLayout(grid);
    box->addLayout(editors);
    box->addLayout(closing);

    connect(btnOK, &QPushButton::clicked, this, &TfrmNewText::btnOKClick);
    // Cancel only rejects: nothing is applied or marked pending.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSelect, &QPushButton::clicked, this, &TfrmNewText::btnSelectClick);
    connect(btnInternalStrings, &QPushButton::clicked, this, &TfrmNewText::btnInternalStringsClick);
    connect(btnPrintStrings, &QPushButton::clicked, this, &TfrmNewText::btnPrintStringsClick);
    connect(btnMainMenu, &QPushButton::clicked, this, &TfrmNewText::btnMainMenuClick);
    connect(btnRadioGroups, &QPushButton::clicked, this, &TfrmNewText::btnRadioGroupsClick);
    // Only the translator's own choice acts, not the lists' filling.
    connect(cmbLanguage, &QComboBox::activated, this, &TfrmNewText::cmbLanguageChange);
    connect(cmbCharSize, &QComboBox::activated, this, &TfrmNewText::cmbCharSizeChange);
    connect(Timer1, &QTimer::timeout, this, &TfrmNewText::Timer1Timer);
}

QString TfrmNewText::LineCode(const QString& line)
{
    // Takes three characters from index 7. In "[2057] ENG - English", index 0 is the bracket, 1 to
    // 4 are the zero-padded id, and 5 and 6 are the bracket and the space, so 7 to 9 give "ENG".
    // This matches fillLanguageList's format only while the id fits in four digits.
    return line.mid(7, 3);
}

void TfrmNewText::SelectLanguageLine(const QString& code)
{
    // Compares by code, not by the whole line; when no line matches, the current line stays as it
    // was.
    for (int i = 0; i < cmbLanguage->count(); ++i)
        if (LineCode(cmbLanguage->itemText(i)) == code) {
            cmbLanguage->setCurrentIndex(i);
            return;
        }
}

void TfrmNewText::showEvent(QShowEvent* event)
{
    // The base show runs first, so FormShow works on a dialog already shown and can move focus.
    QDialog::showEvent(event);
    FormShow();
}

void TfrmNewText::fillLanguageList()
{
    cmbLanguage->clear();
    // LanguageTable ends with a row whose lcid is 0, and that row is not listed, so combo line i
    // is table row i.
    for (const language::LanguageRecord* row = language::LanguageTable; row->lcid != 0; ++row)
        cmbLanguage->addItem(QStringLiteral("[%1] %2 - %3")
                                 .arg(row->lcid, 4, 10, QLatin1Char('0'))
                                 .arg(QLatin1String(row->shortName), QLatin1String(row->longName)));
}

void TfrmNewText::FormShow()
{
    // Without a host nothing is set up, not even the Modified label.
    language::LanguageHost* host = language::currentHost();
    if (!host)
        return;
    language::LanguageState& state = host->languageState();
    // The main window's colour, and the mark of pending edits.
    app::takeMainWindowColour(this);
    lblModified->setVisible(frmLanguage->TranslationPending);
    // Once edits are pending the edited language, font and size stay.
    if (frmLanguage->TranslationPending)
        for (QWidget* w : std::initializer_list<QWidget*>{cmbLanguage, cmbFont, cmbCharSize, btnSelect})
            w->setEnabled(false);
    // The main window's font size and Arial, as every dialog.
    host->applyFormFont(this, nullptr);
    // At the first show, and after a language switch: the stores, the language list,
    // the fonts and the size of the current language.
    if (!state.TextEditorReady || frmLanguage->LanguageSwitched) {
        // Cleared first, so the next show skips this setup unless another switch raises it again.
        frmLanguage->LanguageSwitched = 0;
        if (DMod) {
            const std::pair<SettingsStore*, QString> stores[] = {{&DMod->IniFile, state.LanguageTextFile},
                                                                 {&DMod->IniFile1, state.LanguageHintFile},
                                                                 {&DMod->IniFile2, state.LanguagePrintFile}};
            // Each store is closed before it is renamed and reopened, so it reads the current
            // language's file and not the one it had open.
            for (const auto& [store, name] : stores) {
                store->close();
                store->setStoreName(name);
                store->open();
            }
        }
        fillLanguageList();
        if ((state.LanguageId & 0xff) == 9) // any English variant
            state.LanguageId = language::EnglishLcid;
        // If no row has the current id, line stays 0 and the first table row supplies the language
        // and font.
        int line = 0;
        for (int i = 0; language::LanguageTable[i].lcid != 0; ++i)
            if (language::LanguageTable[i].lcid == state.LanguageId) {
                line = i;
                break;
            }
        cmbLanguage->setCurrentIndex(line);
        // The font family comes from the chosen language's row and replaces only the family of the
        // dialog's own font, keeping its size.
        const QString fontName = QLatin1String(language::LanguageTable[line].fontName);
        QFont f = font();
        f.setFamily(fontName);
        setFont(f);
        cmbFont->clear();
        cmbFont->addItems(QFontDatabase::families(QFontDatabase::Any));
        // findText gives -1 when the font is not installed, which leaves cmbFont with no current
        // line; the same happens to cmbCharSize for a FontSize outside 7 to 12.
        cmbFont->setCurrentIndex(cmbFont->findText(fontName));
        cmbCharSize->setCurrentIndex(cmbCharSize->findText(QString::number(frmLanguage->FontSize)));
        // Marks the setup as done, so later shows skip this block.
        state.TextEditorReady = 1;
    }
    // The two edits show their texts in the edited language's font.
    frmLanguage->ApplyLanguageFont(this, edtNewText, 2);
    // These run on every show, outside the setup block.
    frmLanguage->ApplyLanguageFont(this, edtNewHint, 2);
    // Focus on the first edit that is open for the control.
    if (edtNewText->isEnabled())
        edtNewText->setFocus();
    else if (edtNewHint->isEnabled())
        edtNewHint->setFocus();
}

void TfrmNewText::runOkSteps(QWidget* trigger)
{
    // The pending mark comes first, so the Modified label set after the translation shows it.
    frmLanguage->MarkTranslationPending();
    frmLanguage->TranslateControl(trigger);
    lblModified->setVisible(frmLanguage->TranslationPending);
}

void TfrmNewText::btnOKClick()
{
    // Without frmLanguage the dialog stays open and nothing is applied.
    if (!frmLanguage)
        return;
    runOkSteps(btnOK);
    accept();
}

bool TfrmNewText::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QDialog::eventFilter(watched, event);
    // Enter in the text field moves to the hint field when that field is open. Otherwise the text
    // is applied and the dialog closes as with OK, but the dialog itself is passed as the trigger
    // instead of btnOK.
    if (watched == edtNewText) {
        if (edtNewHint->isEnabled()) {
            edtNewHint->setFocus();
        } else if (frmLanguage) {
            // The edit is applied as by OK: a pending edit that the editor
            // then dropped with Cancel would be saved without its text.
            runOkSteps(this);
            accept();
        }
        // The key is consumed in both cases, so it never reaches the edit or a button.
        return true;
    }
    if (watched == edtNewHint) {
        // Enter in the hint field does not apply anything; it only moves focus to OK, which must
        // then be pressed.
        btnOK->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmNewText::cmbCharSizeChange()
{
    // The combo holds only the numbers 7 to 12, and the value is kept in frmLanguage, not in this
    // dialog.
    if (frmLanguage)
        frmLanguage->FontSize = cmbCharSize->currentText().toInt();
}

void TfrmNewText::setEditorButtonsEnabled(bool on)
{
    // Cancel and Select are left out: Cancel stays usable while the editors are off, and Select
    // has its own enabling.
    for (QPushButton* b : {btnOK, btnInternalStrings, btnPrintStrings, btnMainMenu, btnRadioGroups})
        b->setEnabled(on);
}

void TfrmNewText::cmbLanguageChange()
{
    language::LanguageHost* host = language::currentHost();
    if (!host)
        return;
    TfrmLanguage& lang = *frmLanguage;
    language::LanguageState& state = host->languageState();
    // Cleared before ApplyLanguage, so the rebuild below happens only if that call raises the
    // flag.
    lang.MenuRebuildNeeded = 0;
    // The checks come first: a choice that changes nothing leaves every
    // button as it was.
    const QString code = LineCode(cmbLanguage->currentText());
    const language::LanguageRecord* row = nullptr;
    for (int i = 0; i < language::LanguageRows; ++i)
        if (code == QLatin1String(language::LanguageTable[i].shortName)) {
            row = &language::LanguageTable[i];
            break;
        }
    // A code with no table row also returns here.
    if (!row || state.LanguageId == row->lcid)
        return;
    // OK and the editor buttons stay off until btnSelectClick turns them on again and closes the
    // dialog.
    setEditorButtonsEnabled(false);
    // The file names derive from the code: for ENG they are ENG.INI, ENG-H.INI and ENG-P.INI, for
    // texts, hints and print strings.
    state.WorkingTextFile = code + QStringLiteral(".INI");
    state.WorkingHintFile = code + QStringLiteral("-H.INI");
    state.WorkingPrintFile = code + QStringLiteral("-P.INI");
    host->setStoreFileName(language::FileKind::Text, state.WorkingTextFile);
    host->setStoreFileName(language::FileKind::Hint, state.WorkingHintFile);
    host->setStoreFileName(language::FileKind::Print, state.WorkingPrintFile);
    lang.ApplyLanguage(row->lcid);
    if (lang.MenuRebuildNeeded)
        lang.BuildLanguageMenu(host->programName());
    lang.SelectLanguage(state.LanguageId, QString());
    lang.ApplyLanguageFont(this, this, 6);
    lang.ApplyLanguageFont(this, edtNewText, 2);
    lang.ApplyLanguageFont(this, edtNewHint, 2);
    // Only these four buttons take the language font here; btnMainMenu, btnRadioGroups and
    // btnSelect keep the font they had.
    for (QPushButton* b : {btnOK, btnCancel, btnInternalStrings, btnPrintStrings})
        lang.ApplyLanguageFont(this, b, 1);
    setProperty("charset", row->charset);
    host->mainWindow()->setProperty("charset", row->charset);
    // The captions are restored only when the host has a caption state.
    if (ComponentState* captions = host->captionState())
        captions->restore();
    lang.SelectControlForEditing(state.EditedControl);
    // The button blinks with its caption in the language just chosen.
    if (!btnSelect->text().isEmpty())
        selectCaption_ = btnSelect->text();
    // The blinking runs until btnSelectClick stops it.
    Timer1->start();
    btnSelect->setEnabled(true);
}

void TfrmNewText::Timer1Timer()
{
    // Swaps between blank and the caption: with the caption "Select", the ticks give "", "Select",
    // "" and so on.
    btnSelect->setText(btnSelect->text().isEmpty() ? selectCaption_ : QString());
}

void TfrmNewText::btnSelectClick()
{
    // The timer stops before the caption is put back, so no later tick can blank it again.
    Timer1->stop();
    btnSelect->setText(selectCaption_);
    if (frmLanguage)
        frmLanguage->MarkTranslationPending();
    setEditorButtonsEnabled(true);
    // exec of this dialog then returns ResultSelect (6) rather than Accepted or Rejected.
    done(ResultSelect);
}

void TfrmNewText::noteEdits()
{
    if (frmLanguage)
        frmLanguage->MarkTranslationPending();
    // The label is shown even when frmLanguage is absent and nothing was marked.
    lblModified->setVisible(true);
}

void TfrmNewText::btnInternalStringsClick()
{
    language::LanguageHost* host = language::currentHost();
    // Both frmIList and a host are needed; without either, the button does nothing.
    if (!frmIList || !host)
        return;
    language::LanguageState& state = host->languageState();
    // The editor works on copies: the message list and the host's two browser lists are loaded
    // into frmIList, and the originals change only when the editor is accepted with an edit.
    if (Utility)
        setItems(frmIList->List, Utility->MsgList);
    // The browser lists are copied only when the host gives a first list; a null second list gives
    // an empty copy.
    if (const auto [fileLst, xFileLst] = host->storeBrowserLists(); fileLst) {
        setItems(frmIList->FileList, itemsOf(fileLst));
        setItems(frmIList->XFileLst, itemsOf(xFileLst));
    }
    // Cleared before exec, so only edits made in this run count.
    state.ListsEdited = 0;
    // A rejected editor returns before noteEdits, so nothing is marked.
    if (frmIList->exec() != QDialog::Accepted)
        return;
    if (state.ListsEdited) {
        if (Utility) {
            Utility->MsgList = itemsOf(frmIList->List);
            Utility->Comps->save();
        }
        if (const auto [fileLst, xFileLst] = host->storeBrowserLists(); fileLst) {
            setItems(fileLst, itemsOf(frmIList->FileList));
            setItems(xFileLst, itemsOf(frmIList->XFileLst));
        }
        // A check list's items go to the control now, whatever way the
        // text editor is left.
        if (frmLanguage && state.EditedControl)
            frmLanguage->ApplyListEdits(state.EditedControl);
    }
    // Reached on every acceptance, so the Modified mark is set even when ListsEdited stayed 0.
    noteEdits();
}

void TfrmNewText::runFlaggingEditor(const std::function<void()>& run)
{
    language::LanguageHost* host = language::currentHost();
    if (!host)
        return;
    // The flag is saved and cleared so that only edits inside run count. For example, with before
    // at 1 and no edit, noteEdits is skipped and the flag is set back to 1.
    const unsigned char before = host->languageState().TranslationEdited;
    host->languageState().TranslationEdited = 0;
    run();
    // The editor waited in its own loop, where the main window may have gone.
    host = language::currentHost();
    if (!host)
        return;
    language::LanguageState& state = host->languageState();
    if (state.TranslationEdited)
        noteEdits();
    // The old value is ORed back, so a flag raised before this editor ran is not lost.
    state.TranslationEdited |= before;
    // The final visibility follows TranslationPending, which hides the label even after noteEdits
    // showed it when frmLanguage is absent.
    lblModified->setVisible(frmLanguage && frmLanguage->TranslationPending);
}

void TfrmNewText::btnPrintStringsClick()
{
    language::LanguageHost* host = language::currentHost();
    // Held as a QPointer, so the wait below sees the editor as null if it is deleted.
    QPointer<QWidget> labels = host ? host->printLabelEditor() : nullptr;
    if (!labels)
        return;
    runFlaggingEditor([labels] {
        labels->setWindowModality(Qt::ApplicationModal);
        labels->show();
        // Blocks until the editor is hidden or destroyed, so runFlaggingEditor reads the flag only
        // after the editing is over.
        platform::waitUntil([labels] { return !labels || !labels->isVisible(); });
    });
}

void TfrmNewText::btnMainMenuClick()
{
    if (!frmMenuText)
        return;
    // exec blocks in the menu editor's own loop until that editor closes.
    runFlaggingEditor([] { frmMenuText->exec(); });
}

void TfrmNewText::btnRadioGroupsClick()
{
    // With no OwnerForm set, or no frmLanguage, the button does nothing.
    if (!OwnerForm || !frmLanguage)
        return;
    frmLanguage->EditRadioGroups(OwnerForm);
    // The label reflects whatever the walk left pending.
    lblModified->setVisible(frmLanguage->TranslationPending);
}
