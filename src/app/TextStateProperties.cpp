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
    if (auto* a = qobject_cast<QAction*>(o))
        return a->isSeparator();
    return false;
}

// A tab widget holds its pages in a stack of its own: a page's parent is
// that stack, and the stack's parent the tab widget.
bool isTabPage(QObject* o)
{
    auto* w = qobject_cast<QWidget*>(o);
    QWidget* stack = w ? w->parentWidget() : nullptr;
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    return tabs && tabs->indexOf(w) >= 0;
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

// Visits what parent holds in the order findChildren lists it (each object
// before what it holds), but not another window owned by it (a dialog whose
// parent is the main window; menus are part of their window) nor what a
// status bar holds (texts the program writes there at run time): a window
// owns the program's other windows, whose objects would be walked through.
template <class Visit> void forEachOwnObject(QObject* parent, Visit& visit)
{
    for (QObject* o : parent->children()) {
        if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow() && !qobject_cast<QMenu*>(o))
            continue;
        visit(o);
        if (!qobject_cast<QStatusBar*>(o))
            forEachOwnObject(o, visit);
    }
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
    const auto visit = [&](QObject* o) {
        if (skipped(o))
            return;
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
    };
    forEachOwnObject(window, visit);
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
