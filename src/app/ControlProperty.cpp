/*
 * Reads, writes and compares single properties of controls, using keys of the form
 * control.property. Every public call splits the key at its last point. It then looks the control
 * up under a root, breadth first, through forEachOwnControl, so the nearest object of that name
 * wins and controls of other windows are never reached. The caption and text helpers try the
 * widget classes in a fixed order, and text falls back to caption. A run-time caption keeps the
 * design text in a dynamic property, which readText, writeText and showsText consult before the
 * shown caption.
 */
#include "app/ControlProperty.h"

#include "app/TranslationKind.h"

#include <QWidget>
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QWidget>

namespace control_property {

namespace {

// Views into the key, which outlives them.
struct Key {
    QStringView control;
    QStringView property;
};

// Splits at the last point, so "a.b.Text" gives control "a.b" and property "Text". A key with no
// point, or whose only point is its first character such as ".Text", gives empty views; findNamed
// then returns null for the empty name.
Key split(const QString& key)
{
    const qsizetype dot = key.lastIndexOf('.');
    if (dot <= 0)
        return {};
    return {QStringView(key).left(dot), QStringView(key).mid(dot + 1)};
}

QObject* findNamed(QObject* root, QStringView name);

// Stops at the nearest tab widget above page and returns it only if page is one of its pages. A
// button inside a tab page gets index -1 there and null back, so it is not taken for a page and
// the search goes no higher.
QTabWidget* tabOwner(QWidget* page, int* index)
{
    for (QWidget* p = page->parentWidget(); p; p = p->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(p)) {
            *index = tabs->indexOf(page);
            return *index >= 0 ? tabs : nullptr;
        }
    return nullptr;
}

// Actions and menus are tried before the widget classes. A plain widget has a caption only as a
// tab page (its tab's text) or as a window (its title); any other object has none.
std::optional<QString> caption(QObject* o)
{
    if (auto* a = qobject_cast<QAction*>(o))
        return a->text();
    if (auto* m = qobject_cast<QMenu*>(o))
        return m->title();
    if (auto* l = qobject_cast<QLabel*>(o))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(o))
        return g->title();
    if (auto* w = qobject_cast<QWidget*>(o)) {
        int index = -1;
        if (QTabWidget* tabs = tabOwner(w, &index))
            return tabs->tabText(index);
        if (w->isWindow())
            return w->windowTitle();
    }
    return std::nullopt;
}

// Follows caption class by class and returns whether o has a caption it could set. An action that
// opens a submenu also gives its text to the menu's title, which showsText relies on.
bool setCaption(QObject* o, const QString& v)
{
    if (auto* a = qobject_cast<QAction*>(o)) {
        a->setText(v);
        if (QMenu* m = a->menu())
            m->setTitle(v);
        return true;
    }
    if (auto* m = qobject_cast<QMenu*>(o))
        return m->setTitle(v), true;
    if (auto* l = qobject_cast<QLabel*>(o))
        return l->setText(v), true;
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return b->setText(v), true;
    if (auto* g = qobject_cast<QGroupBox*>(o))
        return g->setTitle(v), true;
    if (auto* w = qobject_cast<QWidget*>(o)) {
        int index = -1;
        if (QTabWidget* tabs = tabOwner(w, &index))
            return tabs->setTabText(index, v), true;
        if (w->isWindow())
            return w->setWindowTitle(v), true;
    }
    return false;
}

std::optional<QString> text(QObject* o)
{
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(o))
        return c->currentText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(o))
        return p->toPlainText();
    return caption(o);
}

bool setText(QObject* o, const QString& v)
{
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return e->setText(v), true;
    if (auto* c = qobject_cast<QComboBox*>(o)) {
        // An editable box takes v as typed. A fixed list selects the item whose text is v;
        // findText gives -1 when no item has it, which leaves nothing chosen.
        if (c->isEditable())
            c->setEditText(v);
        else
            c->setCurrentIndex(c->findText(v));
        return true;
    }
    if (auto* p = qobject_cast<QPlainTextEdit*>(o))
        return p->setPlainText(v), true;
    return setCaption(o, v);
}

// The design caption of a control that shows a run-time text.
constexpr char DesignCaption[] = "qmxDesignCaption";

} // namespace

// Only the first call records the design caption, so a second run-time text cannot overwrite it;
// readText keeps returning the design text while the control shows text.
void setRunTimeCaption(QObject* control, const QString& text)
{
    if (!control)
        return;
    if (!dynamicProperty(control, DesignCaption).isValid())
        control->setProperty(DesignCaption, caption(control).value_or(QString()));
    setCaption(control, text);
}

