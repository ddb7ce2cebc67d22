/*
 * Derives the editing controls' enabled states from the login's configuration rights and the
 * editing state.
 */
#include "operators/EditingControls.h"

#include "operators/LoginControls.h"

namespace operators {

ControlStates editingControlStates(const LoginRecord* op, const EditingState& s)
{
    const ConfigCommandRights r = op ? configCommandRights(*op) : ConfigCommandRights{};
    const bool free = !s.transferRunning;
    // Previous and Next need both a free notebook and a tab that steps through records; Page
    // depends on the transfer alone.
    const bool navigation = free && s.tabNavigates;
    // Every entry keeps the default Enabled property.
    return {
        {"Page", free},
        {"btnNew", free && r.create},
        {"btnLoad", free && r.load},
        {"btnSave", free && r.save},
        {"btnPrint", free && r.print},
        {"btnDefault", free && r.change},
        {"btnPrevious", navigation},
        {"btnNext", navigation},
    };
}

} // namespace operators
