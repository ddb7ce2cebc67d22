/*
 * Derives which link, panel and event controls are enabled from the session state, the access
 * codes and the logged-in operator's rights. refreshRights also updates the acceptance flag and
 * the codes in AccessState. panelCodeChange decides what an entered code means for the panel.
 * translatorCommsControls and linkSetUpControls give button states for the translation and link
 * set-up cases. A null operator makes every right check false.
 */
#include "operators/RightsRefresh.h"

namespace operators {
namespace {

// The current mark for an empty first digit, and the older mark that is converted to it.
constexpr std::uint8_t NoDigit = 0xFF;
constexpr std::uint8_t OldNoDigit = 0xF0;

void normaliseFirstDigit(AccessCode& code)
{
    // Only the first digit carries the empty mark; the other digits are left unchanged.
    if (code[0] == OldNoDigit)
        code[0] = NoDigit;
}

bool has(const LoginRecord* op, int right)
{
    return op && op->has(right);
}

} // namespace

RightsRefreshResult refreshRights(AccessState& s, const LoginRecord* op)
{
    RightsRefreshResult result;
    // Outside a session the acceptance comes only from a file having just been loaded, and that
    // flag is used up here.
    if (!s.inSession) {
        result.releaseImage = true;
        // Right after a file load the event functions count as accepted.
        s.siteCodeAccepted = s.configFileLoaded;
        s.configFileLoaded = false;
    } else {
        // Both codes are normalised before the panel's empty code takes the
        // site code, so a site code kept with the old empty mark still matches.
        normaliseFirstDigit(s.panelCode);
        normaliseFirstDigit(s.siteCode);
        // Example: the site code's first byte is 0xF0 and the panel reported 0xFF for a verified
        // caller. Both first bytes become 0xFF, the panel code takes the site code, the two codes
        // are equal, and the acceptance is set.
        if (s.panelCode[0] == NoDigit && !s.callerUnverified)
            s.panelCode = s.siteCode;
        // A site code that differs from an accepted panel code (a file loaded
        // during the session, say) is not handed to the panel: the panel's
        // code changes only through a confirmed entry (panelCodeChange).
        if (s.siteCode == s.panelCode)
            s.siteCodeAccepted = true;
    }

    const bool a = s.siteCodeAccepted;
    // Event Load needs only the right: neither a session nor an accepted code.
    const bool evLoad = has(op, GetEvents);
    const bool evSave = a && has(op, AllowEventsSave);
    const bool evPrint = a && has(op, PrintEvents);
    result.controls = {
        {"btnEVLoad", evLoad}, {"EVLoad", evLoad},
        {"btnEVSave", evSave}, {"EVSave", evSave},
        {"btnEVPrint", evPrint}, {"EVPrint", evPrint},
    };
    // Panel functions are added only in a session, and each needs the accepted code as well as its
    // right.
    if (s.inSession) {
        const ControlStates session = {
            {"btnEVRetrieve", a && has(op, GetEvents)},
            {"btnEVClear", a && has(op, AllowEventsDelete)},
            {"btnDownload", a && has(op, DownloadFromPanel) && s.configPresent},
            {"btnUpload", a && has(op, UploadToPanel)},
            {"btnSync", a && has(op, UpdatePanelClock)},
            {"btnRealTime", a && has(op, PanelMonitor)},
            {"btnKeypad", a && has(op, PanelMonitor)},
        };
        result.controls.insert(result.controls.end(), session.begin(), session.end());
    }
    return result;
}

PanelCodeChange panelCodeChange(const AccessState& s, const AccessCode& entered, const LoginRecord* op)
{
    // An entry equal to the panel's code, or made before the code is accepted, changes nothing on
    // the panel.
    if (!s.inSession || !s.siteCodeAccepted || entered == s.panelCode)
        return PanelCodeChange::None;
    return has(op, DownloadFromPanel) ? PanelCodeChange::NeedsConfirmation : PanelCodeChange::NotAllowed;
}

ControlStates translatorCommsControls(const AccessState& s, const LoginRecord* op, bool modemLink)
{
    // open means a session with an accepted code; Save and Print use the acceptance alone.
    const bool open = s.inSession && s.siteCodeAccepted;
    const bool a = s.siteCodeAccepted;
    ControlStates c = {
        {"btnSync", open && has(op, UpdatePanelClock)},
        {"btnUpload", open && has(op, UploadToPanel)},
        {"btnDownload", open && has(op, DownloadFromPanel) && s.configPresent},
        {"btnRealTime", open && has(op, PanelMonitor)},
        {"btnKeypad", open && has(op, PanelMonitor)},
        {"btnEVRetrieve", open && has(op, GetEvents)},
        {"btnEVClear", open && has(op, AllowEventsDelete)},
        {"btnEVLoad", has(op, GetEvents)},
        {"btnEVSave", a && has(op, AllowEventsSave)},
        {"btnEVPrint", a && has(op, PrintEvents)},
        {"btnLCDLoad", open && has(op, UploadToPanel)},
        {"btnLCDStore", open && has(op, DownloadFromPanel)},
        {"btnNewLCD", open && has(op, DownloadFromPanel)},
        {"btnDefault", has(op, ChangeConfiguration)},
    };
    // Wait for Call is listed only for a modem link.
    if (modemLink)
        c.push_back({"btnWaitForCall", has(op, InitiateCommunications)});
    return c;
}

ControlStates linkSetUpControls(int connectionType, bool modemReady, const LoginRecord* op)
{
    // A direct link needs only the right; a modem link also needs modemReady.
    const bool modem = connectionType == 1;
    const bool linkUsable = (connectionType == 2 || (modem && modemReady)) && has(op, InitiateCommunications);
    // The call buttons need everything Start does and, in addition, a modem link.
    const bool calls = modem && linkUsable;
    return {
        {"btnStart", linkUsable},
        {"btnStop", linkUsable},
        {"btnWaitForCall", calls},
        {"btnCallback", calls},
    };
}

} // namespace operators
