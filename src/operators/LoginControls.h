#pragma once
#include "operators/ControlState.h"
#include "operators/LoginRecord.h"

namespace operators {

// What a successful login enables on the main window, by the operator's rights
// and the connection type setting (0 none, 1 modem, 2 direct).
ControlStates loginControlStates(const LoginRecord& op, int connectionType);

} // namespace operators
