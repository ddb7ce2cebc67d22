#include "app/TextStateProperties.h"

#include "app/ControlProperty.h"
#include "app/TranslationKind.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSet>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>

namespace text_state {

namespace {

bool skipped(QObject* o)
{
    const QString n = o->objectName();
    if (n.isEmpty() || n.startsWith(QLatin1String("qt_")))
        return true;
    // Texts the program makes at run time from elsewhere (the Language menu's items).
    if (control_property::dynamicProperty(o, NotTranslatedProperty).toBool())
        return true;
    for (QObject* p = o->parent(); p; p = p->parent())
        if (qobject_cast<QStatusBar*>(p))
            return true;
    if (auto* a = qobject_cast<QAction*>(o))
        return a->isSeparator();
    return false;
}

bool isTabPage(QObject* o)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (!w)
        return false;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(p))
            return tabs->indexOf(w) >= 0;
    return false;
}

bool hasCaption(QObject* o)
{
    return qobject_cast<QLabel*>(o) || qobject_cast<QAbstractButton*>(o) || qobject_cast<QGroupBox*>(o) ||
           qobject_cast<QAction*>(o) || isTabPage(o);
}

// A table's column headings are the items of its horizontal header.
bool isTableHeading(QObject* o)
{
    auto* h = qobject_cast<QHeaderView*>(o);
    return h && h->orientation() == Qt::Horizontal && qobject_cast<QTableView*>(h->parent());
}

bool hasItems(QObject* o)
{
    auto* c = qobject_cast<QComboBox*>(o);
    return (c && !c->isEditable()) || qobject_cast<QListWidget*>(o) || isTableHeading(o) ||
           translation_kind::isRadioGroup(o);
}

// Whether o lies inside another window owned by this one (a dialog whose
// parent is the main window); menus are part of their window.
bool inOtherWindow(QObject* o, QObject* window)
{
    for (QObject* p = o; p && p != window; p = p->parent())
        if (p->isWidgetType() && static_cast<QWidget*>(p)->isWindow() && !qobject_cast<QMenu*>(p))
            return true;
    return false;
}

template <typename F>
QStringList collect(QObject* window, F keyOf)
{
    QStringList out;
    if (!window)
        return out;
    // A window holds hundreds of keys: a set finds the repeats, the list keeps the order.
    QSet<QString> seen;
    for (QObject* o : window->findChildren<QObject*>()) {
        if (skipped(o) || inOtherWindow(o, window))
            continue;
        for (const QString& key : keyOf(o))
            if (!seen.contains(key)) {
                seen.insert(key);
                out << key;
            }
    }
    return out;
}

} // namespace

QStringList captionProperties(QObject* window)
{
    return collect(window, [](QObject* o) {
        QStringList keys;
        if (hasCaption(o))
            keys << o->objectName() + QStringLiteral(".Caption");
        if (hasItems(o))
            keys << o->objectName() + QStringLiteral(".Items");
        return keys;
    });
}

QStringList hintProperties(QObject* window)
{
    return collect(window, [](QObject* o) {
        if ((hasCaption(o) || hasItems(o) || qobject_cast<QLineEdit*>(o) || qobject_cast<QTableView*>(o)) &&
            !isTableHeading(o))
            return QStringList{o->objectName() + QStringLiteral(".Hint")};
        return QStringList{};
    });
}

} // namespace text_state
