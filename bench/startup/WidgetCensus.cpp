/*
 * Counts the widgets of each top-level window by kind, writes those counts to a text file and
 * reads them back. kindOf names a widget by the nearest class in its class chain that kinds()
 * lists. censusOf sorts each of a window's own widgets into a shown, paged or hidden pool and adds
 * up list items, table cells and, for menus, actions. takeCensus does this for every top-level
 * widget.
 */
#include "WidgetCensus.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextStream>
#include <QToolButton>
#include <QTreeWidget>

namespace startupbench {

int Pool::total() const
{
    int n = 0;
    for (const auto& [kind, count] : widgets)
        n += count;
    return n;
}

namespace {
// Pairs a class name with a function that builds that class under a given parent.
template <class W> Kind kind(const char* name)
{
    return {name, [](QWidget* parent) -> QWidget* { return new W(parent); }};
}
} // namespace

// Widgets that make others inside them come first, so that the bare program
// builds those and then only what is still missing.
const std::vector<Kind>& kinds()
{
    // A function-local static, built once on the first call and then shared by kindOf and every
    // other caller.
    static const std::vector<Kind> table = {
        kind<QTabWidget>("QTabWidget"),
        kind<QTableWidget>("QTableWidget"),
        kind<QTreeWidget>("QTreeWidget"),
        kind<QListWidget>("QListWidget"),
        kind<QTextBrowser>("QTextBrowser"),
        kind<QTextEdit>("QTextEdit"),
        kind<QPlainTextEdit>("QPlainTextEdit"),
        kind<QScrollArea>("QScrollArea"),
        kind<QTableView>("QTableView"),
        kind<QTreeView>("QTreeView"),
        kind<QListView>("QListView"),
        kind<QDateTimeEdit>("QDateTimeEdit"),
        kind<QDoubleSpinBox>("QDoubleSpinBox"),
        kind<QSpinBox>("QSpinBox"),
        kind<QComboBox>("QComboBox"),
        kind<QDialogButtonBox>("QDialogButtonBox"),
        // Without its size grip, which the census counts as a plain widget
        // of its own when the program's status bar has one.
        {"QStatusBar",
         [](QWidget* p) -> QWidget* {
             auto* bar = new QStatusBar(p);
             bar->setSizeGripEnabled(false);
             return bar;
         }},
        kind<QMenuBar>("QMenuBar"),
        kind<QSplitter>("QSplitter"),
        kind<QStackedWidget>("QStackedWidget"),
        kind<QTabBar>("QTabBar"),
        {"QHeaderView", [](QWidget* p) -> QWidget* { return new QHeaderView(Qt::Horizontal, p); }},
        kind<QProgressBar>("QProgressBar"),
        kind<QScrollBar>("QScrollBar"),
        kind<QGroupBox>("QGroupBox"),
        kind<QRadioButton>("QRadioButton"),
        kind<QCheckBox>("QCheckBox"),
        kind<QPushButton>("QPushButton"),
        kind<QToolButton>("QToolButton"),
        kind<QLineEdit>("QLineEdit"),
        kind<QLabel>("QLabel"),
        kind<QFrame>("QFrame"),
        kind<QMenu>("QMenu"),
        kind<QDialog>("QDialog"),
        kind<QMainWindow>("QMainWindow"),
        kind<QWidget>("QWidget"),
    };
    return table;
}

QString kindOf(const QWidget* w)
{
    // The walk starts at the widget's own class and goes up, so the most derived listed class
    // wins. A subclass of QPushButton with no entry of its own counts as a QPushButton, and a
    // QTextBrowser counts as a QTextBrowser although it is also a QTextEdit.
    for (const QMetaObject* m = w->metaObject(); m; m = m->superClass())
        for (const Kind& k : kinds())
            if (qstrcmp(m->className(), k.name) == 0)
                return QString::fromLatin1(k.name);
    return QStringLiteral("QWidget");
}

namespace {

// Only combo boxes, list widgets and trees have items here, a tree only its top-level ones. Every
// other widget adds 0.
int itemsOf(const QWidget* w)
{
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->count();
    if (auto* l = qobject_cast<const QListWidget*>(w))
        return l->count();
    if (auto* t = qobject_cast<const QTreeWidget*>(w))
        return t->topLevelItemCount();
    return 0;
}

// Whether a widget off show is still measured by its window's layouts: it
// lies on a page of a stacked widget (a tab widget's pages are one), and
// nothing between is hidden but such pages.
bool onMeasuredPage(const QWidget* w, const QWidget* window)
{
    if (!window->isVisible())
        return false;
    // Every hidden widget from w up to the window, the window excluded, must be a page of a
    // stacked widget. A label on a tab not shown has only its page hidden, and that page's parent
    // is the tab widget's stack, so the label counts as paged.
    for (const QWidget* x = w; x && x != window; x = x->parentWidget()) {
        if (!x->isHidden())
            continue;
        const auto* stack = qobject_cast<const QStackedWidget*>(x->parentWidget());
        if (!stack || stack->indexOf(const_cast<QWidget*>(x)) < 0)
            return false;
    }
    return true;
}

WindowCensus censusOf(QWidget* window)
{
    WindowCensus c;
    c.kind = kindOf(window);
    // Any other top-level kind is reported as QWidget, so a window line carries one of four kinds.
    if (c.kind != "QMainWindow" && c.kind != "QDialog" && c.kind != "QMenu")
        c.kind = QStringLiteral("QWidget");
    c.name = window->objectName();
    c.shown = window->isVisible();
    c.width = window->width();
    c.height = window->height();
    QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (w->window() != window)
            continue; // a window of its own
        Pool& pool = w->isVisible() ? c.shownPool : onMeasuredPage(w, window) ? c.pagedPool : c.hiddenPool;
        ++pool.widgets[kindOf(w)];
        c.listItems += itemsOf(w);
        // A table adds rows times columns, so 10 rows by 4 columns adds 40 whether or not its
        // cells hold items.
        if (auto* t = qobject_cast<const QTableWidget*>(w))
            c.tableCells += t->rowCount() * t->columnCount();
    }
    // Only a menu window gets an action count. Other windows keep the value WindowCensus starts
    // with.
    if (auto* menu = qobject_cast<QMenu*>(window))
        c.actions = int(menu->actions().size());
    return c;
}

} // namespace

