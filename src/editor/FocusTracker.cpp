/*
 * Tracks application-wide focus changes to tell which notebook tab holds the focus. When the focus
 * moves to another tab, or to a widget outside every tab, it calls the callback with the tab that
 * was left.
 */
#include "editor/FocusTracker.h"

#include <QApplication>
#include <QTabWidget>

namespace editor {

FocusTracker::FocusTracker(QTabWidget* notebook, QObject* owner, std::function<void(int)> left)
    : QObject(owner)
    , notebook_(notebook)
    , left_(std::move(left))
{
    connect(qApp, &QApplication::focusChanged, this, &FocusTracker::focusChanged);
}

int FocusTracker::tabOf(const QWidget* w) const
{
    for (int i = 0; i < notebook_->count(); ++i) {
        const QWidget* tab = notebook_->widget(i);
        if (w && (w == tab || tab->isAncestorOf(w)))
            return i;
    }
    return -1;
}

void FocusTracker::focusChanged(QWidget* old, QWidget* now)
{
    // The window losing the focus to another program is no leaving.
    if (!now)
        return;
    // When the widget losing focus lies in no tab, the last recorded tab stands in.
    const int was = tabOf(old) >= 0 ? tabOf(old) : live_;
    live_ = tabOf(now);
    if (was >= 0 && was != live_ && left_)
        left_(was);
}

} // namespace editor
