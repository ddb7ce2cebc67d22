/*
 * Every hook starts out doing nothing or answering false, except the access pair, which keep the
 * state in local_ so that a read returns the last write.
 */
#include "main/RightsHooks.h"

RightsHooks::RightsHooks()
{
    auto nothing = [] {};
    // Until the link is wired in, the state lives here: no session.
    ReadAccess = [this] { return local_; };
    WriteAccess = [this](const operators::AccessState& s) { local_ = s; };
    ReleaseImage = nothing;
    SetRequests = [](char, char) {};
    SetRealTimeMode = [](int) {};
    ResetInputPoll = nothing;
    RealTimeClick = nothing;
    EndRealTime = nothing;
    RaiseDtr = nothing;
    MonitorStatusLights = [](bool) {};
    // Answering false reads as a selection that was not confirmed with OK, so nothing is applied.
    RunPortSelection = [] { return false; };
    SavePortSettings = nothing;
    SaveModemSettings = nothing;
    SaveDialerSettings = nothing;
    SaveTextStatesOf = nothing;
    ShowAndEmptyDialLog = nothing;
    SetKeypadMonitor = [](QObject*) {};
    StoreUsersPage = nothing;
}
