/*
 * Shows one radio group's caption, hint and item list for the radio-group walk, and lets the
 * translator rewrite the items one at a time. A click on a row loads it into edtDescription and
 * enables Update; Update, or Enter in that field, writes the text back into the row. Typing in the
 * caption or hint and any row update go through noteEdit, which raises ListsEdited and the pending
 * translation. The dialog ends with Accepted for Close or with ResultNext for Next.
 */
#include "Language/TfrmRadioGroup.h"

#include "Language/LanguageHost.h"
#include "Language/TfrmLanguage.h"
#include "app/TextStateProperties.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRadioGroup::TfrmRadioGroup(QWidget* parent)
    : QDialog(parent)
    , pnlName(new QLabel(this))
    , edtCaption(new QLineEdit(this))
    , edtHint(new QLineEdit(this))
    , ListBox(new QListWidget(this))
    , edtDescription(new QLineEdit(this))
    , btnUpdate(new QPushButton(QStringLiteral("Update"), this))
    , btnClose(new QPushButton(QStringLiteral("Close"), this))
    , btnNext(new QPushButton(QStringLiteral("Next"), this))
    , pnlCurrentLevel(new QLabel(this))
    , lblModified(new QLabel(QStringLiteral("Modified"), this))
    , StatusPanel0(new QLabel(this))
{
    setObjectName(QStringLiteral("frmRadioGroup"));
    setWindowTitle(QStringLiteral("Radio Group"));
    const std::pair<QObject*, const char*> names[] = {
        {pnlName, "pnlName"}, {edtCaption, "edtCaption"}, {edtHint, "edtHint"}, {ListBox, "ListBox"},
        {edtDescription, "edtDescription"}, {btnUpdate, "btnUpdate"}, {btnClose, "btnClose"},
        {btnNext, "btnNext"}, {pnlCurrentLevel, "pnlCurrentLevel"}, {lblModified, "lblModified"}};
    for (const auto& [o, name] : names)
        o->setObjectName(QLatin1String(name));
    // Run-time texts, not translations.
    for (QObject* o : std::initializer_list<QObject*>{pnlName, pnlCurrentLevel, StatusPanel0})
        o->setProperty(text_state::NotTranslatedProperty, true);
    // The sunken frames set these three labels apart as display fields.
    for (QLabel* l : {pnlName, pnlCurrentLevel, StatusPanel0}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    // Update stays off until a row is loaded, since it writes to the current row.
    btnUpdate->setEnabled(false);
    lblModified->setVisible(false);
    for (QPushButton* b : {btnUpdate, btnClose, btnNext})
        b->setAutoDefault(false);
    // Enter in the item field acts as Update through eventFilter.
    edtDescription->installEventFilter(this);

    auto* grid = new QGridLayout;
    grid->addWidget(pnlName, 0, 0);
    grid->addWidget(pnlCurrentLevel, 0, 1);
    grid->addWidget(edtCaption, 1, 0, 1, 2);
    grid->addWidget(edtHint, 2, 0, 1, 2);
    grid->addWidget(ListBox, 3, 0, 1, 2);
    grid->addWidget(edtDescription, 4, 0);
    grid->addWidget(btnUpdate, 4, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(lblModified);
    row->addStretch();
    row->addWidget(btnNext);
    row->addWidget(btnClose);
    auto* box = new QVBoxLayout(this);
    box->addLayout(grid);
    box->addLayout(row);
    box->addWidget(StatusPanel0);
    edtCaption->setMinimumWidth(300);

    connect(ListBox, &QListWidget::itemClicked, this, &TfrmRadioGroup::ListBoxClick);
    connect(btnUpdate, &QPushButton::clicked, this, &TfrmRadioGroup::btnUpdateClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // Next ends exec with ResultNext (200), so the walk can tell it from Close, which accepts.
    connect(btnNext, &QPushButton::clicked, this, [this] { done(ResultNext); });
    // textEdited fires only on typing, not on programmatic setText, so filling the fields does not
    // mark anything.
    connect(edtCaption, &QLineEdit::textEdited, this, &TfrmRadioGroup::noteEdit);
    connect(edtHint, &QLineEdit::textEdited, this, &TfrmRadioGroup::noteEdit);
}

void TfrmRadioGroup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmRadioGroup::FormShow()
{
    edtDescription->clear();
    // Each show starts from the first row, which is selected and loaded into edtDescription.
    if (ListBox->count() > 0) {
        ListBox->setCurrentRow(0);
        ListBoxClick();
    }
    // Focus moves to the caption even though ListBoxClick just gave it to edtDescription.
    edtCaption->setFocus();
    // Turned off again after the load above, so the button waits for a click on a row; Enter in
    // the item field still updates.
    btnUpdate->setEnabled(false);
    language::LanguageHost* host = language::currentHost();
    // The mark reflects ListsEdited, which may already be set from an earlier group.
    lblModified->setVisible(host && host->languageState().ListsEdited);
}

void TfrmRadioGroup::ListBoxClick()
{
    const int row = ListBox->currentRow();
    // With no current row (-1), nothing happens.
    if (row < 0)
        return;
    edtDescription->setText(ListBox->item(row)->text());
    // The status panel shows the zero-based row, for example 0 for the first item.
    StatusPanel0->setText(QString::number(row));
    edtDescription->setFocus();
    btnUpdate->setEnabled(true);
}

void TfrmRadioGroup::btnUpdateClick()
{
    const int row = ListBox->currentRow();
    if (row < 0)
        return;
    ListBox->item(row)->setText(edtDescription->text());
    // Reselects the row after its text changes, keeping it current for a further update.
    ListBox->setCurrentRow(row);
    noteEdit();
}

// Every change waits to be saved at Exit, as the text editor's OK does.
void TfrmRadioGroup::noteEdit()
{
    if (language::LanguageHost* host = language::currentHost())
        host->languageState().ListsEdited = 1;
    if (frmLanguage)
        frmLanguage->MarkTranslationPending();
    lblModified->setVisible(true);
}

bool TfrmRadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtDescription && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter calls the update directly, even while btnUpdate is disabled, and the key is
            // consumed.
            btnUpdateClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
