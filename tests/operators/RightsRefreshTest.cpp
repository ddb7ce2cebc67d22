/*
 * Tests the pure functions that turn access state and an operator's rights into control states.
 * refreshRights compares the site's access code with the panel's. It updates siteCodeAccepted,
 * clears configFileLoaded, may copy the site code into an empty panel, and returns the control
 * list together with releaseImage. translatorCommsControls, linkSetUpControls and
 * loginControlStates map rights, link state or connection type to named controls, and
 * panelCodeChange decides what entering a code means. The helpers build records and reduce a
 * ControlStates to sets of names, so each check compares sets and ignores order.
 */
#include "operators/LoginControls.h"
#include "operators/RightsRefresh.h"
#include <QSet>
#include <gtest/gtest.h>

using namespace operators;

namespace {

// Sets only the listed indices. Because the list is an initializer_list, cases can write the
// rights inline.
LoginRecord withRights(std::initializer_list<int> rights)
{
    LoginRecord r;
    for (int i : rights)
        r.rights[size_t(i)] = 1;
    return r;
}

LoginRecord allRights()
{
    LoginRecord r;
    r.rights.fill(1);
    return r;
}

// Four digits, with 0xFF in the other four places. The tests' all-0xFF value stands for "no code".
const AccessCode code1234 = {1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF};

// Only controls marked on. A name listed twice counts once.
QSet<QString> enabled(const ControlStates& states)
{
    QSet<QString> on;
    for (const ControlState& s : states)
        if (s.on)
            on << s.name;
    return on;
}

// Every listed control, on or off, which shows whether refreshRights touched it at all.
QSet<QString> names(const ControlStates& states)
{
    QSet<QString> n;
    for (const ControlState& s : states)
        n << s.name;
    return n;
}

// The controls refreshRights lists only during a session.
const QSet<QString> sessionSix = {"btnEVRetrieve", "btnEVClear", "btnDownload", "btnUpload", "btnSync", "btnRealTime",
                                  "btnKeypad"};

} // namespace

TEST(RightsRefresh, RightsAgainstLinkStateAgainstAccessCode)
{
    // Match leaves the panel equal to the site code, Differ changes the digit at index 3, and
    // PanelNone fills the panel with 0xFF.
    enum Codes { Match, Differ, PanelNone };
    struct Case {
        const char* what;
        bool inSession;
        Codes codes;
        bool acceptedBefore;
        bool fileLoaded;
        bool configPresent;
        LoginRecord op;
        bool acceptedAfter;
        QSet<QString> on;
    };
    const QSet<QString> allOn = {"btnEVLoad", "EVLoad", "btnEVSave", "EVSave", "btnEVPrint", "EVPrint",
                                 "btnEVRetrieve", "btnEVClear", "btnDownload", "btnUpload", "btnSync", "btnRealTime",
                                 "btnKeypad"};
    const QSet<QString> loadOnly = {"btnEVLoad", "EVLoad"};
    // Worked case: offline after a file load, the load counts as acceptance, so load, save and
    // print open. With only right 13 just print opens. Dropping right 3 or having no config
    // present removes btnDownload.
    const Case cases[] = {
        {"offline", false, Match, true, false, true, allRights(), false, loadOnly},
        {"offline after file load", false, Differ, false, true, true, allRights(), true,
         {"btnEVLoad", "EVLoad", "btnEVSave", "EVSave", "btnEVPrint", "EVPrint"}},
        {"offline, file load, no event rights", false, Differ, false, true, true, withRights({13}), true,
         {"btnEVPrint", "EVPrint"}},
        {"session, codes match", true, Match, false, false, true, allRights(), true, allOn},
        {"session, codes differ", true, Differ, false, false, true, allRights(), false, loadOnly},
        {"session, code entered earlier", true, Differ, true, false, true, allRights(), true, allOn},
        {"session, panel without code", true, PanelNone, false, false, true, allRights(), true, allOn},
        {"session, no config present", true, Match, false, false, false, allRights(), true,
         allOn - QSet<QString>{"btnDownload"}},
        {"session, without right 3", true, Match, false, false, true,
         withRights({2, 4, 10, 11, 12, 13, 14}), true, allOn - QSet<QString>{"btnDownload"}},
        {"session, single rights", true, Match, false, false, true, withRights({2, 10}), true,
         {"btnUpload", "btnSync"}},
        {"session, no rights", true, Match, false, false, true, LoginRecord{}, true, {}},
    };
    for (const Case& c : cases) {
        AccessState s;
        s.inSession = c.inSession;
        s.siteCodeAccepted = c.acceptedBefore;
        s.configFileLoaded = c.fileLoaded;
        s.configPresent = c.configPresent;
        s.siteCode = code1234;
        s.panelCode = code1234;
        if (c.codes == Differ)
            s.panelCode[3] = 5;
        if (c.codes == PanelNone)
            s.panelCode.fill(0xFF);
        // refreshRights takes the operator by pointer and changes s in place, which is why s is
        // checked after the call.
        RightsRefreshResult r = refreshRights(s, &c.op);
        EXPECT_EQ(s.siteCodeAccepted, c.acceptedAfter) << c.what;
        // Every refresh clears the file-load flag, whatever the case.
        EXPECT_FALSE(s.configFileLoaded) << c.what;
        // The image is released exactly when there is no session.
        EXPECT_EQ(r.releaseImage, !c.inSession) << c.what;
        EXPECT_EQ(enabled(r.controls), c.on) << c.what;
        // Outside a session the session controls are left as they are.
        EXPECT_EQ(names(r.controls).contains(sessionSix), c.inSession) << c.what;
        // The line above confirms that all session controls are present in a session. This line
        // confirms that none of them appear outside one.
        EXPECT_FALSE(names(r.controls).intersects(sessionSix) && !c.inSession) << c.what;
    }
}

