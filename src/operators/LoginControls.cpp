/*
 * Maps an operator's rights flags to the main-window commands and controls that are enabled.
 * configCommandRights works out the configuration-command rights once. loginControlStates reuses
 * them for the menu items and buttons that share a command, so the two stay in step.
 */
#include "operators/LoginControls.h"

namespace operators {

namespace {
// True when the operator holds at least one of the listed rights. An empty list gives false.
bool any(const LoginRecord& op, std::initializer_list<int> rights)
{
    for (int r : rights)
        if (op.has(r))
            return true;
    return false;
}
} // namespace

ConfigCommandRights configCommandRights(const LoginRecord& op)
{
    ConfigCommandRights r;
    r.load = any(op, {ViewConfiguration, ChangeConfiguration});
    r.create = any(op, {UploadToPanel, ChangeConfiguration});
    // Save and Default both need ChangeConfiguration, while load is also granted by the view right
    // alone.
    r.save = op.has(ChangeConfiguration);
    r.print = op.has(PrintConfiguration);
    r.change = op.has(ChangeConfiguration);
    return r;
}

ControlStates loginControlStates(const LoginRecord& op, int connectionType)
{
    // The qualified call reaches the namespace helper rather than this lambda, which has the same
    // name.
    auto any = [&op](std::initializer_list<int> rights) { return operators::any(op, rights); };
    const ConfigCommandRights config = configCommandRights(op);
    const bool evLoad = op.has(GetEvents);
    // Start and Stop need connection type 1 or 2 as well as InitiateCommunications. Type 0
    // disables both, whatever the rights.
    const bool linkSet = connectionType == 1 || connectionType == 2;
    const bool startStop = linkSet && op.has(InitiateCommunications);

    // Language1 alone names the Visible property; the others take the entry's default.
    // ChangePassword and the account, location, phone and security-code controls are on for every
    // login, and ExportSystemLog follows ClearSystemLog.
    ControlStates s = {
        {"Configuration1", config.load},
        {"CFGLoad", config.load},
        {"CFGNew", config.create},
        {"CFGSave", config.save},
        {"Export", op.has(ExportConfiguration)},
        {"SaveasDefaults", op.has(UpdateDefaults)},
        {"CFGPrint", config.print},
        {"PrinterSetup", any({PrintEvents, PrintConfiguration})},
        {"Events1", any({GetEvents, AllowEventsDelete, PrintEvents, AllowEventsSave})},
        {"EVLoad", evLoad},
        {"EVSave", op.has(AllowEventsSave)},
        {"EVPrint", op.has(PrintEvents)},
        {"ChngNames", any({ChangeProductName, ChangeCompanyName})},
        {"ChangePassword", true},
        {"PWCreateNew", op.has(CreateModifyLogins)},
        {"PWEditExisting", op.has(CreateModifyLogins)},
        {"Con1", op.has(ChangeCommsConfiguration)},
        {"Language1", any({AllowTranslationMenu, AllowMultipleLanguages}), ControlState::Property::Visible},
        {"rbAccount", true},
        {"rbLocation", true},
        {"lblPhone", true},
        {"btnSecCode", true},
        {"btnNew", config.create},
        {"btnLoad", config.load},
        {"btnSave", config.save},
        {"btnPrint", config.print},
        {"btnEVLoad", evLoad},
        {"btnDefault", config.change},
        {"edtPhone", any({ChangeConfiguration, InitiateCommunications})},
        {"btnStart", startStop},
        {"btnStop", startStop},
        {"ViewSystemLog", op.has(ViewSystemLog)},
        {"ClearSystemLog", op.has(ClearSystemLog)},
        {"ExportSystemLog", op.has(ClearSystemLog)},
    };
    return s;
}

} // namespace operators
