/*
 * A group box of exclusive radio buttons whose QButtonGroup ids equal their item indexes, so
 * itemIndex is simply checkedId and -1 means none is checked. setItems rebuilds the buttons into
 * the grid column by column, and itemClicked is forwarded from the group's idClicked.
 */
#include "editor/RadioGroup.h"

#include "app/TranslationKind.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace editor {

RadioGroup::RadioGroup(const QString& title, const QStringList& items, QWidget* parent, int columns)
    : QGroupBox(title, parent)
    , group_(new QButtonGroup(this))
    , layout_(new QGridLayout(this))
    , columns_(columns < 1 ? 1 : columns)
{
    translation_kind::set(this, translation_kind::Kind::RadioGroup);
    group_->setExclusive(true);
    connect(group_, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
    setItems(items);
}

int RadioGroup::itemIndex() const { return group_->checkedId(); }

int RadioGroup::count() const { return int(group_->buttons().size()); }

void RadioGroup::setItemIndex(int index)
{
    if (index < -1)
        index = -1;
    // With no buttons this makes the index -1, so an empty group only unchecks.
    if (index >= count())
        index = count() - 1;
    if (index == -1) {
        // An exclusive group cannot uncheck its last button directly.
        group_->setExclusive(false);
        if (QAbstractButton* b = group_->checkedButton())
            b->setChecked(false);
        group_->setExclusive(true);
        return;
    }
    group_->button(index)->setChecked(true);
}

QStringList RadioGroup::items() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << group_->button(i)->text();
    return out;
}

void RadioGroup::setItems(const QStringList& items)
{
    // Same captions: the buttons are kept and only the choice is cleared.
    if (items == this->items()) {
        setItemIndex(-1);
        return;
    }
    for (QAbstractButton* b : group_->buttons()) {
        group_->removeButton(b);
        delete b;
    }
    // Rows per column are rounded up: e.g. 5 items in 2 columns give 3 rows, so items 0 to 2 fill
    // column 0 and items 3 and 4 fill column 1.
    const int rows = (int(items.size()) + columns_ - 1) / columns_;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        group_->addButton(b, i);
        layout_->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
    }
}

} // namespace editor
