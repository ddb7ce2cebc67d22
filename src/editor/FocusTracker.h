#pragma once
#include <QObject>
#include <QPointer>

#include <functional>

class QTabWidget;
class QWidget;

namespace editor {

// Knows which tab of a notebook holds the keyboard focus, and reports when the
// focus leaves that tab's controls for somewhere outside it. Qt reports the
// focus leaving a tab only after the notebook has switched, so the tab is the
// one recorded when the focus entered, not the notebook's current one.
class FocusTracker : public QObject {
    Q_OBJECT
public:
    // Owned by `owner` (the one the callback reaches).
    FocusTracker(QTabWidget* notebook, QObject* owner, std::function<void(int tabIndex)> left);

    // The tab whose controls hold the focus; -1 when none does.
    int liveTab() const { return live_; }
    int tabOf(const QWidget* w) const;

private:
    void focusChanged(QWidget* old, QWidget* now);
    QTabWidget* notebook_;
    std::function<void(int)> left_;
    int live_ = -1;
};

} // namespace editor
