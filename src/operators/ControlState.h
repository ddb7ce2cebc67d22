#pragma once
#include <QString>
#include <vector>

namespace operators {

// The wanted state of one named main-window control (button, field, menu or
// menu item). Most states are the enabled flag; a few menus are shown or hidden.
struct ControlState {
    enum class Property { Enabled, Visible };
    QString name;
    bool on = false;
    Property property = Property::Enabled;

    bool operator==(const ControlState&) const = default;
};

using ControlStates = std::vector<ControlState>;

// The state given for name, or nullptr.
const ControlState* findControl(const ControlStates& states, const QString& name);

} // namespace operators
