/*
 * Edits the message list and the tabbed lists that its caller fills before showing it.
 * currentList_ names the list being edited: FormShow starts on List, and ListClick switches it on
 * a click or a tab change, except that the file list sets it to none. Update, Enter, the arrow
 * keys and Find all work on currentList_. Find passes the list's texts to findInList, keeping its
 * memory in Find between searches. Done accepts and Cancel rejects, and done hides the find dialog
 * in both cases.
 */
#include "Language/TfrmIList.h"

#include "Language/FindTextDialog.h"
#include "Language/LanguageHost.h"
#include "Language/ListStep.h"
#include "Language/TfrmLanguage.h"
#include "app/FormServices.h"
#include "app/TranslatableDialog.h"
#include "app/WindowPosition.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Every button goes through this helper so that each gets an object name and none becomes the
// default button.
QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false); // Enter belongs to the item field
    return b;
}

// findInList works on plain strings, so the current list's texts are copied out for each search.
QStringList itemsOf(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

TfrmIList::TfrmIList(QWidget* parent)
    : QDialog(parent)
    , Beep([] { QApplication::beep(); })
{
    setObjectName(QStringLiteral("frmIList"));
    setWindowTitle(QStringLiteral("Internal Strings"));
    List = new QListWidget(this);
    List->setObjectName(QStringLiteral("List"));
    Page = new QTabWidget(this);
    Page->setObjectName(QStringLiteral("Page"));
    // The tab lists are created without a parent, and addTab reparents each one into Page.
    auto addTab = [this](const char* tabName, const char* listName) {
        auto* list = new QListWidget;
        list->setObjectName(QString::fromLatin1(listName));
        Page->addTab(list, QString::fromLatin1(tabName));
        return list;
    };
    ChkList = addTab("CheckList", "ChkList");
    FileList = addTab("FileList", "FileList");
    XFileLst = addTab("XFileList", "XFileLst");

    edtDescription = new QLineEdit(this);
    edtDescription->setObjectName(QStringLiteral("edtDescription"));
    edtDescription->installEventFilter(this);
    btnUpdate = button(this, "btnUpdate", "Update");
    btnFind = button(this, "btnFind", "Find");
    btnDone = button(this, "btnDone", "Done");
    btnCancel = button(this, "btnCancel", "Cancel");
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    FindDialog = new FindTextDialog(this);

    auto* lists = new QHBoxLayout;
    lists->addWidget(List, 1);
    lists->addWidget(Page, 1);
    auto* editRow = new QHBoxLayout;
    editRow->addWidget(edtDescription, 1);
    editRow->addWidget(btnUpdate);
    editRow->addWidget(btnFind);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(btnDone);
    closeRow->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(editRow);
    layout->addLayout(closeRow);
    layout->addWidget(StatusBar);
    resize(640, 420);

    // FileList gets no click connection, so clicking it never changes currentList_.
    for (QListWidget* list : {List, ChkList, XFileLst})
        connect(list, &QListWidget::itemClicked, this, [this, list] { ListClick(list); });
    // This is connected after the three addTab calls, so building the tabs does not call
    // ListClick. Later tab changes route through ListClick with Page as sender.
    connect(Page, &QTabWidget::currentChanged, this, [this] { ListClick(Page); });
    connect(btnUpdate, &QPushButton::clicked, this, &TfrmIList::btnUpdateClick);
    connect(btnFind, &QPushButton::clicked, this, &TfrmIList::btnFindClick);
    connect(btnDone, &QPushButton::clicked, this, &TfrmIList::btnDoneClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FindDialog, &FindTextDialog::findNext, this, &TfrmIList::FindDialogFind);
    connect(FindDialog, &FindTextDialog::closed, this, &TfrmIList::FindDialogClose);

    app::keepWindowPosition(this, QStringLiteral("TfrmIList"));
}

void TfrmIList::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmIList::FormShow()
{
    app::takeMainWindowColour(this);
    app::formServices().applyFormFont(this);
    // Each show starts on the message list and loads row 0 when there is one. Update stays
    // disabled until a click, but Enter calls btnUpdateClick directly, which checks only
    // currentList_ and the row.
    currentList_ = List;
    if (List->count() > 0) {
        List->setCurrentRow(0);
        edtDescription->setText(List->item(0)->text());
    } else {
        edtDescription->clear();
    }
    if (language::LanguageHost* host = language::currentHost())
        host->languageState().ListsEdited = 0;
    btnUpdate->setEnabled(false);
    btnDone->setEnabled(true);
    update();
}

void TfrmIList::ListClick(QObject* sender)
{
    // qobject_cast gives null for any sender that is not a list widget, and that case is treated
    // like the file list.
    QListWidget* list = qobject_cast<QListWidget*>(sender);
    if (sender == Page)
        list = qobject_cast<QListWidget*>(Page->currentWidget());
    // The file list is carried back as it came: nothing on it is edited.
    if (!list || list == FileList) {
        // With no current list, the arrow keys beep and Find searches an empty list, which also
        // beeps.
        currentList_ = nullptr;
        btnUpdate->setEnabled(false);
        return;
    }
    currentList_ = list;
    // On an empty list or one with no selection, the field keeps the previous text and Update
    // keeps its earlier state.
    if (list->count() == 0 || list->currentRow() < 0)
        return;
    loadItem(list->currentRow());
    edtDescription->setFocus();
    btnUpdate->setEnabled(true);
}

void TfrmIList::loadItem(int row)
{
    // Callers ensure that currentList_ is set and that row lies within it.
    edtDescription->setText(currentList_->item(row)->text());
    StatusBar->showMessage(QString::number(row));
}

void TfrmIList::btnUpdateClick()
{
    if (!currentList_)
        return;
    const int row = currentList_->currentRow();
    if (row < 0 || row >= currentList_->count())
        return;
    currentList_->item(row)->setText(edtDescription->text());
    // Reselecting the row after setText keeps the edited item current.
    currentList_->setCurrentRow(row);
    if (language::LanguageHost* host = language::currentHost())
        host->languageState().ListsEdited = 1;
    update();
}

bool TfrmIList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtDescription && event->type() == QEvent::KeyPress)
        return edtDescriptionKeyDown(static_cast<QKeyEvent*>(event)->key());
    return QDialog::eventFilter(watched, event);
}

