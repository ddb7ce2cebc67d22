/*
 * Edits copies of the main window's four event-text lists. Each show refills List to List3 from
 * the host's lists. A click loads an item into edtDescription, and Update or Enter writes it back
 * into the copy and marks the translation pending. Only Close copies List to List3 back into the
 * host's lists. A dialog closed any other way leaves the host's lists as they were, and CList is
 * never filled here.
 */
#include "Language/TfrmENewText.h"

#include "Language/LanguageHost.h"
#include "Language/ListStep.h"
#include "Language/TfrmLanguage.h"
#include "app/TextStateProperties.h"
#include "app/TranslatableDialog.h"

#include <QApplication>
#include <array>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The main window's event-text lists, in the order of the editor's copies.
std::array<QListWidget*, 4> eventLists()
{
    // With no host, all four pointers are null. copyItems then does nothing, so the copies stay
    // empty after FormShow clears them, and Close writes nothing back.
    language::LanguageHost* host = language::currentHost();
    return host ? host->eventTextLists() : std::array<QListWidget*, 4>{};
}

// Renamed in place where the counts agree, so nothing the items carry is lost.
void copyItems(const QListWidget* from, QListWidget* to)
{
    if (!from || !to)
        return;
    // After FormShow clears a copy, the counts differ whenever the source has items, so showing
    // always rebuilds the copy as plain text items. On Close the copies were built from the same
    // lists, so the counts usually match and the target items are only renamed.
    if (from->count() != to->count()) {
        to->clear();
        for (int i = 0; i < from->count(); ++i)
            to->addItem(from->item(i)->text());
        return;
    }
    for (int i = 0; i < from->count(); ++i)
        to->item(i)->setText(from->item(i)->text());
}

} // namespace

TfrmENewText::TfrmENewText(QWidget* parent)
    : QDialog(parent)
    , List(new QListWidget(this))
    , List1(new QListWidget(this))
    , List2(new QListWidget(this))
    , List3(new QListWidget(this))
    , CList(new QListWidget(this))
    , edtDescription(new QLineEdit(this))
    , btnUpdate(new QPushButton(QStringLiteral("Update"), this))
    , edtNewHint(new QLineEdit(this))
    , btnClose(new QPushButton(QStringLiteral("Close"), this))
    , lblModified(new QLabel(QStringLiteral("Modified"), this))
    , StatusPanel0(new QLabel(this))
{
    setObjectName(QStringLiteral("frmENewText"));
    setWindowTitle(QStringLiteral("New Text"));
    const std::pair<QObject*, const char*> names[] = {
        {List, "List"}, {List1, "List1"}, {List2, "List2"}, {List3, "List3"}, {CList, "CList"},
        {edtDescription, "edtDescription"}, {btnUpdate, "btnUpdate"}, {edtNewHint, "edtNewHint"},
        {btnClose, "btnClose"}, {lblModified, "lblModified"}};
    for (const auto& [o, name] : names)
        o->setObjectName(QLatin1String(name));
    // Run-time texts, not translations.
    for (QObject* o : std::initializer_list<QObject*>{StatusPanel0})
        o->setProperty(text_state::NotTranslatedProperty, true);
    // The hidden List is still filled on show and copied back on Close. It cannot be clicked while
    // hidden, so its texts come back unchanged.
    List->setVisible(false);
    lblModified->setVisible(false);
    edtNewHint->setPlaceholderText(QStringLiteral("New Hint"));
    StatusPanel0->setFrameShape(QFrame::Panel);
    StatusPanel0->setFrameShadow(QFrame::Sunken);
    for (QPushButton* b : {btnUpdate, btnClose})
        b->setAutoDefault(false);
    edtDescription->installEventFilter(this);
    edtNewHint->installEventFilter(this);

    auto* lists = new QHBoxLayout;
    for (QListWidget* l : {List, List1, List2, List3, CList}) {
        lists->addWidget(l);
        // Each connection captures its own list, so ListClick learns which list was clicked. CList
        // is connected too, although nothing here fills it.
        connect(l, &QListWidget::itemClicked, this, [this, l] { ListClick(l); });
    }
    auto* edit = new QHBoxLayout;
    edit->addWidget(edtDescription, 1);
    edit->addWidget(btnUpdate);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(edtNewHint, 1);
    bottom->addWidget(lblModified);
    bottom->addWidget(btnClose);
    auto* box = new QVBoxLayout(this);
    box->addLayout(lists, 1);
    box->addLayout(edit);
    box->addLayout(bottom);
    box->addWidget(StatusPanel0);
    resize(760, 420);

    connect(btnUpdate, &QPushButton::clicked, this, &TfrmENewText::btnUpdateClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmENewText::btnCloseClick);
}

