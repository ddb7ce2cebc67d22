#pragma once
#include "operators/ControlState.h"

#include <QString>

// What the login dialog does to the main window after a successful login.
// The main window provides it; tests give a recording one.
class LoginHost {
public:
    virtual ~LoginHost() = default;
    // Enables (or shows) the named controls.
    virtual void applyControlStates(const operators::ControlStates& states) = 0;
    // Focuses New if enabled, else Load if enabled, else Exit.
    virtual void focusAfterLogin() = 0;
    // The connection type setting: 0 none, 1 modem, 2 direct.
    virtual int connectionType() const = 0;
    virtual void clearChangingLogin() = 0;
    // Panel 2 (activity) and 4 (operator) of the main window's status bar.
    virtual void setStatusText(int panel, const QString& text) = 0;
};
