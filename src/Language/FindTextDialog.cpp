/*
 * Builds a modeless find dialog that only collects input for its owner. Clicking Find Next emits
 * findNext; the owner then reads FindText, Down and MatchCase and does the search itself. Cancel,
 * and any other route through done, hides the dialog and emits closed, but only if it was showing.
 */
#include "Language/FindTextDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Both radio buttons are created without a parent; adding them to the Direction group's layout
// below makes that group their parent.
FindTextDialog::FindTextDialog(QWidget* owner)
    : QDialog(owner)
    , edtFindText(new QLineEdit(this))
    , rbUp(new QRadioButton(QStringLiteral("&Up")))
    , rbDown(new QRadioButton(QStringLiteral("&Down")))
    , chkMatchCase(new QCheckBox(QStringLiteral("Match &case"), this))
    , btnFindNext(new QPushButton(QStringLiteral("&Find Next"), this))
    , btnCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(QStringLiteral("Find"));
    setModal(false);
    edtFindText->setObjectName(QStringLiteral("edtFindText"));
    rbUp->setObjectName(QStringLiteral("rbUp"));
    rbDown->setObjectName(QStringLiteral("rbDown"));
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    btnFindNext->setObjectName(QStringLiteral("btnFindNext"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Down() returns true until the user picks Up. The two buttons exclude each other because they
    // share the group box as parent.
    rbDown->setChecked(true);
    btnFindNext->setDefault(true);

    auto* label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    label->setBuddy(edtFindText);
    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    direction->setObjectName(QStringLiteral("grpDirection"));
    auto* directions = new QHBoxLayout(direction);
    directions->addWidget(rbUp);
    directions->addWidget(rbDown);

    auto* grid = new QGridLayout;
    grid->addWidget(label, 0, 0);
    grid->addWidget(edtFindText, 0, 1, 1, 2);
    grid->addWidget(chkMatchCase, 1, 0, 1, 2, Qt::AlignBottom);
    grid->addWidget(direction, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnFindNext);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);

    connect(btnFindNext, &QPushButton::clicked, this, &FindTextDialog::findNext);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString FindTextDialog::FindText() const
{
    return edtFindText->text();
}

bool FindTextDialog::Down() const
{
    return rbDown->isChecked();
}

bool FindTextDialog::MatchCase() const
{
    return chkMatchCase->isChecked();
}

void FindTextDialog::done(int result)
{
    // Visibility is read before QDialog::done hides the dialog. Calling done on a dialog that is
    // already hidden therefore emits no closed signal.
    const bool wasShown = isVisible();
    QDialog::done(result);
    if (wasShown)
        emit closed();
}
