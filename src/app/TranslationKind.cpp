/*
 * Decides which texts of a control the translator's in-place editor may change. A kind stored in
 * the control's property wins; otherwise defaultOf works one out from the control's class.
 * editsCaption and editsHint turn a kind into the editor's two fields. The button-text pair reads
 * and renames the direct child buttons of a group in place.
 */
#include "app/TranslationKind.h"

#include "app/ControlProperty.h"
#include "app/TextStateProperties.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableView>

namespace translation_kind {

namespace {

// Only the nearest tab widget above w counts. w is a page only when it is one of that widget's own
// pages, so a field inside a page gives false.
bool isTabPage(const QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(p))
            return tabs->indexOf(const_cast<QWidget*>(w)) >= 0;
    return false;
}

// The checks run in order and the first match wins, so a button that is a window gets Caption, and
// a group box that is a tab page gets CaptionAndHint.
Kind defaultOf(QObject* o)
{
    if (control_property::dynamicProperty(o, text_state::NotTranslatedProperty).toBool())
        return Kind::None;
    if (auto* a = qobject_cast<QAction*>(o))
        return a->isSeparator() ? Kind::None : Kind::CaptionAndHint;
    auto* w = qobject_cast<QWidget*>(o);
    if (!w)
        return Kind::None;
    if (w->isWindow() || qobject_cast<QLabel*>(w))
        return Kind::Caption;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QProgressBar*>(w))
        return Kind::Hint;
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QTabWidget*>(w) || isTabPage(w))
        return Kind::CaptionAndHint;
    if (qobject_cast<QGroupBox*>(w))
        return Kind::GroupCaption;
    if (qobject_cast<QTableView*>(w))
        return Kind::Table;
    return Kind::None;
}

} // namespace

void set(QObject* control, Kind kind)
{
    if (control)
        control->setProperty(Property, static_cast<int>(kind));
}

Kind of(QObject* control)
{
    if (!control)
        return Kind::None;
    const QVariant v = control_property::dynamicProperty(control, Property);
    // An invalid variant means no kind was stored; a stored None still wins over the default.
    return v.isValid() ? static_cast<Kind>(v.toInt()) : defaultOf(control);
}

bool isRadioGroup(const QObject* control)
{
    // Only a stored property counts: an unset one reads as 0 and gives false.
    return control_property::dynamicProperty(control, Property).toInt() == static_cast<int>(Kind::RadioGroup);
}

bool editsCaption(Kind kind)
{
    return kind == Kind::Caption || kind == Kind::CaptionAndHint || kind == Kind::GroupCaption;
}

bool editsHint(Kind kind)
{
    return kind == Kind::Hint || kind == Kind::CaptionAndHint;
}

QStringList buttonTexts(const QWidget* group)
{
    QStringList out;
    if (group)
        for (QAbstractButton* b : group->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            out << b->text();
    return out;
}

void setButtonTexts(QWidget* group, const QStringList& texts)
{
    if (!group)
        return;
    const QList<QAbstractButton*> buttons = group->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    // Stops at the shorter list, so spare texts are dropped and spare buttons keep their text.
    for (qsizetype i = 0; i < buttons.size() && i < texts.size(); ++i)
        buttons[i]->setText(texts[i]);
}

} // namespace translation_kind
