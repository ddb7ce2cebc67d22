#pragma once
#include "operators/RightsRefresh.h"

#include <functional>

class QObject;

// What the rights refresh and the main-window commands reach in the link, the
// configuration and the image object. Each has a harmless default until its
// part is wired in; tests script them.
struct RightsHooks {
    RightsHooks();

    // Session flag, access-code acceptance, ConfigPresent and the two codes.
    // configFileLoaded is the main window's own flag and is not read here.
    std::function<operators::AccessState()> ReadAccess;
    std::function<void(const operators::AccessState&)> WriteAccess;
    // Frees the memory-image object and zeroes the block checksums.
    std::function<void()> ReleaseImage;
    // PendingCommand and ActiveCommand of the link.
    std::function<void(char pending, char active)> SetRequests;
    std::function<void(int mode)> SetRealTimeMode;
    std::function<void()> ResetInputPoll;
    std::function<void()> RealTimeClick; // btnRealTimeClick
    std::function<void()> EndRealTime;

    // Port selection and modem settings.
    std::function<void()> RaiseDtr;
    std::function<void(bool on)> MonitorStatusLights;
    // Runs the port selection with a copy of the port's settings; on OK the
    // chosen settings are the port's and the connection type's. True on OK.
    std::function<bool()> RunPortSelection;
    std::function<void()> SavePortSettings;
    std::function<void()> SaveModemSettings;
    std::function<void()> SaveDialerSettings;
    std::function<void()> SaveTextStatesOf; // of the port selection window
    // Shows and empties the dial log (only called with tracing on).
    std::function<void()> ShowAndEmptyDialLog;
    // Keeps the keypad monitor where the link refreshes it (null when closed).
    std::function<void(QObject* monitor)> SetKeypadMonitor;
    // Stores the Users page into the current user record.
    std::function<void()> StoreUsersPage;

private:
    operators::AccessState local_;
};
