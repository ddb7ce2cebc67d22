#pragma once
// What the start-up bench counts in a program at its login window: every
// top-level window with its widgets by kind (the nearest Qt class that the
// bare program can build), those on show apart from those not, and the
// items the widgets hold. The bare program builds the same from it.
// Widgets off show on a page of a tab or stacked widget of a shown window
// are counted apart: a layout measures every page, shown or not.
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

class QWidget;

namespace startupbench {

struct Pool {
    std::map<QString, int> widgets; // kind -> count
    int total() const;
};

struct WindowCensus {
    QString kind;   // QMainWindow, QDialog, QMenu or QWidget
    QString name;   // object name
    bool shown = false;
    Pool shownPool, pagedPool, hiddenPool;
    int listItems = 0;   // combo box, list and tree items
    int tableCells = 0;  // rows times columns of the tables
    int actions = 0;     // actions of the menus
    int width = 0, height = 0; // the window's size, which its first paint fills
};

using Census = std::vector<WindowCensus>;

// The kinds of widget the bare program can build, a maker for each.
struct Kind {
    const char* name;
    std::function<QWidget*(QWidget* parent)> make;
};
const std::vector<Kind>& kinds();
// The kind of an existing widget: its nearest class among kinds().
QString kindOf(const QWidget* w);

// The windows in the order the application holds them.
Census takeCensus();
bool writeCensus(const Census& census, const QString& path);
Census readCensus(const QString& path);

} // namespace startupbench
