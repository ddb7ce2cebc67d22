/*
 * Runs the printout selection dialog: a checkable list with "All" first and then thirteen reports,
 * turned into a 16-bit selection. Checking "All" unchecks every report, and checking a report
 * unchecks "All". The Print button is enabled only while the checks give a nonzero selection.
 * Print stores the selection in ReportSelection and closes with ResultOk. Cancel closes with
 * ResultCancel and leaves ReportSelection as it was.
 */
#include "printing/TfrmPSel.h"

#include "app/FormServices.h"
#include "app/TranslationKind.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Holds the "All" value until a Print is accepted.
std::uint16_t ReportSelection = 0xFFFF;

std::uint16_t SelectionFromChecks(const std::array<bool, 14>& checked)
{
    // "All" overrides any report checks. Otherwise item i sets bit i - 1; for example, Users (item
    // 1) and Zones (item 5) give 0x0011.
    if (checked[0])
        return 0xFFFF;
    std::uint16_t bits = 0;
    for (int i = 1; i < 14; ++i)
        if (checked[static_cast<std::size_t>(i)])
            bits |= static_cast<std::uint16_t>(1u << (i - 1));
    return bits;
}

TfrmPSel::TfrmPSel(QWidget* parent)
    : app::TranslatableDialog(QStringLiteral("Printout Selection"), QStringLiteral("PRINT SEL"),
                              QStringLiteral("TPSel"), QString(), parent)
    , Psel(new QListWidget(this))
    , PrinBtn(new QPushButton(QStringLiteral("Print"), this))
    , CnclBtn(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("frmPSel"));
    Psel->setObjectName(QStringLiteral("Psel"));
    translation_kind::set(Psel, translation_kind::Kind::CheckList);
    PrinBtn->setObjectName(QStringLiteral("PrinBtn"));
    CnclBtn->setObjectName(QStringLiteral("CnclBtn"));
    for (const char* text : {"All", "Miscellaneous", "Users", "User Groups", "Zone Groups", "Zones", "Areas",
                             "Outputs", "Keypads", "Time Zones", "Times", "Phone Numbers", "Scenarios", "Dialler"}) {
        auto* item = new QListWidgetItem(QString::fromLatin1(text), Psel);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // The list is made tall enough for ItemCount + 1 rows at the height of the first row.
    Psel->setMinimumHeight(Psel->sizeHintForRow(0) * (ItemCount + 1));
    PrinBtn->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(PrinBtn);
    buttons->addWidget(CnclBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Psel);
    layout->addLayout(buttons);

    connect(Psel, &QListWidget::itemChanged, this, &TfrmPSel::PselClickCheck);
    connect(PrinBtn, &QPushButton::clicked, this, &TfrmPSel::PrinBtnClick);
    connect(CnclBtn, &QPushButton::clicked, this, [this] { done(app::ResultCancel); });
}

void TfrmPSel::FormShow()
{
    FormActivate();
}

void TfrmPSel::FormActivate()
{
    // Only the first activation checks "All"; later activations keep the previous checks, because
    // the dialog object lives on.
    if (!activated_) {
        activated_ = true;
        Psel->item(0)->setCheckState(Qt::Checked);
        Psel->setCurrentRow(0);
    }
    PrinBtn->setEnabled(SelectionFromChecks(checks()) != 0);
}

std::array<bool, TfrmPSel::ItemCount> TfrmPSel::checks() const
{
    std::array<bool, ItemCount> on{};
    for (int i = 0; i < ItemCount; ++i)
        on[static_cast<std::size_t>(i)] = Psel->item(i)->checkState() == Qt::Checked;
    return on;
}

void TfrmPSel::PselClickCheck(QListWidgetItem* item)
{
    // The setCheckState calls below fire itemChanged again; the updating_ flag makes those nested
    // calls return at once.
    if (updating_)
        return;
    updating_ = true;
    // Unchecking an item never changes any other item.
    if (item->checkState() == Qt::Checked) {
        if (Psel->row(item) == 0) {
            for (int i = 1; i < ItemCount; ++i)
                Psel->item(i)->setCheckState(Qt::Unchecked);
        } else {
            Psel->item(0)->setCheckState(Qt::Unchecked);
        }
    }
    updating_ = false;
    // With nothing checked there is nothing to print.
    PrinBtn->setEnabled(SelectionFromChecks(checks()) != 0);
}

void TfrmPSel::PrinBtnClick()
{
    const std::uint16_t selection = SelectionFromChecks(checks());
    // A click with nothing checked returns without closing the dialog and without touching
    // ReportSelection.
    if (selection == 0)
        return;
    ReportSelection = selection;
    done(app::ResultOk);
}
