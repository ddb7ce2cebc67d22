/*
 * Implements the headings dialog over the shared OperatorState header. FormShow fills the fields
 * from the header and enables the product field only for an operator holding ChangeProductName. OK
 * writes both names into the header, saves through the save_ hook, puts the old header back when a
 * save is refused unless the store replaced it meanwhile, and pushes the resulting headings to the
 * main window through setHeadings_. Cancel closes without touching the header.
 */
#include "operators/TfrmHdng.h"

#include "app/FormServices.h"
#include "operators/OperatorState.h"
#include "operators/Rights.h"
#include "platform/CodePage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Global instance pointer, null until assigned.
TfrmHdng* frmHdng = nullptr;

TfrmHdng::TfrmHdng(QWidget* parent)
    : app::TranslatableDialog(QStringLiteral("Change Headings"), QStringLiteral("frmHdng"),
                              QStringLiteral("frmHdng"), QString(), parent)
{
    setObjectName(QStringLiteral("frmHdng"));
    setModal(true);
    lblCompany = new QLabel(QStringLiteral("Company Name"), this);
    lblCompany->setObjectName(QStringLiteral("lblCompany"));
    lblProduct = new QLabel(QStringLiteral("Product Name"), this);
    lblProduct->setObjectName(QStringLiteral("lblProduct"));
    edtCompany = new QLineEdit(this);
    edtCompany->setObjectName(QStringLiteral("edtCompany"));
    edtProduct = new QLineEdit(this);
    edtProduct->setObjectName(QStringLiteral("edtProduct"));
    // Matches the 100-byte FixedText that holds the product name.
    edtProduct->setMaxLength(100);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    // The company name cannot be changed here.
    for (QWidget* w : {static_cast<QWidget*>(lblCompany), static_cast<QWidget*>(edtCompany)}) {
        w->setVisible(false);
        w->setEnabled(false);
    }

    auto* fields = new QGridLayout;
    fields->addWidget(lblCompany, 0, 0);
    fields->addWidget(edtCompany, 0, 1);
    fields->addWidget(lblProduct, 1, 0);
    fields->addWidget(edtProduct, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TfrmHdng::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmHdng::btnCancelClick);
}

void TfrmHdng::FormShow()
{
    app::formServices().restoreTextState(this, captionSection_, hintSection_);
    const operators::OperatorState& ops = operators::Operators();
    edtCompany->setText(platform::bytesToText(ops.header.companyName.text()));
    edtProduct->setText(platform::bytesToText(ops.header.productName.text()));
    // Without ChangeProductName the field shows the name but cannot be edited, and OK rewrites the
    // same text.
    edtProduct->setEnabled(ops.currentHas(operators::ChangeProductName));
    edtProduct->setFocus();
}

void TfrmHdng::btnOKClick()
{
    operators::OperatorState& ops = operators::Operators();
    const QByteArray company = platform::textToBytes(edtCompany->text());
    const QByteArray product = platform::textToBytes(edtProduct->text());
    // Every OK writes the list, a heading changed or not, as Cancel writes
    // nothing; a refused write leaves the old headings in the list, on the
    // window and in the store.
    const operators::PreferencesHeader before = ops.header;
    ops.header.companyName.setText(company);
    ops.header.productName.setText(product);
    // The edited header's bytes, compared after the save to see whether the store replaced the
    // header.
    const QByteArray edited = ops.header.toBytes();
    // With no save hook, OK counts as saved.
    saved_ = save_ ? save_() : platform::Outcome::done();
    // A store opened again while it refused has put the headings of its
    // file in place of these: those stay.
    if (!saved_.isDone() && ops.header.toBytes() == edited)
        ops.header = before;
    // The main window is given the header as it ends up, so after a refused save it shows the old
    // headings.
    if (setHeadings_)
        setHeadings_(platform::bytesToText(ops.header.companyName.text()),
                     platform::bytesToText(ops.header.productName.text()));
    // The dialog closes with OK even when the save failed; saved() reports the outcome.
    done(app::ResultOk);
}

void TfrmHdng::btnCancelClick()
{
    done(app::ResultCancel);
}