void TfrmENewText::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmENewText::FormShow()
{
    app::takeMainWindowColour(this);
    if (language::LanguageHost* host = language::currentHost())
        host->applyFormFont(this, nullptr);
    // The Modified label follows the language manager's pending flag, so edits from an earlier
    // show stay marked.
    lblModified->setVisible(frmLanguage && frmLanguage->TranslationPending);
    edtDescription->clear();
    // With no current list, Update does nothing and the arrow keys beep until a list is clicked.
    current_ = nullptr;
    const auto sources = eventLists();
    const std::array<QListWidget*, 4> copies{List, List1, List2, List3};
    for (std::size_t i = 0; i < copies.size(); ++i) {
        copies[i]->clear();
        copyItems(sources[i], copies[i]);
        // No row is selected after copying, and Update stays disabled until a click.
        copies[i]->setCurrentRow(-1);
    }
    List->setVisible(false);
    btnClose->setEnabled(true);
    btnUpdate->setEnabled(false);
}

void TfrmENewText::ListClick(QListWidget* list)
{
    // current_ is set even when no row is selected. After that, Down in the field moves from row
    // -1 to row 0.
    current_ = list;
    const int row = list->currentRow();
    if (row < 0)
        return;
    edtDescription->setText(list->item(row)->text());
    edtDescription->setEnabled(true);
    edtDescription->setFocus();
    // The status panel shows the zero-based row, so the first item shows 0.
    StatusPanel0->setText(QString::number(row));
    btnUpdate->setEnabled(true);
}

void TfrmENewText::btnUpdateClick()
{
    if (!current_ || current_->currentRow() < 0)
        return;
    const int row = current_->currentRow();
    current_->item(row)->setText(edtDescription->text());
    current_->setCurrentRow(row);
    if (frmLanguage)
        frmLanguage->TranslationPending = 1;
    lblModified->setVisible(true);
    // A disabled field gets no key presses, so Enter and the arrow keys work again only after
    // ListClick enables it.
    edtDescription->setEnabled(false);
}

void TfrmENewText::btnCloseClick()
{
    // FormShow enables the button again on the next show.
    btnClose->setEnabled(false);
    const auto targets = eventLists();
    const std::array<QListWidget*, 4> copies{List, List1, List2, List3};
    for (std::size_t i = 0; i < copies.size(); ++i)
        copyItems(copies[i], targets[i]);
    accept();
}

void TfrmENewText::moveSelection(int step)
{
    // After a successful step, ListClick loads the new item as a click would, and this also
    // enables the field again.
    if (selectNeighbourItem(current_, step))
        ListClick(current_);
    else
        QApplication::beep();
}

bool TfrmENewText::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter, Up and Down in the description field are consumed. Any other key goes to the base
    // filter, so typing works normally.
    if (watched == edtDescription) {
        if (enter)
            btnUpdateClick();
        else if (key == Qt::Key_Up)
            moveSelection(-1);
        else if (key == Qt::Key_Down)
            moveSelection(1);
        else
            return QDialog::eventFilter(watched, event);
        return true;
    }
    // Enter in the hint field only marks the translation pending and shows Modified; this dialog
    // stores the hint text nowhere.
    if (watched == edtNewHint && enter) {
        if (frmLanguage)
            frmLanguage->TranslationPending = 1;
        lblModified->setVisible(true);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