// The key must be longer than the suffix: "MsgList.Items" is a list key, ".Items" alone is not.
bool isListProperty(const QString& key)
{
    // The property is what follows the last point, and a control name comes before it.
    for (const QLatin1String p : {QLatin1String(".Items"), QLatin1String(".Lines")})
        if (key.size() > p.size() && key.endsWith(p))
            return true;
    return false;
}

QObject* findControl(QObject* root, const QString& name)
{
    return findNamed(root, name);
}

namespace {

// The root matches before anything below it. Otherwise the first match of the walk is kept and
// ends the walk, so of two controls with the same name, the one fewer levels down wins.
QObject* findNamed(QObject* root, QStringView name)
{
    if (!root || name.isEmpty())
        return nullptr;
    if (root->objectName() == name)
        return root;
    QObject* found = nullptr;
    forEachOwnControl(root, [&](QObject* c) {
        if (c->objectName() != name)
            return false;
        found = c;
        return true;
    });
    return found;
}

} // namespace

// Goes one level at a time. A child that is a window other than a popup, such as a menu, is
// skipped together with everything under it, because it never joins the next level.
void forEachOwnControl(QObject* root, const std::function<bool(QObject*)>& visit)
{
    QList<QObject*> level{root};
    while (!level.isEmpty()) {
        QList<QObject*> next;
        for (QObject* o : level)
            for (QObject* c : o->children()) {
                if (const auto* w = qobject_cast<QWidget*>(c); w && w->isWindow() && w->windowType() != Qt::Popup)
                    continue;
                if (visit(c))
                    return;
                next << c;
            }
        level = next;
    }
}

