/*
 * Builds the print-label editor: one QListWidget per label list in a grid, filled with the
 * built-in texts, plus an edit row and a status bar. Clicking an item makes its list current and
 * copies the item's text into the edit box. Update or Enter writes the edit back into that item
 * and marks the translation as edited. GetLabel and Labels read the lists as they stand at the
 * time of the call. When DMod exists, a ComponentState saves and restores every list except PList
 * under section TAPrint.
 */
#include "printing/TAPrint.h"

#include "Language/LanguageHost.h"
#include "Language/TfrmLanguage.h"
#include "app/FormServices.h"
#include "app/StateObjects.h"
#include "app/TDMod.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

TAPrint::TAPrint(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , edtNewString(new QLineEdit(this))
    , btnUpdate(new QPushButton(QStringLiteral("Update"), this))
    , btnClose(new QPushButton(QStringLiteral("Close"), this))
    , lblModified(new QLabel(QStringLiteral("Modified"), this))
    , StatusBar(new QStatusBar(this))
{
    setObjectName(QStringLiteral("APrint"));
    setWindowTitle(QStringLiteral("Print Strings"));
    auto* grid = new QGridLayout;
    QStringList stored;
    // List i sits at grid row i / 7, column i % 7; for example, list 9 lands at row 1, column 2.
    for (int i = 0; i < printing::LabelListCount; ++i) {
        auto* list = new QListWidget(this);
        list->setObjectName(QString::fromLatin1(printing::LabelListName(i)));
        list->addItems(printing::BuiltInLabelList(i));
        Lists[static_cast<std::size_t>(i)] = list;
        grid->addWidget(list, i / 7, i % 7);
        // currentList_ must be set before PListClick runs, since that method reads the current
        // item of that list.
        connect(list, &QListWidget::itemClicked, this, [this, list] {
            currentList_ = list;
            PListClick();
        });
        // PList is left out of the stored names, so saving and restoring never touch its built-in
        // texts.
        if (i != printing::PList)
            stored << list->objectName() + QStringLiteral(".Items");
    }
    edtNewString->setObjectName(QStringLiteral("edtNewString"));
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    lblModified->setObjectName(QStringLiteral("lblModified"));
    lblModified->setVisible(false);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));

    auto* editRow = new QHBoxLayout;
    editRow->addWidget(edtNewString, 1);
    editRow->addWidget(btnUpdate);
    editRow->addWidget(lblModified);
    editRow->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(editRow);
    layout->addWidget(StatusBar);

    connect(btnUpdate, &QPushButton::clicked, this, &TAPrint::btnUpdateClick);
    connect(edtNewString, &QLineEdit::returnPressed, this, &TAPrint::btnUpdateClick);
    connect(btnClose, &QPushButton::clicked, this, &TAPrint::btnCloseClick);

    // Without DMod, Comps stays null and SaveLabels and RestoreLabels do nothing.
    if (DMod) {
        comps_ = std::make_unique<ComponentState>(this, &DMod->IniFile2, QStringLiteral("TAPrint"), stored);
        Comps = comps_.get();
    }
}

TAPrint::~TAPrint() = default;

QString TAPrint::GetLabel(int list, int item) const
{
    if (list < 0 || list >= printing::LabelListCount)
        return {};
    const QListWidget* l = Lists[static_cast<std::size_t>(list)];
    // An out-of-range list or item index gives an empty string instead of an item lookup.
    return item >= 0 && item < l->count() ? l->item(item)->text() : QString();
}

printing::PrintLabelSet TAPrint::Labels() const
{
    printing::PrintLabelSet set;
    for (int i = 0; i < printing::LabelListCount; ++i) {
        const QListWidget* l = Lists[static_cast<std::size_t>(i)];
        for (int row = 0; row < l->count(); ++row)
            set.lists[static_cast<std::size_t>(i)] << l->item(row)->text();
    }
    return set;
}

void TAPrint::SaveLabels()
{
    if (Comps)
        Comps->save();
}

void TAPrint::RestoreLabels()
{
    if (Comps)
        Comps->restore();
}

void TAPrint::PListClick()
{
    // Nothing happens unless a list has been clicked and that list still has a current item.
    if (!currentList_ || !currentList_->currentItem())
        return;
    edtNewString->setText(currentList_->currentItem()->text());
    // The status bar shows the item's zero-based row index.
    StatusBar->showMessage(QString::number(currentList_->currentRow()));
}

void TAPrint::btnUpdateClick()
{
    if (!currentList_ || !currentList_->currentItem())
        return;
    const int row = currentList_->currentRow();
    // The current item is fetched again here, so the text goes to the row saved just above, and
    // that row is then selected again.
    currentList_->currentItem()->setText(edtNewString->text());
    currentList_->setCurrentRow(row);
    // An updated label is an edit of the translation.
    if (language::LanguageHost* host = language::currentHost())
        host->languageState().TranslationEdited = 1;
    // Nothing in this code hides lblModified again once it is shown.
    lblModified->setVisible(true);
}

void TAPrint::btnCloseClick()
{
    // Close always saves; closing the window by other means saves only while the form services
    // report a pending translation.
    SaveLabels();
    hide();
}

void TAPrint::closeEvent(QCloseEvent* event)
{
    if (app::formServices().translationPending())
        SaveLabels();
    QWidget::closeEvent(event);
}
