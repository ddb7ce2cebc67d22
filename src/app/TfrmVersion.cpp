/*
 * A dialog that shows the data-version choice as a group of radio buttons. FormShow restores the
 * translated texts, loads DataVersionChoice into the group and notes the index at opening. A click
 * sets VersionChanged to 1. Close writes the chosen index back to DataVersionChoice, and resets
 * VersionChanged to 0 when the choice ends where it started.
 */
#include "app/TfrmVersion.h"
#include "app/TranslationKind.h"

#include "app/FormServices.h"
#include "config/files/ConfigState.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Each button's id is its position in items, so checkedId is the item index; it is -1 while no
// button is checked.
TfrmVersion::RadioGroup::RadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent)
    , group_(new QButtonGroup(this))
{
    translation_kind::set(this, translation_kind::Kind::RadioGroup);
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        group_->addButton(button, i);
        layout->addWidget(button);
    }
}

int TfrmVersion::RadioGroup::itemIndex() const
{
    return group_->checkedId();
}

void TfrmVersion::RadioGroup::setItemIndex(int index)
{
    // An index with no button leaves the current choice as it is.
    if (QAbstractButton* button = group_->button(index))
        button->setChecked(true);
}

QStringList TfrmVersion::RadioGroup::items() const
{
    QStringList out;
    for (QAbstractButton* button : group_->buttons())
        out << button->text();
    return out;
}

TfrmVersion::TfrmVersion(QWidget* parent)
    : TranslatableDialog(QStringLiteral("Version"), QStringLiteral("TfrmVersion"), QStringLiteral("TfrmVersion"),
                         QStringLiteral("TfrmVersion"), parent)
    , rgDataVersion(new RadioGroup(QStringLiteral("Data Version"),
                                   {QStringLiteral("1A (1.07)"), QStringLiteral("1B (2.00)"),
                                    QStringLiteral("1C (2.10+) ")},
                                   this))
    , btnClose(new QPushButton(QStringLiteral("Close"), this))
{
    setObjectName(QStringLiteral("frmVersion"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowContextHelpButtonHint);
    rgDataVersion->setObjectName(QStringLiteral("rgDataVersion"));
    // Only the initial choice; FormShow replaces it with DataVersionChoice at each showing.
    rgDataVersion->setItemIndex(files::ChoiceFor1C);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto* buttons = app::centredButtonRow(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgDataVersion);
    layout->addLayout(buttons);

    connect(rgDataVersion->buttons(), &QButtonGroup::idClicked, this, &TfrmVersion::rgDataVersionClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmVersion::btnCloseClick);
}

void TfrmVersion::FormShow()
{
    app::formServices().restoreTextState(this, captionSection_, hintSection_);
    // Set again after restoreTextState, so the title shows the restored caption.
    setWindowTitle(Form->text());
    VersionChanged = 0;
    // The dialog shows the program's one data-version choice and changes it.
    rgDataVersion->setItemIndex(DataVersionChoice);
    indexAtOpening_ = rgDataVersion->itemIndex();
    app::centreOnOwner(this);
}

void TfrmVersion::rgDataVersionClick()
{
    VersionChanged = 1;
}

void TfrmVersion::btnCloseClick()
{
    // For example, a choice opened at 2, clicked to 0 and then back to 2 reports no change.
    if (rgDataVersion->itemIndex() == indexAtOpening_)
        VersionChanged = 0;
    DataVersionChoice = rgDataVersion->itemIndex();
    done(app::ResultOk);
}
