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

// The keys of one list: the set finds the repeats (a window holds hundreds
// of keys), the list keeps the order.
class KeyList {
public:
    void add(const QString& key)
    {
        if (!seen_.contains(key)) {
            seen_.insert(key);
            keys_ << key;
        }
    }
    QStringList take() { return std::move(keys_); }

private:
    QSet<QString> seen_;
    QStringList keys_;
};

enum Lists { Captions = 1, Hints = 2 };

TextProperties collect(QObject* window, int lists)
{
    TextProperties out;
    if (!window)
        return out;
    KeyList captions, hints;
    for (QObject* o : window->findChildren<QObject*>()) {
        if (skipped(o) || inOtherWindow(o, window))
            continue;
        const bool caption = hasCaption(o), items = hasItems(o);
        if (lists & Captions) {
            if (caption)
                captions.add(o->objectName() + QStringLiteral(".Caption"));
            if (items)
                captions.add(o->objectName() + QStringLiteral(".Items"));
        }
        if ((lists & Hints) && (caption || items || qobject_cast<QLineEdit*>(o) || qobject_cast<QTableView*>(o)) &&
            !isTableHeading(o))
            hints.add(o->objectName() + QStringLiteral(".Hint"));
    }
    out.captions = captions.take();
    out.hints = hints.take();
    return out;
}

} // namespace

QStringList captionProperties(QObject* window)
{
    return collect(window, Captions).captions;
}

QStringList hintProperties(QObject* window)
{
    return collect(window, Hints).hints;
}

TextProperties textProperties(QObject* window)
{
    return collect(window, Captions | Hints);
}

} // namespace text_state
