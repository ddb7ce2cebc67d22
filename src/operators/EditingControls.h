#pragma once
#include "operators/ControlState.h"
#include "operators/LoginRecord.h"

namespace operators {

// What decides the configuration's editing controls besides the rights.
struct EditingState {
    // A panel read or write holds the notebook and its buttons until it ends.
    bool transferRunning = false;
    // The active tab steps through records (not Times, Dialler, Miscellaneous).
    bool tabNavigates = true;
};

// The notebook, the file buttons, Default and the record navigation: by the
// login's rights and the active tab, or all off while a transfer runs. The
// rights refresh, the end of a transfer and a tab change all set them here.
// op may be null (nobody logged in): every right then counts as missing.
ControlStates editingControlStates(const LoginRecord* op, const EditingState& state);

} // namespace operators
