#pragma once
#include "operators/ControlState.h"
#include "operators/LoginRecord.h"

namespace operators {

// The configuration commands an operator's rights allow (any one of the
// rights named at each suffices).
struct ConfigCommandRights {
    bool load = false;   // 17 or 18
    bool create = false; // New: 2 or 18
    bool save = false;   // 18
    bool print = false;  // 20
    bool change = false; // 18: stores and Default
};
ConfigCommandRights configCommandRights(const LoginRecord& op);

// What a successful login enables on the main window, by the operator's rights
// and the connection type setting (0 none, 1 modem, 2 direct).
ControlStates loginControlStates(const LoginRecord& op, int connectionType);

} // namespace operators
