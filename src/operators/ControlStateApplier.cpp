/*
 * Pushes wanted enabled or visible states onto the controls found by object name under a root, and
 * moves focus to the first enabled widget of a list.
 */
#include "operators/ControlStateApplier.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace operators {
namespace {

void set(QAction* action, const ControlState& s)
{
    if (s.property == ControlState::Property::Visible)
        action->setVisible(s.on);
    else
        action->setEnabled(s.on);
}

} // namespace

void applyControlStates(QObject* root, const ControlStates& states)
{
    if (!root)
        return;
    for (const ControlState& s : states) {
        // findChild searches all descendants of root, not only its direct children.
        QObject* found = root->findChild<QObject*>(s.name);
        if (!found)
            continue;
        // QMenu is tested before QWidget because a menu is also a widget: going through its menu
        // action hides or disables the menu's entry where it is shown. Objects of any other type
        // are left as they are.
        if (auto* menu = qobject_cast<QMenu*>(found)) {
            set(menu->menuAction(), s);
        } else if (auto* action = qobject_cast<QAction*>(found)) {
            set(action, s);
        } else if (auto* widget = qobject_cast<QWidget*>(found)) {
            if (s.property == ControlState::Property::Visible)
                widget->setVisible(s.on);
            else
                widget->setEnabled(s.on);
        }
    }
}

void focusFirstEnabled(QObject* root, std::initializer_list<const char*> names)
{
    if (!root)
        return;
    for (const char* name : names) {
        auto* w = root->findChild<QWidget*>(QString::fromLatin1(name));
        // A missing or disabled widget is passed over; when none qualifies, focus does not move.
        if (w && w->isEnabled()) {
            w->setFocus();
            return;
        }
    }
}

} // namespace operators
