/*
 * Builds the borderless "Printing..." notice: one centred label, filled with the printing message
 * and centred on its owner each time the dialog is shown.
 */
#include "printing/TfrmPrinting.h"

#include "app/FormServices.h"
#include "app/TranslatableDialog.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int MsgPrinting = 160;
}

TfrmPrinting::TfrmPrinting(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , Label1(new QLabel(this))
{
    setObjectName(QStringLiteral("frmPrinting"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setMinimumSize(200, 60);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
}

void TfrmPrinting::showEvent(QShowEvent* event)
{
    // The text is fetched at every show, so it follows whichever language is current at that
    // moment.
    Label1->setText(app::formServices().messageText(MsgPrinting));
    app::centreOnOwner(this);
    QDialog::showEvent(event);
}
