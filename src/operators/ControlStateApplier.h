#pragma once
#include "operators/ControlState.h"

class QObject;
class QWidget;

namespace operators {

// Sets each named control found under root: an action (menu item), a menu
// (through its menu action) or a widget. Names not found are skipped, so a
// window without some control is not an error.
void applyControlStates(QObject* root, const ControlStates& states);

// The first of the named widgets under root that is enabled gets the focus.
void focusFirstEnabled(QObject* root, std::initializer_list<const char*> names);

} // namespace operators
