/*
 * A warning dialog with one wrapping label and a centred Close button. At each showing it fetches
 * its title and text from the message table, fits the label to at most 560 wide and centres over
 * its owner. Close answers OK; Escape or any other reject answers Cancel.
 */
#include "app/TfrmXNotice.h"

#include "app/FitText.h"
#include "app/FormServices.h"
#include "app/TranslatableDialog.h"
#include "platform/MessageCodes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int MsgExpandersAfterComms = 290;
constexpr int MaxTextWidth = 560; // a longer translation wraps
}

TfrmXNotice::TfrmXNotice(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , Label1(new QLabel(this))
    , btnClose(new QPushButton(QStringLiteral("Close"), this))
{
    setObjectName(QStringLiteral("frmXNotice"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(320);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto* buttons = app::centredButtonRow(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
    connect(btnClose, &QPushButton::clicked, this, [this] { done(app::ResultOk); });
}

void TfrmXNotice::reject()
{
    done(app::ResultCancel);
}

void TfrmXNotice::showEvent(QShowEvent* event)
{
    // Fetched at each showing, so the dialog shows the texts of the current language.
    setWindowTitle(app::formServices().messageText(msgbox::Caption::Warning));
    Label1->setText(app::formServices().messageText(MsgExpandersAfterComms));
    app::fitLabelToText(Label1, MaxTextWidth);
    // Sized after the label is fitted and before centring, so the centre uses the final size.
    adjustSize();
    app::centreOnOwner(this);
    QDialog::showEvent(event);
}
