/*
 * Builds the "Modem Name" dialog: a list of the table's names above a name edit, with OK and
 * Cancel. Clicking a listed name copies it into the edit. Enter in the edit or OK checks the name,
 * and a name already in the list needs a Yes to the overwrite question before the dialog accepts.
 * pickName fills the list from a modem table, clears the edit, runs the dialog modally and passes
 * back the edit's text only when the dialog was accepted.
 */
#include "main/TfrmModemName.h"

#include "app/Utility.h"
#include "link/modem/ModemTable.h"
#include "platform/CodePage.h"
#include "platform/MessageCodes.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmModemName::TfrmModemName(QWidget* owner)
    : app::TranslatableDialog(QStringLiteral("Modem Name"), QStringLiteral("TfrmModemName"),
                              QStringLiteral("TfrmModemName"), QStringLiteral("TfrmModemName"), owner)
{
    setObjectName(QStringLiteral("frmModemName"));
    lstModems = new QListWidget(this);
    lstModems->setObjectName(QStringLiteral("lstModems"));
    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setToolTip(QStringLiteral("Enter Modem Name"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstModems);
    layout->addWidget(edtName);
    layout->addLayout(buttons);
    // Copying the clicked name into the edit lets an existing entry be chosen for replacement.
    connect(lstModems, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { edtName->setText(item->text()); });
    connect(edtName, &QLineEdit::returnPressed, this, &TfrmModemName::btnOKClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmModemName::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmModemName::FormShow()
{
    app::takeMainWindowColour(this);
    edtName->setFocus();
}

void TfrmModemName::btnOKClick()
{
    const QString name = edtName->text();
    // When the typed name is already listed, the Overwrite question is asked, and any answer but
    // Yes returns here with the dialog still open so the name can be changed; a name not in the
    // list accepts at once.
    if (!lstModems->findItems(name, Qt::MatchExactly).isEmpty() &&
        TUtility::ShowMessageBox(TUtility::GetMessageText(msgtext::Overwrite),
                                 TUtility::GetMessageText(msgbox::Caption::Error),
                                 msgbox::Buttons::YesNo) != msgbox::Answer::Yes)
        return;
    accept();
}

bool TfrmModemName::pickName(QWidget* owner, const panellink::ModemTable& table, QString& name)
{
    TfrmModemName local(owner);
    // The program-wide picker is reused when one exists; otherwise a local one lives only for this
    // call. Either way the list and edit are reset first, so nothing from an earlier call remains.
    TfrmModemName* picker = frmModemName ? frmModemName : &local;
    picker->lstModems->clear();
    for (const auto& e : table.entries())
        picker->lstModems->addItem(platform::bytesToText(e.name()));
    picker->edtName->clear();
    // Cancel or closing the window returns false and leaves `name` as it was.
    if (picker->exec() != QDialog::Accepted)
        return false;
    name = picker->edtName->text();
    return true;
}