// The first refresh after a file load enables saving and clears the flag. The second finds no flag
// and no stored acceptance, so saving closes again.
TEST(RightsRefresh, AcceptanceFromFileLoadLastsOneRefresh)
{
    AccessState s;
    s.configFileLoaded = true;
    const LoginRecord op = allRights();
    EXPECT_TRUE(enabled(refreshRights(s, &op).controls).contains("btnEVSave"));
    EXPECT_FALSE(enabled(refreshRights(s, &op).controls).contains("btnEVSave"));
    EXPECT_FALSE(s.siteCodeAccepted);
}

// Changing any one of the eight places breaks the match, so every digit counts. The panel's
// differing digit is left as it was.
TEST(RightsRefresh, EveryDigitTakesPartInTheComparison)
{
    for (int i = 0; i < 8; ++i) {
        AccessState s;
        s.inSession = true;
        s.siteCode = {1, 2, 3, 4, 5, 6, 7, 8};
        s.panelCode = s.siteCode;
        s.panelCode[size_t(i)] = 9;
        refreshRights(s, nullptr);
        EXPECT_FALSE(s.siteCodeAccepted) << i;
        EXPECT_EQ(s.panelCode[size_t(i)], 9) << "an unaccepted panel code is left alone";
    }
}

TEST(RightsRefresh, PanelCodeHandling)
{
    // panelAfter is the panel code expected after the refresh: either the copied site code or the
    // panel's own code, unchanged.
    struct Case { AccessCode site; AccessCode panel; bool acceptedBefore; bool accepted; AccessCode panelAfter; };
    const AccessCode none = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const AccessCode oldNone = {0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const AccessCode other = {9, 9, 9, 9, 0xFF, 0xFF, 0xFF, 0xFF};
    const Case cases[] = {
        {code1234, none, false, true, code1234},     // panel without code takes the site code
        {code1234, oldNone, false, true, code1234},  // 0xF0 counts as no code
        {oldNone, none, false, true, none},          // both empty, one with the old mark
        {none, none, false, true, none},
        {code1234, other, true, true, other},        // accepted earlier: the panel's code stays the panel's
        {code1234, other, false, false, other},
    };
    for (const Case& c : cases) {
        AccessState s;
        s.inSession = true;
        s.siteCode = c.site;
        s.panelCode = c.panel;
        s.siteCodeAccepted = c.acceptedBefore;
        refreshRights(s, nullptr);
        EXPECT_EQ(s.siteCodeAccepted, c.accepted);
        EXPECT_EQ(s.panelCode, c.panelAfter);
    }
}

// Panel functions open only when a session and acceptance are both present. Load and Default are
// always on, and Save follows acceptance alone.
TEST(TranslatorCommsControls, PanelFunctionsStayClosedUntilTheCodeIsAccepted)
{
    const LoginRecord op = allRights();
    const QSet<QString> panel = {"btnSync", "btnUpload", "btnDownload", "btnRealTime", "btnKeypad",
                                 "btnEVRetrieve", "btnEVClear", "btnLCDLoad", "btnLCDStore", "btnNewLCD"};
    struct Case { bool inSession; bool accepted; bool panelOpen; };
    for (const Case& c : {Case{false, false, false}, Case{false, true, false}, Case{true, false, false},
                          Case{true, true, true}}) {
        AccessState s;
        s.inSession = c.inSession;
        s.siteCodeAccepted = c.accepted;
        s.configPresent = true;
        const QSet<QString> on = enabled(translatorCommsControls(s, &op, false));
        EXPECT_EQ(on.contains(panel), c.panelOpen);
        EXPECT_FALSE(!c.panelOpen && on.intersects(panel));
        EXPECT_TRUE(on.contains("btnEVLoad"));
        EXPECT_TRUE(on.contains("btnDefault"));
        EXPECT_EQ(on.contains("btnEVSave"), c.accepted);
    }
    AccessState s;
    // The third argument decides whether btnWaitForCall appears in the list at all, not merely
    // whether it is enabled.
    EXPECT_TRUE(enabled(translatorCommsControls(s, &op, true)).contains("btnWaitForCall"));
    EXPECT_FALSE(names(translatorCommsControls(s, &op, false)).contains("btnWaitForCall"));
}

// Once the link is set up: the call buttons only on a modem link whose
// modem answered, Start and Stop on any link that can be used, nothing
// without the right to initiate communications.
TEST(LinkSetUpControls, ByConnectionTypeModemAndRight)
{
    const QSet<QString> startStop = {"btnStart", "btnStop"};
    const QSet<QString> all = {"btnStart", "btnStop", "btnWaitForCall", "btnCallback"};
    // Connection 1 opens all four buttons only when the modem is ready, 2 opens Start and Stop
    // whatever the modem, and 0 or 3 open nothing.
    const struct {
        int connection;
        bool modemReady;
        bool right;
        QSet<QString> on;
    } cases[] = {
        {1, true, true, all},        {1, false, true, {}}, {2, true, true, startStop}, {2, false, true, startStop},
        {0, true, true, {}},         {3, true, true, {}},  {1, true, false, {}},       {2, true, false, {}},
    };
    const LoginRecord initiate = withRights({InitiateCommunications});
    const LoginRecord none = withRights({ChangeCommsConfiguration});
    for (const auto& c : cases) {
        const ControlStates states = linkSetUpControls(c.connection, c.modemReady, c.right ? &initiate : &none);
        // All four buttons are always listed, so the host sets each of them on or off.
        EXPECT_EQ(names(states), all);
        EXPECT_EQ(enabled(states), c.on) << "connection " << c.connection << " ready " << c.modemReady;
    }
    // A null operator counts as having no right.
    EXPECT_TRUE(enabled(linkSetUpControls(2, true, nullptr)).isEmpty());
}

TEST(LoginControls, EnabledByRightsAndConnectionType)
{
    struct Case { const char* control; std::initializer_list<int> rights; int connection; bool on; };
    // Worked examples: PrinterSetup is on with right 13 or 20 but not 11. btnStart needs
    // connection 1 and btnStop needs 2; both stay off on 0 or 3 even with right 1.
    const Case cases[] = {
        {"Configuration1", {17}, 0, true}, {"CFGLoad", {18}, 0, true}, {"CFGLoad", {2}, 0, false},
        {"CFGNew", {2}, 0, true}, {"btnNew", {18}, 0, true}, {"btnNew", {17}, 0, false},
        {"CFGSave", {17}, 0, false}, {"btnSave", {18}, 0, true},
        {"SaveasDefaults", {0}, 0, true}, {"Export", {21}, 0, true}, {"btnPrint", {20}, 0, true},
        {"PrinterSetup", {13}, 0, true}, {"PrinterSetup", {20}, 0, true}, {"PrinterSetup", {11}, 0, false},
        {"Events1", {12}, 0, true}, {"Events1", {10}, 0, false}, {"btnEVLoad", {11}, 0, true},
        {"EVSave", {14}, 0, true}, {"EVPrint", {13}, 0, true}, {"ChngNames", {16}, 0, true},
        {"ChangePassword", {}, 0, true}, {"btnSecCode", {}, 0, true},
        {"PWCreateNew", {22}, 0, true}, {"PWEditExisting", {21}, 0, false}, {"Con1", {23}, 0, true},
        {"edtPhone", {1}, 0, true}, {"edtPhone", {18}, 0, true}, {"edtPhone", {2}, 0, false},
        {"btnDefault", {18}, 0, true},
        {"btnStart", {1}, 0, false}, {"btnStart", {1}, 1, true}, {"btnStop", {1}, 2, true},
        {"btnStart", {1}, 3, false}, {"btnStop", {23}, 2, false},
        {"ViewSystemLog", {26}, 0, true}, {"ClearSystemLog", {26}, 0, false}, {"ExportSystemLog", {27}, 0, true},
    };
    for (const Case& c : cases) {
        const ControlStates states = loginControlStates(withRights(c.rights), c.connection);
        const ControlState* s = findControl(states, c.control);
        ASSERT_TRUE(s) << c.control;
        EXPECT_EQ(s->on, c.on) << c.control << " connection " << c.connection;
        // Every control in this table is switched through its Enabled property.
        EXPECT_EQ(s->property, ControlState::Property::Enabled) << c.control;
    }
    // Language1 alone is switched through visibility, and right 24 or 25 shows it.
    for (int right : {24, 25}) {
        const ControlStates states = loginControlStates(withRights({right}), 0);
        const ControlState* lang = findControl(states, "Language1");
        ASSERT_TRUE(lang);
        EXPECT_TRUE(lang->on);
        EXPECT_EQ(lang->property, ControlState::Property::Visible);
    }
    // With no rights, Language1 is still listed, only hidden.
    EXPECT_FALSE(findControl(loginControlStates(LoginRecord{}, 0), "Language1")->on);
}

// A change arises only with a session, acceptance and an entered code different from the panel's.
// The write right then asks for confirmation; without it, or with no operator, the change is not
// allowed.
TEST(RightsRefresh, ChangingAnAcceptedPanelCodeNeedsTheWriteRight)
{
    LoginRecord writer;
    writer.rights[DownloadFromPanel] = 1;
    LoginRecord reader;
    const AccessCode none = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const AccessCode other = {9, 9, 9, 9, 0xFF, 0xFF, 0xFF, 0xFF};
    struct Case { bool session; bool accepted; AccessCode entered; const LoginRecord* op; PanelCodeChange change; };
    const Case cases[] = {
        {true, true, code1234, &reader, PanelCodeChange::None}, // the panel's own code only unlocks
        {true, false, other, &writer, PanelCodeChange::None},   // not accepted: a wrong code changes nothing
        {false, true, other, &writer, PanelCodeChange::None},   // no session
        {true, true, other, &writer, PanelCodeChange::NeedsConfirmation},
        {true, true, none, &writer, PanelCodeChange::NeedsConfirmation}, // removing the code
        {true, true, other, &reader, PanelCodeChange::NotAllowed},
        {true, true, other, nullptr, PanelCodeChange::NotAllowed},
    };
    for (const Case& c : cases) {
        AccessState s;
        s.inSession = c.session;
        s.siteCodeAccepted = c.accepted;
        // The panel always holds code1234, so entering code1234 changes nothing.
        s.panelCode = code1234;
        EXPECT_EQ(panelCodeChange(s, c.entered, c.op), c.change);
    }
}
