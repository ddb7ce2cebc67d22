/*
 * Saves and restores per-window state in an INI settings file, one group a window, named by the
 * window's index in the list given. Every group holds the window's geometry. With GeometryAndTexts
 * it also holds the text and tooltip of each widget that forEachNamed picks and textOf can read,
 * the items of each such widget that itemsOf can read, and the text of each of the window's own
 * actions by position. Restore reads the same keys and changes only what it finds.
 */
#include "BareState.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSettings>
#include <QTreeWidget>

#include <optional>

namespace startupbench {

namespace {

// Only buttons, labels and group boxes have a text here, a group box through its title. Any other
// widget gives nullopt, which keeps it out of the .Text and .Hint keys.
std::optional<QString> textOf(const QWidget* w)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    return std::nullopt;
}

// An empty combo, list or tree gives an empty list, not nullopt. A tree gives only its top-level
// items, each by its first column.
std::optional<QStringList> itemsOf(const QWidget* w)
{
    QStringList items;
    if (auto* c = qobject_cast<const QComboBox*>(w))
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
    else if (auto* l = qobject_cast<const QListWidget*>(w))
        for (int i = 0; i < l->count(); ++i)
            items << l->item(i)->text();
    else if (auto* t = qobject_cast<const QTreeWidget*>(w))
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            items << t->topLevelItem(i)->text(0);
    else
        return std::nullopt;
    return items;
}

// Clears first, so a restore replaces the widget's items instead of adding to them. Widgets of any
// other kind are left alone.
void setItems(QWidget* w, const QStringList& items)
{
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        c->clear();
        c->addItems(items);
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        l->clear();
        l->addItems(items);
    } else if (auto* t = qobject_cast<QTreeWidget*>(w)) {
        t->clear();
        for (const QString& item : items)
            t->addTopLevelItem(new QTreeWidgetItem(QStringList{item}));
    }
}

QString group(int window)
{
    // Index 0 gives the group "Window0", so a window's keys depend only on its place in the list.
    return QStringLiteral("Window%1").arg(window);
}

// Each widget of the window itself (not of a window it owns) that the
// program named, not those Qt's composite widgets name inside them.
template <class Visit> void forEachNamed(QWidget* window, Visit visit)
{
    // findChildren goes down the whole tree, so the window() test is what keeps out the widgets of
    // windows parented under this one.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && w->window() == window)
            visit(w);
    }
}

} // namespace

bool showsText(const QWidget* w)
{
    return textOf(w).has_value();
}

bool setWidgetText(QWidget* w, const QString& text)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(text);
    else
        return false;
    return true;
}

bool saveWindowState(const QList<QWidget*>& windows, const QString& path, StateKind kind)
{
    QSettings s(path, QSettings::IniFormat);
    for (int i = 0; i < windows.size(); ++i) {
        QWidget* window = windows[i];
        s.beginGroup(group(i));
        s.setValue(QStringLiteral("geometry"), window->saveGeometry());
        if (kind == GeometryAndTexts) {
            forEachNamed(window, [&](QWidget* w) {
                const QString name = w->objectName();
                if (const std::optional<QString> text = textOf(w)) {
                    // For a widget named lblTitle the keys are lblTitle.Text and lblTitle.Hint
                    // inside the window's group. The tooltip is saved even when it is empty, but
                    // only for widgets that show a text.
                    s.setValue(name + QStringLiteral(".Text"), *text);
                    s.setValue(name + QStringLiteral(".Hint"), w->toolTip());
                }
                if (const std::optional<QStringList> items = itemsOf(w))
                    s.setValue(name + QStringLiteral(".Items"), *items);
            });
            // Only actions added to the window itself are saved, keyed by position as Command0,
            // Command1 and so on, so a restore needs the same actions in the same order.
            const QList<QAction*> actions = window->actions();
            for (int a = 0; a < actions.size(); ++a)
                s.setValue(QStringLiteral("Command%1").arg(a), actions[a]->text());
        }
        s.endGroup();
    }
    // sync writes the file out now, so status reports a failed write and the function returns
    // false.
    s.sync();
    return s.status() == QSettings::NoError;
}

void restoreWindowState(const QList<QWidget*>& windows, const QString& path, StateKind kind)
{
    QSettings s(path, QSettings::IniFormat);
    for (int i = 0; i < windows.size(); ++i) {
        QWidget* window = windows[i];
        s.beginGroup(group(i));
        // A window with no saved group gets an empty byte array, which restoreGeometry rejects,
        // and the window keeps its geometry.
        window->restoreGeometry(s.value(QStringLiteral("geometry")).toByteArray());
        if (kind == GeometryAndTexts) {
            forEachNamed(window, [&](QWidget* w) {
                const QString name = w->objectName();
                const QVariant text = s.value(name + QStringLiteral(".Text"));
                // An absent key gives an invalid QVariant, and the widget keeps its text.
                if (text.isValid())
                    setWidgetText(w, text.toString());
                const QVariant hint = s.value(name + QStringLiteral(".Hint"));
                if (hint.isValid())
                    w->setToolTip(hint.toString());
                const QVariant items = s.value(name + QStringLiteral(".Items"));
                if (items.isValid())
                    setItems(w, items.toStringList());
            });
            const QList<QAction*> actions = window->actions();
            for (int a = 0; a < actions.size(); ++a) {
                const QVariant text = s.value(QStringLiteral("Command%1").arg(a));
                if (text.isValid())
                    actions[a]->setText(text.toString());
            }
        }
        s.endGroup();
    }
}

} // namespace startupbench
