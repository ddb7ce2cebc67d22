/*
 * Builds the header as a row of checkable buttons that take no focus, one per section, each named
 * after the header plus its section index. The choice lives in selected_, and select copies it
 * onto the buttons' checked flags.
 */
#include "main/live/ButtonHeader.h"

#include "app/TranslationKind.h"

#include <QHBoxLayout>
#include <QPushButton>

ButtonHeader::ButtonHeader(const QString& name, const QStringList& sections, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    translation_kind::set(this, translation_kind::Kind::ButtonHeader);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < sections.size(); ++i) {
        auto* b = new QPushButton(sections[i], this);
        b->setObjectName(name + QLatin1Char('_') + QString::number(i));
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(34);
        // A click on the selected section passes -1 and clears the choice; a click on any other
        // section selects it. The button's own toggle is then overwritten by select.
        connect(b, &QPushButton::clicked, this, [this, i] { select(selected_ == i ? -1 : i); });
        row->addWidget(b);
        buttons_.push_back(b);
    }
}

void ButtonHeader::select(int section)
{
    // An index out of range, such as 5 with three sections, becomes -1, so every button ends up
    // unchecked.
    selected_ = (section >= 0 && section < sectionCount()) ? section : -1;
    for (int i = 0; i < sectionCount(); ++i)
        buttons_[i]->setChecked(i == selected_);
}

void ButtonHeader::setSectionText(int section, const QString& text)
{
    if (section >= 0 && section < sectionCount())
        buttons_[section]->setText(text);
}

QString ButtonHeader::sectionText(int section) const
{
    return section >= 0 && section < sectionCount() ? buttons_[section]->text() : QString();
}
