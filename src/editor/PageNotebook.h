#pragma once
#include <QTabWidget>

#include <functional>

namespace editor {

// A notebook whose tab change can be refused. Every way of changing the tab
// (mouse, keyboard, setCurrentIndex) asks Changing(from, to) first; a refused
// change is taken back before anything is painted or reported, so
// currentChanged is emitted only for changes that stand.
class PageNotebook : public QTabWidget {
    Q_OBJECT
public:
    explicit PageNotebook(QWidget* parent = nullptr);

    std::function<bool(int from, int to)> Changing;

    // Marks a tab as the active one of its notebook (its caption drawn bold).
    void setHighlighted(int index, bool on);
    bool isHighlighted(int index) const;

    // Tabs with a small margin round their captions, for a notebook of many
    // tabs; a caption is never shortened.
    void setCompactTabs();
    // The width of the tab bar with every caption whole (all tabs but
    // leaveOut, hidden ones included: a layout may show them).
    int tabsWidth(const QWidget* leaveOut = nullptr) const;

signals:
    void pageChanged(int index);

private:
    void onCurrentChanged(int index);
    int last_ = -1;
    bool reverting_ = false;
};

} // namespace editor