bool TfrmIList::edtDescriptionKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        btnUpdateClick();
        return true;
    }
    // Other keys return false, so the line edit handles them as normal typing.
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    // On row 0, Up gives -1, so selectNeighbourItem fails, the selection stays and Beep sounds.
    if (selectNeighbourItem(currentList_, key == Qt::Key_Up ? -1 : 1))
        ListClick(currentList_);
    else
        Beep();
    return true;
}

void TfrmIList::btnFindClick()
{
    FindDialog->show();
    FindDialog->raise();
    FindDialog->activateWindow();
}

void TfrmIList::FindDialogFind()
{
    const language::FindRequest request{FindDialog->FindText(), FindDialog->Down(), FindDialog->MatchCase()};
    // With no current list, findInList gets an empty list and selection -1, then returns selection
    // -1 with a beep, so nothing below moves.
    const QStringList items = currentList_ ? itemsOf(currentList_) : QStringList();
    const language::FindOutcome outcome =
        language::findInList(items, currentList_ ? currentList_->currentRow() : -1, request, Find);
    // A failed search also sets a selection: after a match on row 3, a downward search with no
    // later match returns row 3 with a beep.
    if (currentList_ && outcome.selection >= 0)
        currentList_->setCurrentRow(outcome.selection);
    // Only a match reloads the field and the status bar; Update's enabled state is not touched.
    if (outcome.found)
        loadItem(outcome.selection);
    if (outcome.beep)
        Beep();
}

void TfrmIList::FindDialogClose()
{
    // Focus returns to the field only when the last search found an item.
    if (Find.FindMatched)
        edtDescription->setFocus();
}

void TfrmIList::btnDoneClick()
{
    // FormShow enables the button again on the next show.
    btnDone->setEnabled(false);
    accept();
}

void TfrmIList::done(int result)
{
    // Done, Cancel and Esc all end in done, so the find dialog is hidden however the editor
    // closes.
    FindDialog->hide(); // it belongs to this use of the editor
    QDialog::done(result);
}
