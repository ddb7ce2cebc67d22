/*
 * A frameless dialog with one large, bold, centred caption; at each showing it resizes to the
 * label and centres over its owner, unless a stored position applies.
 */
#include "app/TfrmSaving.h"

#include "app/TranslatableDialog.h"

#include <QLabel>
#include <QVBoxLayout>

TfrmSaving::TfrmSaving(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , Label1(new QLabel(QStringLiteral("Saving Configuration"), this))
{
    setObjectName(QStringLiteral("frmSaving"));
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont font = Label1->font();
    font.setPointSize(14);
    font.setBold(true);
    Label1->setFont(font);
    Label1->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->addWidget(Label1);
}

void TfrmSaving::showEvent(QShowEvent* event)
{
    // Sized before centring, so the centre is computed from the final size.
    adjustSize();
    app::centreOnOwner(this);
    QDialog::showEvent(event);
}
