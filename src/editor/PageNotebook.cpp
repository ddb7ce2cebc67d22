#include "editor/PageNotebook.h"

#include <QTabBar>

namespace editor {

PageNotebook::PageNotebook(QWidget* parent)
    : QTabWidget(parent)
{
    connect(this, &QTabWidget::currentChanged, this, &PageNotebook::onCurrentChanged);
}

void PageNotebook::onCurrentChanged(int index)
{
    if (reverting_)
        return;
    const int from = last_;
    if (from >= 0 && from != index && Changing && !Changing(from, index)) {
        reverting_ = true;
        setCurrentIndex(from);
        reverting_ = false;
        return;
    }
    last_ = index;
    emit pageChanged(index);
}

void PageNotebook::setHighlighted(int index, bool on)
{
    if (index < 0 || index >= count())
        return;
    widget(index)->setProperty("Highlighted", on);
    tabBar()->setTabTextColor(index, on ? palette().color(QPalette::Highlight) : QColor());
}

bool PageNotebook::isHighlighted(int index) const
{
    return index >= 0 && index < count() && widget(index)->property("Highlighted").toBool();
}

} // namespace editor
