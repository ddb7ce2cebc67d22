/*
 * A tab widget whose owner can veto a tab switch through Changing. onCurrentChanged, hooked to
 * currentChanged in the constructor, asks Changing(last_, new) and, on refusal, switches straight
 * back under the reverting_ guard, so pageChanged reports only switches that stand and last_ holds
 * the last accepted tab. tabsWidth briefly unhides hidden tabs, and hides leaveOut, to measure the
 * bar, then puts every tab back as it was.
 */
#include "editor/PageNotebook.h"

#include <QTabBar>

#include <vector>

namespace editor {

PageNotebook::PageNotebook(QWidget* parent)
    : QTabWidget(parent)
{
    setElideMode(Qt::ElideNone);
    connect(this, &QTabWidget::currentChanged, this, &PageNotebook::onCurrentChanged);
}

void PageNotebook::onCurrentChanged(int index)
{
    // The switch back through setCurrentIndex re-enters this slot; the guard stops it from asking
    // Changing again or moving last_.
    if (reverting_)
        return;
    const int from = last_;
    // last_ starts at -1, so the first change is never asked about; with no Changing set, every
    // change stands.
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

void PageNotebook::setCompactTabs()
{
    tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 6px; }"));
}

int PageNotebook::tabsWidth(const QWidget* leaveOut) const
{
    // The bar's size hint counts the visible tabs: show the others for the count.
    auto* self = const_cast<PageNotebook*>(this);
    std::vector<int> shown;
    for (int i = 0; i < count(); ++i)
        if (!isTabVisible(i) && widget(i) != leaveOut) {
            self->tabBar()->setTabVisible(i, true);
            shown.push_back(i);
        }
    const bool leftOut = leaveOut && isTabVisible(indexOf(const_cast<QWidget*>(leaveOut)));
    if (leftOut)
        self->tabBar()->setTabVisible(indexOf(const_cast<QWidget*>(leaveOut)), false);
    const int width = tabBar()->sizeHint().width();
    for (int i : shown)
        self->tabBar()->setTabVisible(i, false);
    if (leftOut)
        self->tabBar()->setTabVisible(indexOf(const_cast<QWidget*>(leaveOut)), true);
    return width;
}

bool PageNotebook::isHighlighted(int index) const
{
    return index >= 0 && index < count() && widget(index)->property("Highlighted").toBool();
}

} // namespace editor