QVariant dynamicProperty(const QObject* o, const char* name)
{
    return o && o->dynamicPropertyNames().contains(name) ? o->property(name) : QVariant();
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Spaces are trimmed and the names compared in any case: " TRUE " gives true, "1" and "-1" give
// true, "0" gives false, and any other text such as "yes" gives fallback.
bool parseBool(const QString& text, bool fallback)
{
    const QString t = text.trimmed();
    if (t.compare("True", Qt::CaseInsensitive) == 0 || t == "1" || t == "-1")
        return true;
    if (t.compare("False", Qt::CaseInsensitive) == 0 || t == "0")
        return false;
    return fallback;
}

std::optional<QString> readText(QObject* root, const QString& key)
{
    const Key k = split(key);
    QObject* o = findNamed(root, k.control);
    if (!o)
        return std::nullopt;
    // A stored design caption wins over the shown one, so a run-time text is never read back as
    // the caption.
    if (k.property == QLatin1String("Caption")) {
        if (const QVariant design = dynamicProperty(o, DesignCaption); design.isValid())
            return design.toString();
        return caption(o);
    }
    if (k.property == QLatin1String("Text"))
        return text(o);
    if (k.property == QLatin1String("Hint")) {
        // A menu item's hint is its status-bar text (a tool tip of an action
        // falls back to its caption, which would store the caption as the hint).
        if (auto* m = qobject_cast<QMenu*>(o))
            o = m->menuAction();
        if (auto* a = qobject_cast<QAction*>(o))
            return a->statusTip();
        if (auto* w = qobject_cast<QWidget*>(o))
            return w->toolTip();
        return std::nullopt;
    }
    if (k.property == QLatin1String("Checked")) {
        if (auto* a = qobject_cast<QAction*>(o))
            return boolText(a->isChecked());
        if (auto* b = qobject_cast<QAbstractButton*>(o))
            return boolText(b->isChecked());
        return std::nullopt;
    }
    // A control without a Tag property reads as "0".
    if (k.property == QLatin1String("Tag"))
        return QString::number(o->property("Tag").toInt());
    return std::nullopt;
}

// Returns whether the value was applied. Checked keeps the current state for a text parseBool
// cannot read, and Tag is set only when the text parses as an integer.
bool writeText(QObject* root, const QString& key, const QString& value)
{
    const Key k = split(key);
    QObject* o = findNamed(root, k.control);
    if (!o)
        return false; // a stored property whose control is gone is skipped
    if (k.property == QLatin1String("Caption")) {
        if (dynamicProperty(o, DesignCaption).isValid())
            o->setProperty(DesignCaption, value);
        return setCaption(o, value);
    }
    if (k.property == QLatin1String("Text"))
        return setText(o, value);
    if (k.property == QLatin1String("Hint")) {
        if (auto* m = qobject_cast<QMenu*>(o))
            o = m->menuAction();
        if (auto* a = qobject_cast<QAction*>(o))
            return a->setStatusTip(value), true;
        if (auto* w = qobject_cast<QWidget*>(o))
            return w->setToolTip(value), true;
        return false;
    }
    if (k.property == QLatin1String("Checked")) {
        if (auto* a = qobject_cast<QAction*>(o))
            return a->setChecked(parseBool(value, a->isChecked())), true;
        if (auto* b = qobject_cast<QAbstractButton*>(o))
            return b->setChecked(parseBool(value, b->isChecked())), true;
        return false;
    }
    if (k.property == QLatin1String("Tag")) {
        bool ok = false;
        const int n = value.trimmed().toInt(&ok);
        if (ok)
            o->setProperty("Tag", n);
        return ok;
    }
    return false;
}

// Only Caption and Hint can match. For a caption, every place it lives must already equal value:
// the stored design caption, the title of an action's submenu and the caption itself.
bool showsText(QObject* root, const QString& key, const QString& value)
{
    const Key k = split(key);
    QObject* o = findNamed(root, k.control);
    if (!o)
        return false;
    if (k.property == QLatin1String("Caption")) {
        if (const QVariant design = dynamicProperty(o, DesignCaption); design.isValid() && design.toString() != value)
            return false;
        if (auto* a = qobject_cast<QAction*>(o); a && a->menu() && a->menu()->title() != value)
            return false;
        return caption(o) == value;
    }
    if (k.property == QLatin1String("Hint"))
        return readText(o, key) == value;
    return false;
}

// List controls are tried in this order: header column titles, a radio group's buttons, combo box
// items, list items, then a text edit's lines. An empty text edit gives no lines rather than one
// empty line, and "a\nb" gives two.
std::optional<QStringList> readList(QObject* root, const QString& key)
{
    QObject* o = findNamed(root, split(key).control);
    QStringList out;
    if (auto* h = qobject_cast<QHeaderView*>(o); h && h->model()) {
        for (int c = 0; c < h->model()->columnCount(); ++c)
            out << h->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        return out;
    }
    if (o && o->isWidgetType() && translation_kind::isRadioGroup(o))
        return translation_kind::buttonTexts(static_cast<QWidget*>(o));
    if (auto* c = qobject_cast<QComboBox*>(o)) {
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    if (auto* l = qobject_cast<QListWidget*>(o)) {
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    if (auto* p = qobject_cast<QPlainTextEdit*>(o)) {
        const QString t = p->toPlainText();
        return t.isEmpty() ? QStringList() : t.split('\n');
    }
    return std::nullopt;
}

bool showsList(QObject* root, const QString& key, const QStringList& items)
{
    QObject* o = findNamed(root, split(key).control);
    return o && !qobject_cast<QPlainTextEdit*>(o) && readList(o, key) == items;
}

bool writeList(QObject* root, const QString& key, const QStringList& items)
{
    QObject* o = findNamed(root, split(key).control);
    // Headings and radio items are renamed in place; there are as many as
    // the control was built with.
    if (auto* h = qobject_cast<QHeaderView*>(o); h && h->model()) {
        // Only the first min(columns, items) headings change: with 3 columns and 5 items the last
        // 2 items go unused.
        for (int c = 0; c < h->model()->columnCount() && c < items.size(); ++c)
            h->model()->setHeaderData(c, Qt::Horizontal, items[c], Qt::DisplayRole);
        return true;
    }
    if (o && o->isWidgetType() && translation_kind::isRadioGroup(o))
        return translation_kind::setButtonTexts(static_cast<QWidget*>(o), items), true;
    // A translation of the same number of items renames them in place, so
    // what the items carry (check marks, data, the choice) stays.
    if (auto* c = qobject_cast<QComboBox*>(o); c && c->count() == items.size()) {
        for (int i = 0; i < items.size(); ++i)
            c->setItemText(i, items[i]);
        return true;
    }
    if (auto* l = qobject_cast<QListWidget*>(o); l && l->count() == items.size()) {
        for (int i = 0; i < items.size(); ++i)
            l->item(i)->setText(items[i]);
        return true;
    }
    // Any other count rebuilds the list and keeps the choice by position if it still exists:
    // current index 3 with 2 new items becomes -1, no choice.
    if (auto* c = qobject_cast<QComboBox*>(o)) {
        const int index = c->currentIndex();
        c->clear();
        c->addItems(items);
        c->setCurrentIndex(index < items.size() ? index : -1);
        return true;
    }
    if (auto* l = qobject_cast<QListWidget*>(o)) {
        l->clear();
        l->addItems(items);
        return true;
    }
    if (auto* p = qobject_cast<QPlainTextEdit*>(o))
        return p->setPlainText(items.join('\n')), true;
    return false;
}

} // namespace control_property
