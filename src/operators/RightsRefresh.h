#pragma once
#include "operators/ControlState.h"
#include "operators/LoginRecord.h"
#include <array>
#include <cstdint>

namespace operators {

// One digit value per byte, 0xFF for an unused digit.
using AccessCode = std::array<std::uint8_t, 8>;

// What the rights refresh reads and may change, gathered from the link and the
// configuration so the rules can be checked without a window.
struct AccessState {
    bool inSession = false;
    bool siteCodeAccepted = false;
    bool configFileLoaded = false;
    bool configPresent = false;
    AccessCode siteCode{};  // the configuration's site code
    AccessCode panelCode{}; // the access code the panel reported
    // A panel that called in and was not confirmed: its empty code does not take the site code.
    bool callerUnverified = false;
};

struct RightsRefreshResult {
    // Outside a session the memory image is freed and the block checksums zeroed.
    bool releaseImage = false;
    ControlStates controls;
};

// Combines the operator's rights, the session and the access-code state: updates
// the acceptance and the codes in state and says which controls to enable.
// op may be null (nobody logged in): every right then counts as missing.
RightsRefreshResult refreshRights(AccessState& state, const LoginRecord* op);

// What entering a code means for the panel. Once its code is accepted, the
// code the panel is sent changes the panel's own code; a different or empty
// code therefore needs the right to write to the panel and a confirmation.
// Without the right the entry is only an attempt to unlock.
enum class PanelCodeChange { None, NeedsConfirmation, NotAllowed };
PanelCodeChange panelCodeChange(const AccessState& state, const AccessCode& entered, const LoginRecord* op);

// The link's buttons enabled by rights for an operator with the translation
// right. Panel functions stay closed while the access code keeps them closed:
// they open only in a session with the code accepted (event Save and Print
// need the acceptance only, as in the refresh).
ControlStates translatorCommsControls(const AccessState& state, const LoginRecord* op, bool modemLink);

// Start, Stop, Wait for Call and Callback once the link is set up (at start-up,
// after a change of the source or of the modem settings), by the connection
// type (0 none, 1 modem, 2 direct) and the rights: every link needs the right
// to initiate communications, a modem link a modem that answered, and the
// two call buttons a modem link.
ControlStates linkSetUpControls(int connectionType, bool modemReady, const LoginRecord* op);

} // namespace operators