Census takeCensus()
{
    Census census;
    // topLevelWidgets lists every window, including those parented to another, so a nested window
    // gets an entry of its own.
    for (QWidget* w : QApplication::topLevelWidgets())
        census.push_back(censusOf(w));
    return census;
}

// One window a line: "window kind name shown items cells actions width height",
// then one line a kind: "shown|paged|hidden kind count".
bool writeCensus(const Census& census, const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&f);
    for (const WindowCensus& w : census) {
        // An empty name is written as "-" so the line still has the nine fields readCensus
        // requires. shown is written as 1 or 0.
        out << "window " << w.kind << ' ' << (w.name.isEmpty() ? QStringLiteral("-") : w.name) << ' ' << int(w.shown)
            << ' ' << w.listItems << ' ' << w.tableCells << ' ' << w.actions << ' ' << w.width << ' ' << w.height
            << '\n';
        for (const auto& [kind, n] : w.shownPool.widgets)
            out << "shown " << kind << ' ' << n << '\n';
        for (const auto& [kind, n] : w.pagedPool.widgets)
            out << "paged " << kind << ' ' << n << '\n';
        for (const auto& [kind, n] : w.hiddenPool.widgets)
            out << "hidden " << kind << ' ' << n << '\n';
    }
    return true;
}

Census readCensus(const QString& path)
{
    Census census;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return census;
    QTextStream in(&f);
    while (!in.atEnd()) {
        // Fields are split on single spaces, so a line with a field count other than nine or three
        // is skipped.
        const QStringList p = in.readLine().split(' ');
        if (p.value(0) == "window" && p.size() == 9) {
            WindowCensus w;
            w.kind = p[1];
            w.name = p[2] == "-" ? QString() : p[2];
            w.shown = p[3] == "1";
            w.listItems = p[4].toInt();
            w.tableCells = p[5].toInt();
            w.actions = p[6].toInt();
            w.width = p[7].toInt();
            w.height = p[8].toInt();
            census.push_back(w);
        } else if ((p.value(0) == "shown" || p.value(0) == "paged" || p.value(0) == "hidden") && p.size() == 3
                   && !census.empty()) {
            WindowCensus& w = census.back();
            Pool& pool = p[0] == "shown" ? w.shownPool : p[0] == "paged" ? w.pagedPool : w.hiddenPool;
            pool.widgets[p[1]] = p[2].toInt();
        }
    }
    return census;
}

} // namespace startupbench
