// The configuration pages on the real main window: show then store keeps the
// sections byte for byte, edits through the controls change exactly their
// fields, the navigation, Default, and a read, edit and write against the
// simulated panel.
#include "InstallerSession.h"
#include "app/TfrmMessageBox.h"
#include "app/TfrmVersion.h"

#include <QButtonGroup>
#include "app/Utility.h"
#include "config/files/ConfigState.h"
#include "config/model/SectionRegistry.h"
#include "editor/AccessGroupsPage.h"
#include "editor/ConfigNotebook.h"
#include "editor/MiscPage.h"
#include "editor/PageNotebook.h"
#include "editor/PageWidgets.h"
#include "editor/RadioGroup.h"
#include "editor/TimeZonesPage.h"
#include "editor/UsersPage.h"
#include "editor/ZoneGroupsPage.h"
#include "editor/ZonesPage.h"
#include "image/PanelImage.h"
#include "link/CommSettings.h"
#include "main/MainForm.h"
#include "main/SessionLink.h"
#include "operators/ControlStateApplier.h"
#include "operators/LoginControls.h"
#include "operators/OperatorState.h"
#include "operators/Rights.h"
#include "panel-sim/SimulatedPanel.h"
#include "platform/MessageCodes.h"
#include "platform/SerialLink.h"
#include "platform/TickClock.h"
#include "editor/TfrmTimeZones.h"
#include "support/NextModal.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// A copy of the four sections' current records.
struct Snapshot {
    // Each member is initialised from its section's Current() when a Snapshot is constructed. A
    // Snapshot made before an action and one made after it are therefore the two sides that
    // differingBytes compares; a Snapshot is never updated afterwards.
    UserSection::Records users = Users.Current();
    AccessGroupSection::Records accessGroups = AccessGroups.Current();
    ZoneGroupSection::Records zoneGroups = ZoneGroups.Current();
    ZoneSection::Records zones = Zones.Current();
    AreaSection::Records areas = Areas.Current();
    OutputSection::Records outputs = Outputs.Current();
    KeypadSection::Records keypads = Keypads.Current();
    ScenarioSection::Records scenarios = Scenarios.Current();
    TimeZoneSection::Records timeZones = TimeZones.Current();
    PhoneNumberSection::Records phones = PhoneNumbers.Current();
    DiallerSection::Records dialler = DiallerOptions.Current();
    MiscSection::Records misc = MiscOptions.Current();
};

// Counts the bytes that differ between two record sets of the same type, record by record, over
// each record's whole fixed-size bytes array. It walks a's records and indexes b at the same
// positions, so b must have at least as many records. A result of 0 means identical. With
// PAGES_DEBUG set in the environment, each difference is printed with its record, offset and both
// values, which locates the field behind a failed comparison.
template <class Records> int differingBytes(const Records& a, const Records& b)
{
    int n = 0;
    for (std::size_t r = 0; r < a.size(); ++r)
        for (std::size_t k = 0; k < sizeof a[r].bytes; ++k)
            if (a[r].bytes[k] != b[r].bytes[k]) {
                ++n;
                if (qEnvironmentVariableIsSet("PAGES_DEBUG"))
                    printf("record %zu offset %zu: %02X -> %02X\n", r, k, a[r].bytes[k], b[r].bytes[k]);
            }
    return n;
}

// Overwrites every byte of all twelve sections with a pattern that depends on the record, the
// offset and a per-section seed, so no two neighbouring bytes or records share a value.
void fillDistinct()
{
    // Each byte is k*7 + r*13 + seed, truncated to a byte: for the zones (seed 4), record 2,
    // offset 3 gets 21 + 26 + 4 = 51. A page that stores a field at the wrong offset, or carries
    // one record's bytes into another, then changes something visible. With all-default records
    // the same mistake could write back equal values.
    auto fill = [](auto& records, int seed) {
        for (std::size_t r = 0; r < records.size(); ++r)
            for (std::size_t k = 0; k < sizeof records[r].bytes; ++k)
                records[r].bytes[k] = std::uint8_t(k * 7 + r * 13 + seed);
    };
    fill(Users.Current(), 1);
    fill(AccessGroups.Current(), 2);
    fill(ZoneGroups.Current(), 3);
    fill(Zones.Current(), 4);
    fill(Areas.Current(), 5);
    fill(Outputs.Current(), 6);
    fill(Keypads.Current(), 7);
    fill(Scenarios.Current(), 8);
    fill(TimeZones.Current(), 9);
    fill(PhoneNumbers.Current(), 10);
    fill(DiallerOptions.Current(), 11);
    fill(MiscOptions.Current(), 12);
}

// Builds a real TMainForm with all pages shown and replaces its interactive seams. Rights come
// from the rights array, every message box is logged to boxes and answered without a window, and
// the record-jump dialog returns jumpAnswer. The lambdas read these members at call time, so a
// test that withdraws a right or sets a new answer mid-test affects the next call.
struct PagesFixture : ::testing::Test {
    std::unique_ptr<TMainForm> form;
    // One flag per operator right, indexed by the operators right numbers.
    std::array<bool, operators::RightCount> rights{};
    // One entry per box shown: its lines joined by newlines, then '|', then the window title, e.g.
    // "Update Denied|Error".
    QStringList boxes;
    // The text the jump dialog returns, a 1-based record number; nullopt stands for a cancelled
    // dialog.
    std::optional<QString> jumpAnswer;
    QString answer; // the button a box is answered with; empty: its last

    void SetUp() override
    {
        // Fresh default records in every section, so each test starts from the same configuration.
        InitialiseAllSections(true);
        // Every right is granted except the translation menu; tests that need that right, or need
        // to withhold one, change this array, and HasRight reads it on each call.
        rights.fill(true);
        rights[operators::AllowTranslationMenu] = false;
        PanelFormatFlags = 1;
        // frmVersion is a global the window uses. It is made before the window and deleted in
        // TearDown only after the window has gone.
        frmVersion = new TfrmVersion;
        // No real dialog opens: the answerer logs the box and returns the object name of the
        // button that answers it.
        TUtility::setMessageBoxAnswerer([this](TfrmMessageBox& box) {
            boxes << box.Lines().join('\n') + '|' + box.windowTitle();
            // A box that only tells is taken in, whatever the questions' answer is.
            if (answer.isEmpty() || box.VisibleButtons() == QStringList{"btnOK"})
                return box.VisibleButtons().last();
            return answer;
        });
        form = std::make_unique<TMainForm>();
        // Both timers are stopped, so nothing runs between the steps a test drives; the session
        // tests drive the port timer themselves through ComPortTriggerTimer.
        form->Timer->stop();
        form->Timer1->stop();
        form->Hooks.HasRight = [this](int r) { return rights[std::size_t(r)]; };
        // The bool argument is ignored; every jump receives the current jumpAnswer.
        form->Pages->setAskRecord([this](bool) { return jumpAnswer; });
        form->ShowAllPages();
    }
    void TearDown() override
    {
        // The window is destroyed first, while frmVersion and the answerer it may still call still
        // exist.
        form.reset();
        delete frmVersion;
        frmVersion = nullptr;
        TUtility::setMessageBoxAnswerer(nullptr);
        // Restores the globals that setVersion and the tests change, so the next test starts with
        // the default layout, data-version choice and records.
        PanelFormatFlags = 1;
        DataVersionChoice = files::ChoiceFor1C;
        InitialiseAllSections(true);
    }

    // Picks a data-version item as the version dialog would. Item 0 clears the layout flag and
    // allows 10 zone groups; any other item sets the flag and allows 20. Records are not touched.
    // Tests call ShowAllPages, PageChange or ApplyPanelModelVisibility afterwards wherever the
    // controls must follow.
    void setVersion(int item)
    {
        DataVersionChoice = item;
        PanelFormatFlags = item == 0 ? 0 : 1;
        form->ZoneGroupCount = item == 0 ? 10 : 20;
    }
    // Changing the notebook's current widget runs the window's own tab-change handling, which
    // stores the page being left; the live-monitoring test shows that this change can be refused.
    void activate(QWidget* tab) { form->Page->setCurrentWidget(tab); }
    // Looks a control up by object name anywhere under the window. A missing name gives null, so
    // every name used below must exist on the form.
    template <class T> T* control(const char* name) { return form->findChild<T*>(QLatin1String(name)); }
    QString panelText(const char* name) { return control<QLabel>(name)->text(); }
};

// One configuration tab for the walk: its member pointer on TMainForm, and how many Next clicks
// bring its record index back round to where it started.
struct TabWalk {
    const char* name;
    QWidget* TMainForm::*tab;
    int records; // -1: ZoneGroupCount
};
// Tabs with a single record (Dialler, Misc, Times) get one click. Zone Groups takes the current
// layout's count, 10 or 20.
const TabWalk kTabs[] = {
    {"Users", &TMainForm::TabUsers, 101},
    {"Zones", &TMainForm::TabZones, 64},
    {"ZoneGroups", &TMainForm::TabZoneGroups, -1},
    {"AccessGroups", &TMainForm::TabAccessGroups, 20},
    {"Areas", &TMainForm::TabAreas, 4},
    {"Outputs", &TMainForm::TabOutputs, 8},
    {"Keypads", &TMainForm::TabKeypads, 8},
    {"Scenarios", &TMainForm::TabScenarios, 4},
    {"TimeZones", &TMainForm::TabTimezones, 8},
    {"Numbers", &TMainForm::TabNumbers, 6},
    {"Dialler", &TMainForm::TabDialer, 1},
    {"Misc", &TMainForm::TabMisc, 1},
    {"Times", &TMainForm::TabTimes, 1},
};

} // namespace

// For each of the three version items, with default records and with fillDistinct's pattern, walks
// every tab through each of its records, storing as it goes. It then requires every section to be
// unchanged byte for byte and no message box to have appeared, so a show/store pair that loses,
// rounds or moves any bit fails here.
TEST_F(PagesFixture, ShowingAndStoringEveryRecordChangesNoByte)
{
    for (int version = 0; version < 3; ++version) {
        for (bool distinct : {false, true}) {
            InitialiseAllSections(true);
            if (distinct)
                fillDistinct();
            setVersion(version);
            // Taken after fillDistinct and setVersion, so only the walk lies between the two
            // snapshots.
            const Snapshot before;
            for (const TabWalk& t : kTabs) {
                activate(form.get()->*t.tab);
                const int n = t.records < 0 ? form->ZoneGroupCount : t.records;
                // Next stores the record shown and shows the following one, all the way round.
                for (int i = 0; i < n; ++i)
                    form->btnNextClick();
                // After n clicks the starting record is on show again; storing once more before
                // leaving also covers tabs with one record, where Next may not store.
                form->StoreActivePage();
            }
            // Returning to Users leaves the last walked tab, and the tab change stores it.
            activate(form->TabUsers);
            const Snapshot after;
            const std::string where = "version item " + std::to_string(version) + (distinct ? " distinct" : " defaults");
            EXPECT_EQ(differingBytes(before.users, after.users), 0) << where;
            EXPECT_EQ(differingBytes(before.accessGroups, after.accessGroups), 0) << where;
            EXPECT_EQ(differingBytes(before.zoneGroups, after.zoneGroups), 0) << where;
            EXPECT_EQ(differingBytes(before.zones, after.zones), 0) << where;
            EXPECT_EQ(differingBytes(before.areas, after.areas), 0) << where;
            EXPECT_EQ(differingBytes(before.outputs, after.outputs), 0) << where;
            EXPECT_EQ(differingBytes(before.keypads, after.keypads), 0) << where;
            EXPECT_EQ(differingBytes(before.scenarios, after.scenarios), 0) << where;
            EXPECT_EQ(differingBytes(before.timeZones, after.timeZones), 0) << where;
            EXPECT_EQ(differingBytes(before.phones, after.phones), 0) << where;
            EXPECT_EQ(differingBytes(before.dialler, after.dialler), 0) << where;
            EXPECT_EQ(differingBytes(before.misc, after.misc), 0) << where;
        }
    }
    // Every stored value came from its own show, so no entry should have been refused with a box.
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("; ").toStdString();
}

// For each listed control on a chosen record, types text over it (or clicks its check box), stores
// the page, and requires that exactly the listed bytes of that record changed, to the listed
// values, with nothing else in that section touched.
TEST_F(PagesFixture, AnEditThroughAControlChangesExactlyItsField)
{
    struct Edit {
        QWidget* TMainForm::*tab;
        qint32 TMainForm::*index;
        int record;
        const char* control;
        const char* keys; // typed over the whole text; null: click the box
        // 0 users, 1 access groups, 2 zone groups, 3 zones, 4 areas, 5 outputs, 6 keypads,
        // 7 scenarios, 8 time zones, 9 telephone numbers, 10 dialler, 11 miscellaneous
        int section;
        std::vector<std::pair<int, int>> bytes; // offset, value
    };
    // Worked values. "300" in ZoneEntDel gives 300 & 0xFF = 44 at 101 and 1 at 102, low byte
    // first. "08:30" in TZStart is 30600 seconds, 0x7788, stored as 0x88 then 0x77. Text fields
    // store a length byte and then the characters: "Ann" is 3, 'A', 'n', 'n', and a typed w is
    // stored as 'W'. Times rows edit other sections' records, so they name a record although the
    // tab has no index.
    const Edit edits[] = {
        {&TMainForm::TabUsers, &TMainForm::UserIndex, 4, "UsArm", "7b", 0, {{116, 0x7B}}},
        {&TMainForm::TabUsers, &TMainForm::UserIndex, 4, "UserCode", "4321", 0, {{101, 4}, {102, '4'}, {103, '3'}, {104, '2'}, {105, '1'}}},
        {&TMainForm::TabUsers, &TMainForm::UserIndex, 30, "edtPendInf", "56789", 0,
         {{108, 0x56}, {109, 0x78}, {110, 0x9F}}},
        {&TMainForm::TabUsers, &TMainForm::UserIndex, 2, "UserDetail", "Ann", 0, {{0, 3}, {1, 'A'}, {2, 'n'}, {3, 'n'}}},
        {&TMainForm::TabZones, &TMainForm::ZoneIndex, 9, "edtCodeMsg", "fedcba9876-0c", 3,
         {{119, 0xFE}, {120, 0xDC}, {121, 0xBA}, {122, 0x98}, {123, 0x76}, {124, 0x0C}}},
        {&TMainForm::TabZones, &TMainForm::ZoneIndex, 9, "ExclR", "4F", 3, {{128, 0x4F}}},
        {&TMainForm::TabZoneGroups, &TMainForm::ZoneGroupIndex, 3, "ZoneEntDel", "300", 2, {{101, 300 & 0xFF}, {102, 1}}},
        {&TMainForm::TabZoneGroups, &TMainForm::ZoneGroupIndex, 3, "ZoneDay", nullptr, 2, {{110, 1}}},
        {&TMainForm::TabAccessGroups, &TMainForm::AccessGroupIndex, 5, "On3", nullptr, 1, {{127, 0x04}}},
        {&TMainForm::TabAccessGroups, &TMainForm::AccessGroupIndex, 5, "InC", nullptr, 1, {{103, 1}}},
        {&TMainForm::TabAreas, &TMainForm::AreaIndex, 2, "AAcnt", "1a2b", 4, {{277, 0x2B}, {278, 0x1A}}},
        {&TMainForm::TabAreas, &TMainForm::AreaIndex, 1, "PartnExit", "750", 4, {{102, 750 & 0xFF}, {103, 750 >> 8}}},
        {&TMainForm::TabAreas, &TMainForm::AreaIndex, 3, "KS5", nullptr, 4, {{239, 0xEF}}},
        {&TMainForm::TabAreas, &TMainForm::AreaIndex, 3, "MonB4", nullptr, 4, {{243, 1}}},
        {&TMainForm::TabAreas, &TMainForm::AreaIndex, 0, "MonNumb", "42", 4, {{289, 42}}},
        {&TMainForm::TabOutputs, &TMainForm::OutputIndex, 6, "OutPulse", "250", 5, {{105, 250}}},
        {&TMainForm::TabOutputs, &TMainForm::OutputIndex, 6, "CallFail", nullptr, 5, {{128, 1}}},
        {&TMainForm::TabKeypads, &TMainForm::KeypadIndex, 4, "KbdFlt", nullptr, 6, {{130, 1}}},
        {&TMainForm::TabKeypads, &TMainForm::KeypadIndex, 4, "KbdDesc", "Hall", 6,
         {{0, 4}, {1, 'H'}, {2, 'a'}, {3, 'l'}, {4, 'l'}}},
        {&TMainForm::TabScenarios, &TMainForm::ScenarioIndex, 2, "Scene", "1203", 7,
         {{101, 4}, {102, '1'}, {103, '2'}, {104, '0'}, {105, '3'}}},
        {&TMainForm::TabScenarios, &TMainForm::ScenarioIndex, 2, "Trys", "12", 7, {{118, 12}}},
        {&TMainForm::TabTimezones, &TMainForm::TimeZoneIndex, 5, "TZStart", "08:30", 8, {{109, 0x88}, {110, 0x77}}},
        {&TMainForm::TabTimezones, &TMainForm::TimeZoneIndex, 5, "cbFriday", nullptr, 8, {{106, 1}}},
        {&TMainForm::TabNumbers, &TMainForm::PhoneIndex, 3, "Number", "12w3#", 9,
         {{101, 5}, {102, '1'}, {103, '2'}, {104, 'W'}, {105, '3'}, {106, '#'}}},
        {&TMainForm::TabNumbers, &TMainForm::PhoneIndex, 3, "NumbRest", nullptr, 9, {{122, 0}}},
        {&TMainForm::TabDialer, nullptr, 0, "Prefix", "0w", 10, {{0, 2}, {1, '0'}, {2, 'W'}}},
        {&TMainForm::TabDialer, nullptr, 0, "FireScene", "7", 10, {{27, 7}}},
        {&TMainForm::TabDialer, nullptr, 0, "MediS", "a5", 10, {{78, 0xA5}}},
        {&TMainForm::TabDialer, nullptr, 0, "edtHoldOff", "600", 10, {{84, 600 & 0xFF}, {85, 600 >> 8}}},
        {&TMainForm::TabMisc, nullptr, 0, "ZScan", "17", 11, {{112, 17}}},
        {&TMainForm::TabTimes, nullptr, 6, "Pulse7", "480", 5, {{105, 480 & 0xFF}, {106, 480 >> 8}}},
        {&TMainForm::TabTimes, nullptr, 2, "KBeepC", "45", 4, {{106, 45}}},
        {&TMainForm::TabTimes, nullptr, 17, "EntDelay18", "1234", 2, {{101, 1234 & 0xFF}, {102, 1234 >> 8}}},
        {&TMainForm::TabTimes, nullptr, 0, "Holdoff", "6553", 10, {{84, 6553 & 0xFF}, {85, 6553 >> 8}}},
        {&TMainForm::TabMisc, nullptr, 0, "edtDLSMonth", "11", 11, {{138, 11}}},
        {&TMainForm::TabMisc, nullptr, 0, "FireNumb", "33", 11, {{77, 33}}},
        {&TMainForm::TabMisc, nullptr, 0, "edtVQ64XFail", "c3", 11, {{126, 0xC3}}},
        {&TMainForm::TabMisc, nullptr, 0, "cbSystemOptions7", nullptr, 11, {{143, 0x80}}},
    };
    for (const Edit& e : edits) {
        // Each edit starts from default records, so an earlier edit cannot change what this one is
        // compared against.
        InitialiseAllSections(true);
        activate(form.get()->*e.tab);
        // A null index marks a tab without a record index of its own.
        if (e.index)
            form.get()->*e.index = e.record;
        // Re-shows every page so the controls hold the chosen record before the snapshot is taken.
        form->ShowAllPages();
        const Snapshot before;
        if (e.keys) {
            auto* edit = control<QLineEdit>(e.control);
            // Selecting all and then typing replaces the whole text, as an operator typing over
            // the field would.
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(e.keys));
        } else {
            control<QCheckBox>(e.control)->click();
        }
        // The edit reaches the records only through this store; typing alone does not write them.
        form->StoreActivePage();
        const Snapshot after;
        // expected is the before-snapshot with the listed bytes set. The first expectation
        // requires the store to have produced exactly that. The second requires the count of
        // changed bytes to equal the number listed, so every listed byte must differ from its
        // default value, or the edit would prove nothing.
        auto check = [&](const auto& b, const auto& a) {
            auto expected = b;
            for (auto [off, value] : e.bytes)
                expected[std::size_t(e.record)].bytes[off] = std::uint8_t(value);
            EXPECT_EQ(differingBytes(expected, a), 0) << e.control;
            EXPECT_EQ(differingBytes(b, a), int(e.bytes.size())) << e.control;
        };
        // Section numbers follow the list in Edit; 11 and any higher value fall to miscellaneous.
        switch (e.section) {
        case 0: check(before.users, after.users); break;
        case 1: check(before.accessGroups, after.accessGroups); break;
        case 2: check(before.zoneGroups, after.zoneGroups); break;
        case 3: check(before.zones, after.zones); break;
        case 4: check(before.areas, after.areas); break;
        case 5: check(before.outputs, after.outputs); break;
        case 6: check(before.keypads, after.keypads); break;
        case 7: check(before.scenarios, after.scenarios); break;
        case 8: check(before.timeZones, after.timeZones); break;
        case 9: check(before.phones, after.phones); break;
        case 10: check(before.dialler, after.dialler); break;
        default: check(before.misc, after.misc); break;
        }
    }
}

TEST_F(PagesFixture, PreviousNextAndJumpWrapAndKeepToTheCounts)
{
    activate(form->TabUsers);
    // Index 99 is user 100; Next shows index 100, which the panel numbers 101, the installer.
    form->UserIndex = 99;
    form->ShowAllPages();
    form->btnNextClick();
    EXPECT_EQ(form->UserIndex, 100);
    EXPECT_EQ(panelText("pnlCurrentUser"), QStringLiteral("101"));
    EXPECT_TRUE(control<QWidget>("pnlCurrentUser")->isHidden()) << "the installer has no record panel";
    EXPECT_TRUE(control<QWidget>("AcxGrp")->isHidden());
    EXPECT_FALSE(control<QWidget>("UserCode")->isHidden());
    form->btnNextClick();
    // Next from the last index wraps to 0, and Previous from 0 wraps back to 100.
    EXPECT_EQ(form->UserIndex, 0);
    form->btnPreviousClick();
    EXPECT_EQ(form->UserIndex, 100);

    // Users 1 to 20 have no type choice, user 21 has.
    form->UserIndex = 19;
    // Index 19 is user 20, the last without a type choice; Next moves to index 20, user 21, whose
    // choice is shown.
    form->ShowUserRecord();
    EXPECT_TRUE(control<QWidget>("rgUserType")->isHidden());
    form->btnNextClick();
    EXPECT_FALSE(control<QWidget>("rgUserType")->isHidden());

    // The jump: 0 means 1, the installer is not a jump target.
    jumpAnswer = QStringLiteral("0");
    // Shift with a right click opens the jump, whose answer is a 1-based number. "0" is taken as
    // record 1 (index 0), and "101", the installer, is refused and leaves the index where it was.
    form->pnlCurrentUserMouseDown(Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(form->UserIndex, 0);
    jumpAnswer = QStringLiteral("101");
    form->pnlCurrentUserMouseDown(Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(form->UserIndex, 0);
    jumpAnswer = QStringLiteral("57");
    form->pnlCurrentUserMouseDown(Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(form->UserIndex, 0) << "a left click does nothing";
    form->pnlCurrentUserMouseDown(Qt::RightButton, Qt::ShiftModifier);
    // "57" lands on index 56, and the panel shows the 1-based number again.
    EXPECT_EQ(form->UserIndex, 56);
    EXPECT_EQ(panelText("pnlCurrentUser"), QStringLiteral("57"));
    jumpAnswer.reset();
    form->pnlCurrentUserMouseDown(Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(form->UserIndex, 56) << "a cancelled dialog";

    // A 1A panel has 10 zone groups: the wrap and the jump keep to them.
    setVersion(0);
    activate(form->TabZoneGroups);
    form->ZoneGroupIndex = 9;
    form->ShowZoneGroupRecord();
    form->btnNextClick();
    EXPECT_EQ(form->ZoneGroupIndex, 0);
    form->btnPreviousClick();
    EXPECT_EQ(form->ZoneGroupIndex, 9);
    jumpAnswer = QStringLiteral("11");
    form->pnlCurrentUserMouseDown(Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(form->ZoneGroupIndex, 9);
    // An index beyond a count that shrank is clamped, and that record is not stored over.
    setVersion(2);
    form->ZoneGroupIndex = 15;
    form->ShowZoneGroupRecord();
    const Snapshot before;
    setVersion(0);
    form->StoreActivePage();
    EXPECT_EQ(form->ZoneGroupIndex, 9);
    EXPECT_EQ(differingBytes(before.zoneGroups, ZoneGroups.Current()), 0);
    // From the clamped 9, Next wraps to 0 under the 10-group count.
    form->btnNextClick();
    EXPECT_EQ(form->ZoneGroupIndex, 0);

    // The Events tab has no navigation.
    activate(form->TabEvents);
    // On a tab without records, Next leaves every index as it was.
    form->btnNextClick();
    EXPECT_EQ(form->ZoneGroupIndex, 0);
}

TEST_F(PagesFixture, DefaultRestoresTheRecordAsNewMadeIt)
{
    activate(form->TabZones);
    form->ZoneIndex = 6;
    form->ShowZoneRecord();
    // New re-bases the defaults on the configuration it produced.
    Zones.Current()[6].bytes[125] = 0x99;
    form->DefaultAllRecords();
    EXPECT_EQ(control<QLineEdit>("ActS")->text(), QStringLiteral("99"));
    auto* name = control<QLineEdit>("ZoneDetail");
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Back door"));
    // Stores the typed name so Default has a change to undo.
    form->StoreZoneRecord();
    EXPECT_EQ(Zones.Current()[6].name().str(), "Back door");
    // Default restores New's name for zone 7 while keeping the 0x99 that New saw, and re-shows the
    // controls.
    form->btnDefaultClick();
    EXPECT_EQ(Zones.Current()[6].name().str(), "Zone 7");
    EXPECT_EQ(Zones.Current()[6].bytes[125], 0x99);
    EXPECT_EQ(name->text(), QStringLiteral("Zone 7"));

    // Without right 18 the button refuses with a message.
    rights[operators::ChangeConfiguration] = false;
    // A change the refused Default must leave in place.
    Zones.Current()[6].bytes[125] = 0x11;
    form->btnDefaultClick();
    EXPECT_EQ(Zones.Current()[6].bytes[125], 0x11);
    // Exactly one box, with text "Update Denied" and title "Error".
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], QStringLiteral("Update Denied|Error"));
}

TEST_F(PagesFixture, WithoutRight18StoresChangeNothingAndCodesAreHidden)
{
    rights[operators::ChangeConfiguration] = false;
    activate(form->TabUsers);
    form->ShowAllPages();
    auto* code = control<QLineEdit>("UserCode");
    // With ChangeConfiguration withheld, the user code field masks its text.
    EXPECT_EQ(code->echoMode(), QLineEdit::Password);
    const Snapshot before;
    control<QLineEdit>("UserDetail")->setText(QStringLiteral("x"));
    activate(form->TabZones); // leaving Users: silent
    EXPECT_TRUE(boxes.isEmpty());
    control<QLineEdit>("ZoneDetail")->setText(QStringLiteral("y"));
    activate(form->TabAccessGroups); // leaving Zones: "Update Denied"
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Update Denied|Error")});
    // Neither page's edit reaches its records, although only one of the two tab changes reported a
    // refusal.
    const Snapshot after;
    EXPECT_EQ(differingBytes(before.users, after.users), 0);
    EXPECT_EQ(differingBytes(before.zones, after.zones), 0);
}

TEST_F(PagesFixture, TabChangeIsRefusedDuringLiveMonitoring)
{
    auto* clock = new platform::VirtualClock;
    auto* port = new platform::SerialLinkDouble;
    // A SessionLink over a serial-link double and a virtual clock gives the window link state
    // whose RealTimeMode is consulted on tab changes; no panel answers in this test.
    form->Session = new SessionLink(form.get(), port, clock);
    activate(form->TabZones);
    // While RealTimeMode is 1 the tab change is undone and Zones stays current; once it is 0 the
    // same change goes through.
    form->Session->state().RealTimeMode = 1;
    activate(form->TabUsers);
    EXPECT_EQ(form->Page->currentWidget(), form->TabZones);
    form->Session->state().RealTimeMode = 0;
    activate(form->TabUsers);
    EXPECT_EQ(form->Page->currentWidget(), form->TabUsers);
    EXPECT_FALSE(form->btnVersion->isEnabled()) << "the first tab change fixes the data version";
}

TEST_F(PagesFixture, TheHighlightFollowsTheOperatorNotALoad)
{
    // Page is cast to PageNotebook, which keeps a highlight flag per tab separately from the
    // current index.
    auto* nb = static_cast<editor::PageNotebook*>(form->Page);
    activate(form->TabZones);
    // Selecting a tab highlights it and clears the tab left; the zone-group sub-notebook
    // PageControl2 behaves the same way within itself.
    EXPECT_TRUE(nb->isHighlighted(nb->indexOf(form->TabZones)));
    activate(form->TabZoneGroups);
    EXPECT_FALSE(nb->isHighlighted(nb->indexOf(form->TabZones)));
    EXPECT_TRUE(nb->isHighlighted(nb->indexOf(form->TabZoneGroups)));
    auto* zoneGroups = static_cast<editor::ZoneGroupsPage*>(form->Pages->page(editor::TabZoneGroupsIndex));
    EXPECT_TRUE(zoneGroups->PageControl2->isHighlighted(zoneGroups->PageControl2->currentIndex()));
    zoneGroups->PageControl2->setCurrentIndex(3);
    EXPECT_FALSE(zoneGroups->PageControl2->isHighlighted(0));
    EXPECT_TRUE(zoneGroups->PageControl2->isHighlighted(3));
    // A load re-shows the page without touching the highlight.
    nb->setHighlighted(nb->indexOf(form->TabZoneGroups), false);
    ZoneGroups.Current()[0].name() = "Perimeter";
    form->ZoneGroupIndex = 0;
    // The load seam re-shows the current page from the records, here showing group 1's new name.
    // It leaves the highlight off and the global PageChangeFromLoad at 0.
    form->FileSeams.PageChangeFromLoad();
    EXPECT_FALSE(nb->isHighlighted(nb->indexOf(form->TabZoneGroups)));
    EXPECT_EQ(PageChangeFromLoad, 0);
    EXPECT_EQ(zoneGroups->GrpDetail->text(), QStringLiteral("Perimeter"));
}

TEST_F(PagesFixture, SpecialCasesOfTheFourPages)
{
    // Pendant type: 31 shows Visonic; an unmapped 7 shows no item and is kept.
    activate(form->TabAccessGroups);
    // Pendant-type byte 126 of access groups 1 and 2: value 31 maps to radio item 3, and value 7
    // maps to no item.
    AccessGroups.Current()[0].bytes[126] = 31;
    AccessGroups.Current()[1].bytes[126] = 7;
    form->AccessGroupIndex = 0;
    form->ShowAccessGroupRecord();
    auto* mode = control<editor::RadioGroup>("rgMode");
    EXPECT_EQ(mode->itemIndex(), 3);
    form->btnNextClick();
    // Next shows access group 2, with no item selected; the store keeps its 7 rather than writing
    // an item's value.
    EXPECT_EQ(mode->itemIndex(), -1);
    form->StoreAccessGroupRecord();
    EXPECT_EQ(AccessGroups.Current()[1].bytes[126], 7);

    // Radio mode 32 is "PowerMax" in both lists; 1A keeps 21 and 33 as items.
    activate(form->TabZoneGroups);
    form->ZoneGroupIndex = 0;
    // Items 0 and 2 give the two mode lists. For each value the byte survives a show and a store;
    // 32 shows "PowerMax" in both lists, and under item 0 all three values have an item.
    for (int item : {0, 2}) {
        setVersion(item);
        for (int value : {21, 32, 33}) {
            ZoneGroups.Current()[0].bytes[123] = std::uint8_t(value);
            form->ShowZoneGroupRecord();
            auto* grpMode = control<editor::RadioGroup>("GrpMode");
            // itemIndex -1 means no item is selected; shown then stays empty.
            const QString shown = grpMode->itemIndex() < 0 ? QString() : grpMode->items()[grpMode->itemIndex()];
            if (value == 32) {
                EXPECT_EQ(shown, QStringLiteral("PowerMax")) << item;
            }
            if (item == 0) {
                EXPECT_GE(grpMode->itemIndex(), 0) << "1A value " << value;
            }
            form->StoreZoneGroupRecord();
            EXPECT_EQ(ZoneGroups.Current()[0].bytes[123], value);
        }
        // grpOptionsC belongs to item 0's layout and grpOptionsC1 to the others.
        EXPECT_EQ(control<QWidget>("grpOptionsC")->isHidden(), item != 0);
        EXPECT_EQ(control<QWidget>("grpOptionsC1")->isHidden(), item == 0);
    }

    // The radio-code box: 1A without right 24 for zones 1 to 60 only; 1B/1C by
    // the zone group's hard-wired flag, a group number of 0 being none.
    activate(form->TabZones);
    setVersion(0);
    // Indices are 0-based: 59 is zone 60 and keeps the box under item 0, while 60 and 63 are zones
    // 61 and 64.
    for (auto [zone, visible] : {std::pair{59, true}, {60, false}, {63, false}}) {
        form->ZoneIndex = zone;
        form->ShowZoneRecord();
        EXPECT_EQ(!control<QWidget>("grpCodeMsg")->isHidden(), visible) << zone;
    }
    setVersion(2);
    form->ZoneIndex = 0;
    form->ShowZoneRecord();
    // Group 5 (index 4) has hard-wired byte 136 cleared. Typing 5 with Return stores zone byte 118
    // = 5 and the box shows. With group 2's byte set to 1, typing 2 hides the box.
    ZoneGroups.Current()[4].bytes[136] = 0;
    auto* group = control<QLineEdit>("ZnGrp");
    group->selectAll();
    QTest::keyClicks(group, QStringLiteral("5"));
    QTest::keyClick(group, Qt::Key_Return);
    EXPECT_EQ(Zones.Current()[0].bytes[118], 5);
    EXPECT_FALSE(control<QWidget>("grpCodeMsg")->isHidden());
    ZoneGroups.Current()[1].bytes[136] = 1;
    group->selectAll();
    QTest::keyClicks(group, QStringLiteral("2"));
    QTest::keyClick(group, Qt::Key_Return);
    EXPECT_TRUE(control<QWidget>("grpCodeMsg")->isHidden()) << "a hard-wired group";
    // Group byte 0 is written directly and re-shown; it names no group, so the box shows.
    Zones.Current()[0].bytes[118] = 0;
    form->ShowZoneRecord();
    EXPECT_FALSE(control<QWidget>("grpCodeMsg")->isHidden()) << "no group: not hard-wired";

    // A code text with other characters gets a message and keeps the record.
    const auto code = Zones.Current()[0];
    // "12G4" holds a G outside 0-9 and A-F. Return stores the zone, but the record stays
    // byte-identical and one box appears, starting with the allowed characters.
    auto* box = control<QLineEdit>("edtCodeMsg");
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("12G4"));
    QTest::keyClick(box, Qt::Key_Return); // stores the zone (no link here to start)
    EXPECT_EQ(std::memcmp(code.bytes, Zones.Current()[0].bytes, sizeof code.bytes), 0);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("'0-9' and 'A-F' Only!"))) << boxes[0].toStdString();

    // The vacant pendant code shows "< Vacant >" and stores back as vacant.
    activate(form->TabUsers);
    // User 41's pendant code is vacant in the defaults and shows the "< Vacant >" text.
    form->UserIndex = 40;
    form->ShowUserRecord();
    EXPECT_EQ(control<QLineEdit>("edtPendInf")->text(), QStringLiteral("< Vacant >"));

    // The user type is written when clicked and shows the pendant box.
    auto* users = static_cast<editor::UsersPage*>(form->Pages->page(editor::TabUsersIndex));
    // rgUserTypeClick writes byte 115 at once, without a page store, and shows grpPendInf.
    users->rgUserTypeClick(1);
    EXPECT_EQ(Users.Current()[40].bytes[115], 1);
    EXPECT_FALSE(users->grpPendInf->isHidden());

    // The installer's hidden access group and report codes are not stored.
    form->UserIndex = 100;
    form->ShowUserRecord();
    const auto installer = Users.Current()[100];
    control<QLineEdit>("AcxGrp")->setText(QStringLiteral("7"));
    control<QLineEdit>("UsArm")->setText(QStringLiteral("12"));
    form->StoreUserRecord();
    EXPECT_EQ(std::memcmp(installer.bytes, Users.Current()[100].bytes, sizeof installer.bytes), 0);
}

TEST_F(PagesFixture, TheVersionDialogSetsTheLayoutAndThePagesFollow)
{
    // The zero-delay single shot queued on frmVersion runs inside the modal loop that
    // btnVersionClick starts: it clicks the item and closes the dialog. btnVersion is re-enabled
    // first because a choice disables it.
    auto choose = [this](int item) {
        expectModalWindow();
        QTimer::singleShot(0, frmVersion, [item] {
            frmVersion->rgDataVersion->buttons()->button(item)->click();
            frmVersion->btnCloseClick();
        });
        form->btnVersion->setEnabled(true);
        form->btnVersionClick();
    };
    auto* zoneGroups = static_cast<editor::ZoneGroupsPage*>(form->Pages->page(editor::TabZoneGroupsIndex));
    // Item 0 clears the layout bit, shows "VQ64 Selected", the Audio tab and grpZoneGroupPA, and
    // hides the hard-wired sub-tab; item 2 does the reverse with "VQ64R Selected".
    choose(0);
    EXPECT_EQ(PanelFormatFlags & 1, 0);
    EXPECT_FALSE(form->btnVersion->isEnabled());
    EXPECT_EQ(form->StatusText(2), QStringLiteral("VQ64 Selected"));
    EXPECT_TRUE(form->Page->isTabVisible(form->Page->indexOf(form->TabAudio)));
    EXPECT_FALSE(zoneGroups->PageControl2->isTabVisible(zoneGroups->PageControl2->indexOf(zoneGroups->TabZoneHardWired)));
    EXPECT_FALSE(zoneGroups->grpZoneGroupPA->isHidden());
    choose(2);
    EXPECT_EQ(PanelFormatFlags & 1, 1);
    EXPECT_EQ(form->StatusText(2), QStringLiteral("VQ64R Selected"));
    EXPECT_FALSE(form->Page->isTabVisible(form->Page->indexOf(form->TabAudio)));
    EXPECT_TRUE(zoneGroups->PageControl2->isTabVisible(zoneGroups->PageControl2->indexOf(zoneGroups->TabZoneHardWired)));
    EXPECT_TRUE(zoneGroups->grpZoneGroupPA->isHidden());
}

TEST_F(PagesFixture, FocusLeavingThePageStoresIt)
{
    // Focus changes need a shown, active window.
    form->show();
    QApplication::setActiveWindow(form.get());
    activate(form->TabUsers);
    form->UserIndex = 7;
    form->ShowUserRecord();
    auto* name = control<QLineEdit>("UserDetail");
    name->setFocus();
    QApplication::processEvents();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Front desk"));
    // Typing alone leaves the record unchanged; moving focus to a button outside the notebook
    // stores the page.
    EXPECT_EQ(Users.Current()[7].name().str(), "User 8");
    form->btnExit->setFocus(); // a button outside the notebook takes the focus
    QApplication::processEvents();
    EXPECT_EQ(Users.Current()[7].name().str(), "Front desk");
}

TEST_F(PagesFixture, AreaLinksAreEditedFromEitherSideAndOnlyChangesAreStored)
{
    auto checkItem = [this](const char* list, int item) {
        return control<QListWidget>(list)->item(item)->checkState() == Qt::Checked;
    };
    // Toggles the check state directly rather than with a mouse click.
    auto click = [](QListWidgetItem* item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    };
    // "Zones Sealed" of output 2 on area B's tab shows on output 2's "Area B" list.
    activate(form->TabAreas);
    form->AreaIndex = 1;
    form->ShowAllPages();
    // Area records hold 16 bytes per output from offset 110, so output 2 (index 1), item 3, on
    // area B is area record 1, byte 110 + 16 + 3 = 129.
    click(control<QListWidget>("Out2Checks")->item(3));
    form->StoreActivePage();
    EXPECT_EQ(Areas.Current()[1].bytes[110 + 16 + 3], 1);
    activate(form->TabOutputs);
    form->OutputIndex = 1;
    form->ShowAllPages();
    // The same byte appears on the output tab as item 3 of output 2's "Area B" list; item 5 of
    // that list is captioned "Day Mode".
    EXPECT_TRUE(checkItem("OutBChecks", 3));
    EXPECT_EQ(control<QListWidget>("OutBChecks")->item(5)->text(), QStringLiteral("Day Mode"));

    // An output's store writes its 16 bytes in the areas only where the operator changed them.
    const Snapshot beforeOutput;
    // Item 14 of output 2's area D list is area record 3, byte 110 + 16 + 14. The byte for area C
    // is written behind the page's back after the show. The store keeps that 7, so only checks the
    // operator changed are written: two area bytes differ in all, and no output byte.
    click(control<QListWidget>("OutDChecks")->item(14));
    Areas.Current()[2].bytes[110 + 16 + 0] = 7; // changed elsewhere since the show
    form->StoreActivePage();
    EXPECT_EQ(Areas.Current()[3].bytes[110 + 16 + 14], 1);
    EXPECT_EQ(Areas.Current()[2].bytes[110 + 16 + 0], 7);
    EXPECT_EQ(differingBytes(beforeOutput.areas, Areas.Current()), 2);
    EXPECT_EQ(differingBytes(beforeOutput.outputs, Outputs.Current()), 0);

    // ChkStyC of keypad 5 is bit 4 of offset 239 of area C, shown as KS5 on area C.
    activate(form->TabKeypads);
    // Keypad 5 is index 4. Bytes 238 and 239 of area C are cleared so the one bit shows. ChkStyC
    // sets 0x10 in 239 only, and area C shows it as KS5, not KS4.
    form->KeypadIndex = 4;
    Areas.Current()[2].bytes[238] = Areas.Current()[2].bytes[239] = 0;
    form->ShowAllPages();
    control<QCheckBox>("ChkStyC")->click();
    form->StoreActivePage();
    EXPECT_EQ(Areas.Current()[2].bytes[239], 0x10);
    EXPECT_EQ(Areas.Current()[2].bytes[238], 0);
    activate(form->TabAreas);
    form->AreaIndex = 2;
    form->ShowAllPages();
    EXPECT_TRUE(control<QCheckBox>("KS5")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("KS4")->isChecked());

    // Area D shows "D" and Next wraps round to A.
    form->AreaIndex = 3;
    // Index 3 shows as letter D; Next from the last area wraps to A.
    form->ShowAllPages();
    EXPECT_EQ(panelText("pnlCurrentArea"), QStringLiteral("D"));
    form->btnNextClick();
    EXPECT_EQ(panelText("pnlCurrentArea"), QStringLiteral("A"));

    // The armed row's captions reach the other two rows at the next show.
    control<QCheckBox>("ChkRpt1")->setText(QStringLiteral("Wiederholen"));
    // A caption set on ChkRpt1 is copied to ChkRpt3 when the page is next shown.
    form->ShowAllPages();
    EXPECT_EQ(control<QCheckBox>("ChkRpt3")->text(), QStringLiteral("Wiederholen"));
    // 1B/1C panels have no disarmed or stay messages on the tab.
    EXPECT_TRUE(control<QWidget>("grpAreaPA2")->isHidden());
    EXPECT_TRUE(control<QWidget>("DisNumb")->isHidden());
    // setVersion alone leaves visibility as it was; ApplyPanelModelVisibility re-applies it, and
    // item 0 shows DisNumb.
    setVersion(0);
    form->ApplyPanelModelVisibility();
    EXPECT_FALSE(control<QWidget>("DisNumb")->isHidden());

    // A stored pulse time no entry could give is shown and kept as it is.
    activate(form->TabOutputs);
    // 0x34 low and 0x12 high make 0x1234 = 4660, shown as "4660". After Blink is clicked and the
    // page stored, both bytes remain and no out-of-range box appears.
    Outputs.Current()[0].bytes[105] = 0x34;
    Outputs.Current()[0].bytes[106] = 0x12;
    form->OutputIndex = 0;
    form->ShowAllPages();
    EXPECT_EQ(control<QLineEdit>("OutPulse")->text(), QStringLiteral("4660"));
    control<QCheckBox>("Blink")->click();
    form->StoreActivePage();
    EXPECT_EQ(Outputs.Current()[0].bytes[105], 0x34);
    EXPECT_EQ(Outputs.Current()[0].bytes[106], 0x12);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("; ").toStdString();

    // Without right 18 an output's store leaves the area records too.
    rights[operators::ChangeConfiguration] = false;
    // With the right withdrawn, toggling an area link and Blink and then storing changes neither
    // areas nor outputs, and reports once.
    const Snapshot denied;
    click(control<QListWidget>("OutAChecks")->item(0));
    control<QCheckBox>("Blink")->click();
    form->StoreActivePage();
    EXPECT_EQ(differingBytes(denied.areas, Areas.Current()), 0);
    EXPECT_EQ(differingBytes(denied.outputs, Outputs.Current()), 0);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], QStringLiteral("Update Denied|Error"));
}

TEST_F(PagesFixture, TheTimeZoneTimelineMarksTheActiveSlots)
{
    // Counts the marked slots of one day on row 50 of the timeline image; a slot counts when its
    // column's pixel is darker than mid-grey. Day 0 is Sunday and day 1 Monday.
    auto markedColumns = [this](int day) {
        const QImage& image = static_cast<editor::TimeZonesPage*>(form->Pages->page(editor::TabTimezonesIndex))->timeline();
        int n = 0;
        for (int s = 0; s < editor::TimelineSlots; ++s)
            n += qGray(image.pixel(editor::slotColumn(day, s), 50)) < 128;
        return n;
    };
    // Rewrites time zone 3: clears the day bytes 101 to 107, sets Monday (102) and the invert byte
    // 108, and writes start and end as 32-bit little-endian seconds at 109 and 113.
    auto setZone = [](bool monday, bool invert, int start, int end) {
        auto& r = TimeZones.Current()[2].bytes;
        std::fill(r + 101, r + 108, 0);
        r[102] = monday;
        r[108] = invert;
        for (int k = 0; k < 4; ++k) {
            r[109 + k] = std::uint8_t(start >> (8 * k));
            r[113 + k] = std::uint8_t(end >> (8 * k));
        }
    };
    activate(form->TabTimezones);
    form->TimeZoneIndex = 2;
    struct Case {
        bool invert;
        int start, end, monday, sunday;
    };
    // 08:00 to 17:00 is slots 24 to 50; 00:00 to 00:00 is no slot.
    const Case cases[] = {{false, 8 * 3600, 17 * 3600, 27, 0}, {true, 8 * 3600, 17 * 3600, 45, 0},
                          {false, 0, 0, 0, 0}, {true, 0, 0, 72, 0}};
    // Slots are a third of an hour, so 08:00 starts slot 24 and 17:00 ends after slot 50: 27
    // slots. Inverted, the other 72 - 27 = 45 are marked. An empty span marks none, or all 72 when
    // inverted. Sunday is never set, so it stays 0.
    for (const Case& c : cases) {
        setZone(true, c.invert, c.start, c.end);
        form->ShowAllPages();
        EXPECT_EQ(markedColumns(1), c.monday) << c.start << " " << c.invert;
        EXPECT_EQ(markedColumns(0), c.sunday);
    }
    // The separators and the baseline are drawn; checking a day box does not redraw.
    const QImage& image = static_cast<editor::TimeZonesPage*>(form->Pages->page(editor::TabTimezonesIndex))->timeline();
    // A separator column and a pixel near the bottom, on the baseline, must be dark. Clicking
    // cbSunday without a show leaves Sunday empty, since the image is redrawn only on a show.
    EXPECT_LT(qGray(image.pixel(6 + 73 * 3, 50)), 128);
    EXPECT_LT(qGray(image.pixel(300, editor::TimelineHeight - 8)), 128);
    control<QCheckBox>("cbSunday")->click();
    EXPECT_EQ(markedColumns(0), 0);
}

TEST_F(PagesFixture, MasksChosenThroughTheSelectorLandInTheirRecords)
{
    // The selector is created with the window as its parent, so it is destroyed with the window.
    frmTimeZones = new TfrmTimeZones(form.get());
    struct Button {
        QWidget* TMainForm::*tab;
        qint32 TMainForm::*index;
        int record;
        const char* button;
        int section; // 1 access groups, 4 areas, 5 outputs
        std::size_t offset;
    };
    // Each button opens the time-zone selector for one mask byte of its record: the access group's
    // and area's TimeZoneMask, and the output's TimeZoneMask and AutoTimeZones.
    const Button buttons[] = {
        {&TMainForm::TabAccessGroups, &TMainForm::AccessGroupIndex, 6, "btnTimeZoneExpansion", 1,
         AccessGroupRecord::TimeZoneMask},
        {&TMainForm::TabAreas, &TMainForm::AreaIndex, 2, "btnTZ", 4, AreaRecord::TimeZoneMask},
        {&TMainForm::TabOutputs, &TMainForm::OutputIndex, 5, "OutputTZ1Btn", 5, OutputRecord::TimeZoneMask},
        {&TMainForm::TabOutputs, &TMainForm::OutputIndex, 5, "OutputTZ2Btn", 5, OutputRecord::AutoTimeZones},
    };
    for (const Button& b : buttons) {
        for (bool ok : {false, true}) {
            InitialiseAllSections(true);
            activate(form.get()->*b.tab);
            form.get()->*b.index = b.record;
            form->ShowAllPages();
            const Snapshot before;
            std::uint8_t shown = 0;
            // onNextModal runs this when the selector opens. It records the mask the selector was
            // given, toggles checks 1 and 6, then presses BitBtn1 or BitBtn2; the test expects
            // BitBtn1 to keep the change and BitBtn2 to drop it.
            onNextModal([&](QWidget*) {
                shown = frmTimeZones->GetMask();
                frmTimeZones->TZCheck[1]->click();
                frmTimeZones->TZCheck[6]->click();
                (ok ? frmTimeZones->BitBtn1 : frmTimeZones->BitBtn2)->click();
            });
            control<QPushButton>(b.button)->click();
            form->StoreActivePage();
            const Snapshot after;
            auto check = [&](const auto& was, const auto& now) {
                const std::uint8_t old = was[std::size_t(b.record)].bytes[b.offset];
                EXPECT_EQ(shown, old) << b.button;
                // Toggling bits 1 and 6 gives old ^ (0x02 | 0x40) = old ^ 0x42; a mask of 0x03,
                // for instance, becomes 0x41. With BitBtn2, the byte and the whole section stay as
                // they were.
                EXPECT_EQ(now[std::size_t(b.record)].bytes[b.offset], ok ? old ^ 0x42 : old) << b.button;
                EXPECT_EQ(differingBytes(was, now), ok ? 1 : 0) << b.button;
            };
            if (b.section == 1)
                check(before.accessGroups, after.accessGroups);
            else if (b.section == 4)
                check(before.areas, after.areas);
            else
                check(before.outputs, after.outputs);
        }
    }
    frmTimeZones = nullptr; // went with the window
}

TEST_F(PagesFixture, NumberModesAndDialStringsAreKeptUnlessTheOperatorChangesThem)
{
    activate(form->TabNumbers);
    form->PhoneIndex = 1;
    auto* modes = control<editor::RadioGroup>("rgVQ64RNumbMode");
    // 1B/1C: mode 13 is "4+2 DTMF" and goes back as 13.
    PhoneNumbers.Current()[1].bytes[118] = 13;
    form->ShowAllPages();
    EXPECT_FALSE(modes->isHidden());
    EXPECT_TRUE(control<QWidget>("rgVQ64NumbMode")->isHidden());
    EXPECT_EQ(modes->itemIndex(), 4);
    form->StoreActivePage();
    EXPECT_EQ(PhoneNumbers.Current()[1].bytes[118], 13);
    // A mode the 1B/1C items do not offer shows no item and stays until one is picked.
    PhoneNumbers.Current()[1].bytes[118] = 7;
    // Value 7 has no item, and a store after an unrelated change keeps it. Choosing item 3 writes
    // 4, so a mode's value is not its item index plus one.
    form->ShowAllPages();
    EXPECT_EQ(modes->itemIndex(), -1);
    control<QCheckBox>("NumbTest")->click();
    form->StoreActivePage();
    EXPECT_EQ(PhoneNumbers.Current()[1].bytes[118], 7);
    modes->setItemIndex(3);
    form->StoreActivePage();
    EXPECT_EQ(PhoneNumbers.Current()[1].bytes[118], 4);

    // A number with a letter other than W is reported and not stored.
    auto* number = control<QLineEdit>("Number");
    const auto before = PhoneNumbers.Current()[1];
    number->setFocus();
    number->selectAll();
    // "12A" contains a letter other than W. Return and a store leave the record byte-identical,
    // and the first box lists the allowed characters.
    QTest::keyClicks(number, QStringLiteral("12A"));
    QTest::keyClick(number, Qt::Key_Return);
    form->StoreActivePage();
    EXPECT_EQ(std::memcmp(before.bytes, PhoneNumbers.Current()[1].bytes, sizeof before.bytes), 0);
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("'0-9' '*' '#' '-' '=' or 'W' Only!"))) << boxes[0].toStdString();
}

TEST_F(PagesFixture, MiscellaneousShowsAndStoresThePanelOfItsLayout)
{
    activate(form->TabMisc);
    auto* x = control<QCheckBox>("cbMiscX05");
    auto* a = control<QCheckBox>("cbMisc05");
    // 1B/1C: Panel64X is shown and stored; a translator's text on PanelX changes nothing.
    MiscOptions.Current()[0].bytes[39] = 0;
    // Both check boxes map to misc byte 39. Under flag 1, Panel64X is shown and its cbMiscX05
    // writes the byte, while cbMisc05 on the hidden PanelX is ignored.
    form->ShowAllPages();
    EXPECT_FALSE(control<QWidget>("Panel64X")->isHidden());
    EXPECT_TRUE(control<QWidget>("PanelX")->isHidden());
    a->setChecked(true);
    form->StoreActivePage();
    EXPECT_EQ(MiscOptions.Current()[0].bytes[39], 0);
    x->click();
    form->StoreActivePage();
    EXPECT_EQ(MiscOptions.Current()[0].bytes[39], 1);

    // 1A: PanelX, and the expander codes are neither shown nor stored.
    setVersion(0);
    MiscOptions.Current()[0].bytes[126] = 0x5A;
    // PageChange re-shows the page under item 0. PanelX appears with cbMisc05 showing the 1 stored
    // above; clicking it writes 0, while the hidden expander field edtVQ64XFail (offset 126) is
    // not stored, so 0x5A stays.
    form->PageChange();
    EXPECT_FALSE(control<QWidget>("PanelX")->isHidden());
    EXPECT_TRUE(control<QWidget>("Panel64X")->isHidden());
    EXPECT_TRUE(a->isChecked());
    a->click();
    control<QLineEdit>("edtVQ64XFail")->setText(QStringLiteral("11"));
    form->StoreActivePage();
    EXPECT_EQ(MiscOptions.Current()[0].bytes[39], 0);
    EXPECT_EQ(MiscOptions.Current()[0].bytes[126], 0x5A);

    // The notes: shown, and an edit stores them and marks the configuration changed.
    ConfigModified = false;
    // Notes stored with CR LF show with LF and a trailing newline. A store without an edit leaves
    // ConfigModified false; a typed character sets it, and the notes still have two lines.
    MiscOptions.Notes().SetText("first line\r\nsecond");
    form->ShowAllPages();
    auto* memo = control<QPlainTextEdit>("Memo");
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("first line\nsecond\n"));
    form->StoreActivePage();
    EXPECT_FALSE(ConfigModified);
    QTest::keyClicks(memo, QStringLiteral("x"));
    form->StoreActivePage();
    EXPECT_TRUE(ConfigModified);
    EXPECT_EQ(MiscOptions.Notes().Lines().size(), 2u);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("; ").toStdString();

    // The daylight-saving warning: armed by typing or by a click, shown once for a 1B panel.
    auto* page = static_cast<editor::MiscPage*>(form->Pages->page(editor::TabMiscIndex));
    int version = 0x1B;
    // The page's panelDataVersion is replaced so the panel identity can be set without a session.
    // With 0x1B, a typed month and two exits give one box titled with the Warning caption. With 0
    // the flag stays at 1, and with 0x1C it clears without a box.
    page->panelDataVersion = [&version] { return version; };
    DstEdited = 0;
    control<QLineEdit>("edtDLSMonth")->selectAll();
    QTest::keyClicks(control<QLineEdit>("edtDLSMonth"), QStringLiteral("1"));
    page->GroupBox58Exit();
    page->GroupBox58Exit();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].endsWith(QStringLiteral("|") + TUtility::GetMessageText(msgbox::Caption::Warning))) << boxes[0].toStdString();
    control<QCheckBox>("cbSystemOptions7")->click();
    version = 0;
    page->GroupBox58Exit();
    EXPECT_EQ(DstEdited, 1) << "no panel identity yet: the flag stays";
    version = 0x1C;
    page->GroupBox58Exit();
    EXPECT_EQ(DstEdited, 0);
    EXPECT_EQ(boxes.size(), 1);
    // New forgets the edit as well (a read does too: see the session test).
    DstEdited = 1;
    // Defaults are restored and shown, and ConfigModified is cleared, so New finds nothing to save
    // and only its clearing of DstEdited is checked.
    InitialiseAllSections(true); // nothing to save first
    form->ShowAllPages();
    ConfigModified = false;
    form->btnNewClick();
    EXPECT_EQ(DstEdited, 0) << boxes.join("; ").toStdString();
}

TEST_F(PagesFixture, TimesKeepToThePanelsZoneGroupsAndDefaultRestoresOnlyTimes)
{
    setVersion(0);
    activate(form->TabTimes);
    // Times has no records to step through, so Next is disabled.
    EXPECT_FALSE(form->btnNext->isEnabled());
    const Snapshot before;
    // Item 0 has 10 zone groups, so EntDelay15 is hidden and its text is not stored. EntDelay10
    // writes zone group 10 (index 9), offset 101: one byte differs.
    EXPECT_TRUE(control<QWidget>("EntDelay15")->isHidden());
    EXPECT_FALSE(control<QWidget>("EntDelay10")->isHidden());
    control<QLineEdit>("EntDelay15")->setText(QStringLiteral("77"));
    control<QLineEdit>("EntDelay10")->setText(QStringLiteral("78"));
    form->StoreActivePage();
    EXPECT_EQ(differingBytes(before.zoneGroups, ZoneGroups.Current()), 1);
    EXPECT_EQ(ZoneGroups.Current()[9].bytes[101], 78);

    // Default: the times go back, a name edited on its own tab stays.
    Areas.Current()[1].bytes[0] = 1;
    // Area B's name and output 4's pulse byte are written directly. Default on Times restores the
    // times of zone group 10 and output 4 but keeps the name, and Pulse4 shows the low-first word
    // at offsets 105 and 106.
    Areas.Current()[1].bytes[1] = 'Q';
    Outputs.Current()[3].bytes[105] = 99;
    form->btnDefaultClick();
    EXPECT_EQ(ZoneGroups.Current()[9].bytes[101], before.zoneGroups[9].bytes[101]);
    EXPECT_EQ(Outputs.Current()[3].bytes[105], before.outputs[3].bytes[105]);
    EXPECT_EQ(Areas.Current()[1].bytes[1], 'Q');
    EXPECT_EQ(control<QLineEdit>("Pulse4")->text().toInt(), before.outputs[3].bytes[105] | before.outputs[3].bytes[106] << 8);
}

TEST_F(PagesFixture, AudioMessagesListTheItemsUsingTheMessage)
{
    setVersion(0);
    form->ApplyPanelModelVisibility();
    activate(form->TabAudio);
    // Three records name message 3: area B at 289, output 5 at 138 (with 139 set), and zone group
    // 7 at 124. AudioIndex 2 shows message 3, listing zone groups, then outputs, then areas, with
    // the output row checked in column 2.
    Areas.Current()[1].bytes[289] = 3; // area B's stay message
    Outputs.Current()[4].bytes[138] = 3;
    Outputs.Current()[4].bytes[139] = 1;
    ZoneGroups.Current()[6].bytes[124] = 3;
    form->AudioIndex = 2;
    const Snapshot before;
    form->ShowAllPages();
    auto* table = control<QTableWidget>("MTbl");
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("Zone Group 7"));
    EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("Output 5 Off"));
    EXPECT_EQ(table->item(1, 2)->checkState(), Qt::Checked);
    EXPECT_EQ(table->item(2, 0)->text(), QStringLiteral("Area B Stay"));
    // The Audio page only lists; storing it changes no area or output byte.
    form->StoreActivePage();
    const Snapshot after;
    EXPECT_EQ(differingBytes(before.areas, after.areas) + differingBytes(before.outputs, after.outputs), 0);
    // Writes a screenshot of the Audio tab into the test output directory.
    form->resize(1100, 720);
    form->show();
    QApplication::processEvents();
    EXPECT_TRUE(form->grab().save(testOutputDir() + "/pages-Audio.png"));
}

TEST_F(PagesFixture, ScreenshotsOfTheFourPages)
{
    // Writes one screenshot per walked tab, named after its kTabs entry.
    form->resize(1100, 720);
    form->show();
    for (const TabWalk& t : kTabs) {
        activate(form.get()->*t.tab);
        QApplication::processEvents();
        EXPECT_TRUE(form->grab().save(testOutputDir() + "/pages-" + t.name + ".png"));
    }
}

// ---- against the simulated panel

namespace {
// Adds a SimulatedPanel reporting 0x1C, joined to the window by a serial-link double and a virtual
// clock, plus an installer login. Bytes the window sends reach the panel stamped with the clock's
// time; the panel's replies come back only through stepUntil.
struct PagesSession : PagesFixture {
    platform::VirtualClock* clock = new platform::VirtualClock;
    platform::SerialLinkDouble* port = new platform::SerialLinkDouble;
    panelsim::SimulatedPanel panel{0x1C};
    operators::LoginRecord installer;

    void SetUp() override
    {
        PagesFixture::SetUp();
        logInInstallerOnCom1(installer, 2);
        // The panel's access code is copied into SiteCode before the session is installed.
        std::copy(panel.accessCode().begin(), panel.accessCode().end(), SiteCode.begin());
        form->Session = new SessionLink(form.get(), port, clock);
        form->InstallSession();
        port->setSink([this](const QByteArray& b) { panel.receive(b, clock->now()); });
        form->ConfigurePort();
        // From here on, questions are answered with btnYes1.
        answer = QStringLiteral("btnYes1");
    }
    void TearDown() override
    {
        PagesFixture::TearDown();
        // Clears the global login, link settings and current panel that the session set up.
        operators::Operators().currentLogin = nullptr;
        panellink::CommSettings() = panellink::CommSettingsValues{};
        ReleaseCurrentPanel();
    }
    panellink::LinkState& state() { return form->Session->state(); }
    // Idle means no command is running and none is queued.
    bool idle() { return state().ActiveCommand == 0 && state().PendingCommand == 0; }
    // Each step advances the virtual clock by 1, passes any reply the panel has due by then to the
    // port, and runs the window's port timer once. It stops when done holds or after limit steps,
    // and returns done, so callers assert on it.
    bool stepUntil(const std::function<bool()>& done, int limit = 20000)
    {
        for (int i = 0; i < limit && !done(); ++i) {
            clock->advance(1);
            const QByteArray due = panel.takeDue(clock->now());
            if (!due.isEmpty())
                port->inject(due);
            form->ComPortTriggerTimer();
        }
        return done();
    }
    bool connectAndIdle()
    {
        form->btnStartClick();
        // Presses Start and allows 400 steps to reach an idle session.
        return stepUntil([this] { return state().InSession && idle(); }, 400);
    }
};
} // namespace

TEST_F(PagesSession, AfterAReadAnEditOnEachTabWritesOnlyItsBytes)
{
    // The panel holds an image this program packed, so reading and packing it again gives it back.
    Users.Current()[3].bytes[116] = 0x47;
    PANEL_BASE* image = ReplaceCurrentPanel(0x1C);
    image->Pack();
    panel.image() = QByteArray(reinterpret_cast<const char*>(image->panelImage), image->imageSize);
    panel.recomputeChecksums();
    InitialiseAllSections(true);
    form->btnStartClick();
    ASSERT_TRUE(stepUntil([this] { return state().InSession && idle(); }, 400));

    struct Edit {
        QWidget* TMainForm::*tab;
        qint32 TMainForm::*index; // null: the tab shows no single record
        int record;
        const char* control; // null: the tab is only visited
        const char* keys;    // typed over the whole text; null: click the box
        int imageBytes;      // bytes of the panel's image the write changes
    };
    const Edit edits[] = {
        {&TMainForm::TabUsers, &TMainForm::UserIndex, 3, "UsArm", "3C", 1},
        {&TMainForm::TabAreas, &TMainForm::AreaIndex, 1, "PartnExit", "750", 2},
        {&TMainForm::TabAreas, &TMainForm::AreaIndex, 3, "MonB4", nullptr, 1},
        {&TMainForm::TabOutputs, &TMainForm::OutputIndex, 6, "CallFail", nullptr, 1},
        {&TMainForm::TabKeypads, &TMainForm::KeypadIndex, 4, "KbdFlt", nullptr, 1},
        {&TMainForm::TabAudio, &TMainForm::AudioIndex, 0, nullptr, nullptr, 0},
        {&TMainForm::TabScenarios, &TMainForm::ScenarioIndex, 2, "Trys", "12", 1},
        {&TMainForm::TabTimezones, &TMainForm::TimeZoneIndex, 4, "cbFriday", nullptr, 1},
        {&TMainForm::TabTimes, nullptr, 6, "Pulse7", "480", 2},
        {&TMainForm::TabNumbers, &TMainForm::PhoneIndex, 3, "NumbRest", nullptr, 1},
        {&TMainForm::TabDialer, nullptr, 0, "FireScene", "7", 1},
        {&TMainForm::TabMisc, nullptr, 0, "ZScan", "17", 1},
    };
    for (const Edit& e : edits) {
        const std::string where = e.control ? e.control : "no edit";
        // Set before each read so the expectation below shows that the read clears it.
        DstEdited = 1; // a read brings the panel's own daylight-saving values
        form->btnUploadClick();
        ASSERT_TRUE(stepUntil([this] { return idle(); })) << where;
        EXPECT_EQ(DstEdited, 0);
        activate(form.get()->*e.tab);
        if (e.index)
            form.get()->*e.index = e.record;
        form->ShowAllPages();
        if (e.tab == &TMainForm::TabUsers)
            EXPECT_EQ(control<QLineEdit>("UsArm")->text(), QStringLiteral("47"));
        if (e.control && e.keys) {
            auto* edit = control<QLineEdit>(e.control);
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(e.keys));
        } else if (e.control) {
            control<QCheckBox>(e.control)->click();
        }
        // Empties the panel's request log, so only the write's frames are counted.
        panel.clearRecord();
        const QByteArray imageBefore = panel.image();
        form->btnDownloadClick(); // stores the page first, then asks
        ASSERT_TRUE(stepUntil([this] { return idle(); })) << where;
        // A write goes out in chunks that start at the first changed byte: one
        // chunk, and of what the panel holds only the edited bytes changed.
        int frames = 0, dataBytes = 0;
        // 'e' requests carry the write's data. A tab that is only visited sends no frame and
        // changes nothing. An edit sends one frame of at most 32 bytes and changes exactly
        // imageBytes positions: two for the words 750 and 480.
        for (const panelsim::ReceivedRequest& r : panel.requests())
            if (r.letter == 'e') {
                ++frames;
                dataBytes += int(r.data.size());
            }
        EXPECT_EQ(frames, e.imageBytes ? 1 : 0) << where;
        EXPECT_LE(dataBytes, 32) << where;
        int changed = 0;
        for (qsizetype i = 0; i < imageBefore.size(); ++i)
            changed += imageBefore[i] != panel.image()[i];
        EXPECT_EQ(changed, e.imageBytes) << where;
        // After each write, the window's packed image and the panel's image agree byte for byte.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(CurrentPanel->panelImage), CurrentPanel->imageSize),
                  panel.image())
            << where;
    }
    // The "3C" typed on Users was written and read back by every later transfer.
    EXPECT_EQ(Users.Current()[3].bytes[116], 0x3C);
}

namespace {
// A panel that reports another data version.
template <std::uint8_t Version> struct PagesSessionOf : PagesSession {
    // Assigns a panel of the chosen version over the 0x1C one, after PagesSession's members are
    // built and before SetUp runs.
    PagesSessionOf() { panel = panelsim::SimulatedPanel(Version); }
};
using PagesSession1A = PagesSessionOf<0x1A>;
using PagesSession1B = PagesSessionOf<0x1B>;

// Every record of every tab shown and stored, as the operator's walk through
// the tabs does.
void walkEveryTab(TMainForm& form)
{
    // Same walk as the first test: each tab's records are passed with Next clicks, the page is
    // stored, and selecting Users at the end stores the last tab through the tab change.
    for (const TabWalk& t : kTabs) {
        form.Page->setCurrentWidget(form.*t.tab);
        const int n = t.records < 0 ? form.ZoneGroupCount : t.records;
        for (int i = 0; i < n; ++i)
            form.btnNextClick();
        form.StoreActivePage();
    }
    form.Page->setCurrentWidget(form.TabUsers);
}
} // namespace

TEST_F(PagesSession1A, A1APanelGetsThe1ALayoutAndTheWindowItsOwnVersionChoice)
{
    // Starts from flag 1. Connecting to the 1A panel clears the flag and disables btnVersion.
    // After a read, the 1A-only groups, the Audio tab and rgVQ64NumbMode are shown, while the
    // hard-wired sub-tab and the 1B/1C mode group are hidden.
    PanelFormatFlags = 1; // the factory configuration's layout
    ASSERT_TRUE(connectAndIdle());
    EXPECT_EQ(PanelFormatFlags & 1, 0);
    EXPECT_FALSE(form->btnVersion->isEnabled());
    form->btnUploadClick();
    ASSERT_TRUE(stepUntil([this] { return idle(); }));
    auto* groupPages = control<QTabWidget>("PageControl2");
    EXPECT_TRUE(form->Page->isTabVisible(form->Page->indexOf(form->TabAudio)));
    EXPECT_FALSE(groupPages->isTabVisible(groupPages->indexOf(control<QWidget>("TabZoneHardWired"))));
    for (const char* pa : {"grpOutputsPA", "grpMiscPA1", "grpMiscPA2", "grpZoneGroupPA", "grpAreaPA2",
                           "cbChkUse1", "rgVQ64NumbMode"})
        EXPECT_FALSE(control<QWidget>(pa)->isHidden()) << pa;
    EXPECT_TRUE(control<QWidget>("rgVQ64RNumbMode")->isHidden());
    // The message numbers of Voice I and II stay whatever the layout.
    EXPECT_FALSE(control<QWidget>("FireNumb")->isHidden());

    // A write leaves the version button as the session set it.
    form->btnDownloadClick();
    ASSERT_TRUE(stepUntil([this] { return idle(); }));
    EXPECT_FALSE(form->btnVersion->isEnabled());
}

TEST_F(PagesSession1A, EnteringMiscellaneousShowsTheVQ64XSheetByTheLayoutAlone)
{
    // The service login has the translation right, which lets the show step
    // show the sheet; entering the tab follows the panel's layout.
    rights[operators::AllowTranslationMenu] = true;
    installer.rights[operators::AllowTranslationMenu] = 1;
    ASSERT_TRUE(connectAndIdle());
    form->btnUploadClick();
    ASSERT_TRUE(stepUntil([this] { return idle(); }));
    auto* miscPages = control<QTabWidget>("PageControl9");
    const int vq64x = miscPages->indexOf(control<QWidget>("TabMiscVQ64X"));
    // Under the 1A layout, entering Misc leaves the VQ64X sheet hidden. With PanelFormatFlags set
    // by hand and the tab entered again, the sheet shows and PanelX hides.
    activate(form->TabMisc);
    EXPECT_FALSE(miscPages->isTabVisible(vq64x));
    EXPECT_FALSE(control<QWidget>("PanelX")->isHidden());
    EXPECT_TRUE(control<QWidget>("Panel64X")->isHidden());

    // The extended layout shows it on entering.
    activate(form->TabUsers);
    PanelFormatFlags = 1;
    activate(form->TabMisc);
    EXPECT_TRUE(miscPages->isTabVisible(vq64x));
    EXPECT_TRUE(control<QWidget>("PanelX")->isHidden());
}

TEST_F(PagesSession1B, A1BPanelHidesThe1AOnlyControls)
{
    // The window starts in item 0's layout. The 1B panel sets the flag to 1 on connect, and after
    // a read the listed 1A-only controls are hidden, while FireNumb and TampNumb stay shown.
    setVersion(0); // a 1A configuration on show
    form->ApplyPanelModelVisibility();
    ASSERT_TRUE(connectAndIdle());
    EXPECT_EQ(PanelFormatFlags & 1, 1);
    form->btnUploadClick();
    ASSERT_TRUE(stepUntil([this] { return idle(); }));
    auto* groupPages = control<QTabWidget>("PageControl2");
    EXPECT_FALSE(form->Page->isTabVisible(form->Page->indexOf(form->TabAudio)));
    EXPECT_TRUE(groupPages->isTabVisible(groupPages->indexOf(control<QWidget>("TabZoneHardWired"))));
    for (const char* pa : {"grpOutputsPA", "grpMiscPA1", "grpMiscPA2", "grpZoneGroupPA", "grpAreaPA2",
                           "cbChkUse1", "cbChkRpt9", "rgVQ64NumbMode"})
        EXPECT_TRUE(control<QWidget>(pa)->isHidden()) << pa;
    EXPECT_FALSE(control<QWidget>("FireNumb")->isHidden());
    EXPECT_FALSE(control<QWidget>("TampNumb")->isHidden());
}

TEST_F(PagesSession, AReadShownAndStoredEverywhereWritesBackOnlyWhatTheImageConversionChanges)
{
    // The panel holds what no page would accept: random bytes, and every
    // byte at its largest. Packing the records read gives some fields back
    // changed (words kept times ten lose their last digit, codes outside the
    // panel's digits); walking every page must add nothing to that.
    std::uint32_t seed = 12345;
    for (int round = 0; round < 2; ++round) {
        QByteArray& image = panel.image();
        for (qsizetype i = 0; i < image.size(); ++i) {
            // A linear congruential step. Round 0 takes bits 16 to 23 of the seed for each byte;
            // round 1 makes every byte 0xFF.
            seed = seed * 1103515245u + 12345u;
            image[i] = round == 0 ? char(seed >> 16) : char(0xFF);
        }
        panel.recomputeChecksums();
        // A new session, so the panel reports the checksums of its new image.
        if (state().InSession) {
            // In round 1 the session is stopped and its end awaited, then a new one is started.
            form->btnStopClick();
            ASSERT_TRUE(stepUntil([this] { return bool(state().SessionEnded); }));
        }
        ASSERT_TRUE(connectAndIdle());
        form->btnUploadClick();
        ASSERT_TRUE(stepUntil([this] { return idle(); }));
        // Packing may itself change the configuration (the expander-board byte).
        CurrentPanel->Pack();
        const QByteArray packed(reinterpret_cast<const char*>(CurrentPanel->panelImage), CurrentPanel->imageSize);
        const Snapshot read;

        // The walk must leave every record exactly as the read left it.
        walkEveryTab(*form);
        const Snapshot walked;
        const std::string where = "round " + std::to_string(round);
        EXPECT_EQ(differingBytes(read.users, walked.users), 0) << where;
        EXPECT_EQ(differingBytes(read.zones, walked.zones), 0) << where;
        EXPECT_EQ(differingBytes(read.zoneGroups, walked.zoneGroups), 0) << where;
        EXPECT_EQ(differingBytes(read.accessGroups, walked.accessGroups), 0) << where;
        EXPECT_EQ(differingBytes(read.areas, walked.areas), 0) << where;
        EXPECT_EQ(differingBytes(read.outputs, walked.outputs), 0) << where;
        EXPECT_EQ(differingBytes(read.keypads, walked.keypads), 0) << where;
        EXPECT_EQ(differingBytes(read.scenarios, walked.scenarios), 0) << where;
        EXPECT_EQ(differingBytes(read.timeZones, walked.timeZones), 0) << where;
        EXPECT_EQ(differingBytes(read.phones, walked.phones), 0) << where;
        EXPECT_EQ(differingBytes(read.dialler, walked.dialler), 0) << where;
        EXPECT_EQ(differingBytes(read.misc, walked.misc), 0) << where;
        form->btnDownloadClick();
        ASSERT_TRUE(stepUntil([this] { return idle(); }));
        // Only the first differing byte of a round is reported.
        for (qsizetype i = 0; i < packed.size(); ++i)
            if (panel.image()[i] != packed[i]) {
                ADD_FAILURE() << where << ": the write changed image byte " << i;
                break;
            }
    }
}

TEST_F(PagesFixture, ARefusedEntryIsNamedByItsCaptionAndReportedOnce)
{
    form->show();
    QApplication::setActiveWindow(form.get());
    activate(form->TabUsers);
    form->UserIndex = 4;
    form->ShowUserRecord();
    const auto user = Users.Current()[4];
    auto* group = control<QLineEdit>("AcxGrp");
    group->setFocus();
    group->selectAll();
    // "25" in AcxGrp is out of range. Focus leaves the field and then the tab changes, yet only
    // one box appears, naming the field by its caption, and user 5's record is unchanged.
    QTest::keyClicks(group, QStringLiteral("25"));
    control<QLineEdit>("UsArm")->setFocus(); // the field is left...
    QApplication::processEvents();
    activate(form->TabZones); // ...and then the tab
    QApplication::processEvents();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Access Group: value out of range|Error")});
    EXPECT_EQ(std::memcmp(user.bytes, Users.Current()[4].bytes, sizeof user.bytes), 0);

    // Each tab keeps the range of its own field; the caption names the field
    // wherever it stands (a row, a column of a table).
    struct Entry {
        QWidget* TMainForm::*tab;
        const char* control;
        const char* text;
        const char* refusal; // null: accepted
    };
    // Each entry is stored twice and must give at most one box. OutPulse takes 255 and refuses
    // 256; MainsDel refuses 6554 while Holdoff takes 6553; Month refuses 13. The typed text is
    // checked first, so any refusal comes from the store.
    const Entry entries[] = {
        {&TMainForm::TabOutputs, "OutPulse", "256", "Pulse Time: value out of range|Error"},
        {&TMainForm::TabOutputs, "OutPulse", "255", nullptr},
        {&TMainForm::TabTimes, "Pulse3", "999", nullptr},
        {&TMainForm::TabTimes, "EntDelay12", "9999", nullptr},
        {&TMainForm::TabTimes, "MainsDel", "6554", "MainsFail Reporting Delay: value out of range|Error"},
        {&TMainForm::TabTimes, "Holdoff", "6553", nullptr},
        {&TMainForm::TabDialer, "edtHoldOff", "999", nullptr},
        {&TMainForm::TabMisc, "edtDLSMonth", "13", "Month: value out of range|Error"},
        {&TMainForm::TabMisc, "FireNumb", "99", nullptr},
    };
    for (const Entry& e : entries) {
        boxes.clear();
        activate(form.get()->*e.tab);
        form->ShowAllPages();
        auto* edit = control<QLineEdit>(e.control);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(e.text));
        EXPECT_EQ(edit->text(), QString::fromLatin1(e.text)) << e.control;
        form->StoreActivePage();
        form->StoreActivePage();
        EXPECT_EQ(boxes, e.refusal ? QStringList{QString::fromLatin1(e.refusal)} : QStringList{}) << e.control;
    }
    // Times' entry delays are named with their table's heading.
    EXPECT_EQ(editor::fieldCaption(control<QWidget>("EntDelay12")), QStringLiteral("Entry Delays 12"));
    EXPECT_EQ(editor::fieldCaption(control<QWidget>("KBeepC")), QStringLiteral("Chime Beep Times C"));
}

TEST_F(PagesFixture, TheControlsTheLanguageFilesKeyOnCarryTheirDesignedNames)
{
    // Every listed object name must exist on the form, and each sub-notebook must sit inside its
    // tab.
    for (const char* name :
         {"PageControl1", "PageControl2", "PageControl3", "PageControl5", "PageControl6", "PageControl7",
          "PageControl8", "PageControl9", "PageControl10", "PageControl11", "PageControl12", "LabMsg2", "LabMsg3",
          "lblArmedMessage", "TabZoneHardWired", "TabMiscVQ64X", "grpOutputsPA", "grpMiscPA1", "grpMiscPA2",
          "grpAreaPA1", "grpZoneGroupPA", "PanelX", "Panel64X"})
        EXPECT_NE(form->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    // Each sub-notebook sits in the tab that owns it.
    EXPECT_TRUE(form->TabAreas->isAncestorOf(control<QWidget>("PageControl12")));
    EXPECT_TRUE(form->TabOutputs->isAncestorOf(control<QWidget>("PageControl6")));
    EXPECT_TRUE(form->TabMisc->isAncestorOf(control<QWidget>("PageControl11")));
    EXPECT_TRUE(form->TabTimes->isAncestorOf(control<QWidget>("PageControl10")));
}

TEST_F(PagesSession, EnterInACodeBoxStoresThePageAndStarts)
{
    struct Box {
        QWidget* TMainForm::*tab;
        const char* control;
    };
    for (const Box& b : {Box{&TMainForm::TabUsers, "edtPendInf"}, Box{&TMainForm::TabZones, "edtCodeMsg"}}) {
        if (state().InSession || !form->btnStart->isEnabled()) {
            form->btnStopClick();
            ASSERT_TRUE(stepUntil([this] { return bool(state().SessionEnded); }));
        }
        activate(form.get()->*b.tab);
        // Both indices are set, so either tab shows its record: user 31 or zone 6. Return stores
        // the page and starts: Start becomes disabled and 'V' is pending. The stored code's first
        // byte is 0x12 and its sixth 0x0B.
        form->UserIndex = 30;
        form->ZoneIndex = 5;
        form->ShowAllPages();
        auto* box = control<QLineEdit>(b.control);
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("123456789A-0B"));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_FALSE(form->btnStart->isEnabled()) << b.control;
        EXPECT_EQ(state().PendingCommand, 'V') << b.control;
        const std::uint8_t* code = b.tab == &TMainForm::TabUsers ? Users.Current()[30].bytes + 108
                                                                 : Zones.Current()[5].bytes + 119;
        EXPECT_EQ(code[0], 0x12) << b.control;
        EXPECT_EQ(code[5], 0x0B) << b.control;
    }
}

TEST_F(PagesSession, UpdateDeniedIsShownOnceAfterThePressAndThePressedCommandRuns)
{
    form->show(); // the first show runs the start-up, New among it
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
    // The start-up read the link settings of this test's home: direct again.
    panellink::CommSettings().port.ConnectionType = 2;
    form->ConfigurePort();
    // Withdraws ChangeConfiguration, so every store the press causes is refused; the rights hook
    // is installed again after the start-up.
    rights[operators::ChangeConfiguration] = false;
    form->Hooks.HasRight = [this](int r) { return rights[std::size_t(r)]; };

    enum Command { Start, Write, Read };
    struct Case {
        Command command;
        QWidget* TMainForm::*tab;
        const char* field; // its own exit stores the tab too (Zone Group)
        const char* keys;
        bool slow;         // the release comes after the events the press caused
    };
    const Case cases[] = {
        {Start, &TMainForm::TabZones, "ZnGrp", "7", false},
        {Start, &TMainForm::TabZones, "ZnGrp", "7", true},
        {Start, &TMainForm::TabAreas, "PartnExit", "75", true},
        {Write, &TMainForm::TabZones, "ZnGrp", "9", false},
        {Write, &TMainForm::TabZones, "ZnGrp", "9", true},
        {Write, &TMainForm::TabAreas, "PartnExit", "80", true},
        {Read, &TMainForm::TabZones, "ZnGrp", "3", true},
    };
    QStringList shown;
    int shownWhilePressed = 0;
    bool pressed = false;
    // Replaces the fixture's answerer: records each box's lines, counts boxes shown between press
    // and release, and answers Yes where offered, otherwise with the last button.
    TUtility::setMessageBoxAnswerer([&](TfrmMessageBox& box) {
        shown << box.Lines().join('\n');
        shownWhilePressed += pressed;
        return box.VisibleButtons().contains(QStringLiteral("btnYes1")) ? QStringLiteral("btnYes1")
                                                                         : box.VisibleButtons().last();
    });
    for (const Case& c : cases) {
        const std::string where = std::string(c.field) + (c.slow ? " slow " : " quick ") + char('0' + c.command);
        // Start is pressed outside a session; the transfers after a read.
        if (c.command == Start && state().InSession) {
            form->btnStopClick();
            ASSERT_TRUE(stepUntil([this] { return bool(state().SessionEnded); })) << where;
        }
        if (c.command != Start) {
            if (!state().InSession)
                ASSERT_TRUE(connectAndIdle()) << where;
            form->btnUploadClick();
            ASSERT_TRUE(stepUntil([this] { return idle(); })) << where;
        }
        QPushButton* button = c.command == Start ? form->btnStart : c.command == Write ? form->btnDownload
                                                                                       : form->btnUpload;
        ASSERT_TRUE(button->isEnabled()) << where;
        activate(form.get()->*c.tab);
        form->ZoneIndex = 5;
        form->ShowAllPages();
        const auto zones = Zones.Current();
        const auto areas = Areas.Current();
        auto* field = control<QLineEdit>(c.field);
        field->setFocus();
        ASSERT_TRUE(field->hasFocus()) << where;
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(c.keys));

        shown.clear();
        shownWhilePressed = 0;
        pressed = true;
        // The press moves the focus to the button, which makes the field lose focus; a slow case
        // processes events before the release. No box may come before the release, and exactly one
        // "Update Denied" appears. The command then runs: "VeE" indexed by Command gives 'V', 'e'
        // or 'E'. A write's last box is its confirmation.
        QTest::mousePress(button, Qt::LeftButton);
        EXPECT_TRUE(button->hasFocus()) << where;
        if (c.slow)
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
        pressed = false;
        QTest::mouseRelease(button, Qt::LeftButton);
        QApplication::processEvents();

        // A box during the press would have taken it from the button.
        EXPECT_EQ(shownWhilePressed, 0) << where;
        ASSERT_FALSE(shown.isEmpty()) << where;
        EXPECT_EQ(shown.count(QStringLiteral("Update Denied")), 1) << where << ": " << shown.join("; ").toStdString();
        // The command pressed runs: its request is queued, after its question.
        EXPECT_EQ(state().PendingCommand, "VeE"[c.command]) << where;
        if (c.command == Write)
            EXPECT_TRUE(shown.last().startsWith(QStringLiteral("Are you sure"))) << where;
        // The command must finish with the session idle. Zones and areas must be unchanged, since
        // the right was withheld.
        ASSERT_TRUE(stepUntil([this] { return state().InSession && idle(); })) << where;
        EXPECT_EQ(std::memcmp(&zones, &Zones.Current(), sizeof zones), 0) << where;
        EXPECT_EQ(std::memcmp(&areas, &Areas.Current(), sizeof areas), 0) << where;
    }
}

TEST_F(PagesSession, AtTheEndOfATransferTheEditingControlsFollowTheRightsAndTheTab)
{
    ASSERT_TRUE(connectAndIdle());
    struct Rights {
        const char* name;
        std::initializer_list<int> withheld;
    };
    const Rights variants[] = {
        {"all", {}},
        {"no 18", {operators::ChangeConfiguration}},
        {"no 2 17 18 20",
         {operators::UploadToPanel, operators::ViewConfiguration, operators::ChangeConfiguration,
          operators::PrintConfiguration}},
    };
    struct Tab {
        QWidget* TMainForm::*sheet;
        bool navigates;
    };
    const Tab tabs[] = {{&TMainForm::TabUsers, true},
                        {&TMainForm::TabZones, true},
                        {&TMainForm::TabTimes, false},
                        {&TMainForm::TabDialer, false},
                        {&TMainForm::TabMisc, false}};
    enum Transfer { ReadByReply, ReadAllMatching, Write };
    for (const Rights& r : variants) {
        // Each variant starts from every right except translation, withholds its listed rights,
        // copies them into the fixture's array, then applies the login's control states and
        // ApplyUserRights, as a login would.
        installer.rights.fill(1);
        installer.rights[operators::AllowTranslationMenu] = 0;
        for (int right : r.withheld)
            installer.rights[std::size_t(right)] = 0;
        for (std::size_t i = 0; i < rights.size(); ++i)
            rights[i] = installer.rights[i] != 0;
        // As a login sets the window, then the refresh.
        operators::applyControlStates(form.get(), operators::loginControlStates(installer, 2));
        form->ApplyUserRights();
        const auto has = [&](int right) { return installer.has(right); };
        for (const Tab& t : tabs)
            for (Transfer kind : {ReadByReply, ReadAllMatching, Write}) {
                const std::string where = std::string(r.name) + " tab " +
                                          (form.get()->*t.sheet)->objectName().toStdString() + " kind " +
                                          char('0' + kind);
                activate(form.get()->*t.sheet);
                // For this kind, a byte of user 8 is changed so the records differ from the
                // panel's image; the other read runs on matching records.
                if (kind == ReadByReply)
                    Users.Current()[7].bytes[116] ^= 0x11; // the panel's image differs
                if (kind == Write) {
                    form->btnDownloadClick();
                } else {
                    form->btnUploadClick();
                }
                // The transfer holds them all.
                for (QWidget* w : {static_cast<QWidget*>(form->Page), static_cast<QWidget*>(form->btnSave),
                                   static_cast<QWidget*>(form->btnNext), static_cast<QWidget*>(form->btnDefault)})
                    EXPECT_FALSE(w->isEnabled()) << where << " " << w->objectName().toStdString();
                // During the transfer, Page, Save, Next and Default are disabled. Once idle, New
                // follows UploadToPanel or right 18, Load follows ViewConfiguration or 18, Save
                // and Default follow ChangeConfiguration, Print follows PrintConfiguration, and
                // Previous and Next follow whether the tab navigates.
                ASSERT_TRUE(stepUntil([this] { return idle(); })) << where;
                EXPECT_TRUE(form->Page->isEnabled()) << where;
                EXPECT_EQ(form->btnNew->isEnabled(), has(operators::UploadToPanel) || has(18)) << where;
                EXPECT_EQ(form->btnLoad->isEnabled(), has(operators::ViewConfiguration) || has(18)) << where;
                EXPECT_EQ(form->btnSave->isEnabled(), has(operators::ChangeConfiguration)) << where;
                EXPECT_EQ(form->btnPrint->isEnabled(), has(operators::PrintConfiguration)) << where;
                EXPECT_EQ(form->btnDefault->isEnabled(), has(operators::ChangeConfiguration)) << where;
                EXPECT_EQ(form->btnPrevious->isEnabled(), t.navigates) << where;
                EXPECT_EQ(form->btnNext->isEnabled(), t.navigates) << where;
            }
    }
}

TEST_F(PagesFixture, EveryTabCaptionIsWholeAtTheDefaultSize)
{
    setVersion(0); // the 1A layout shows every configuration tab
    form->ApplyPanelModelVisibility();
    // The width the window opens with on a screen that has room for it (the
    // test screen is narrower), and that screen need be no wider than 1280.
    const int wide = static_cast<editor::PageNotebook*>(form->Page)->tabsWidth(form->TabDebug)
                     + TMainForm::NotebookFrameWidth;
    EXPECT_LE(wide, 1280);
    form->resize(std::max(wide, form->width()), form->height());
    form->show();
    QApplication::processEvents();
    QTabBar* bar = form->Page->tabBar();
    for (int i = 0; i < form->Page->count(); ++i) {
        if (!form->Page->isTabVisible(i))
            continue;
        const QString caption = form->Page->tabText(i);
        const QRect r = bar->tabRect(i);
        EXPECT_TRUE(bar->rect().contains(r)) << caption.toStdString();
        EXPECT_GE(r.width(), bar->fontMetrics().horizontalAdvance(caption)) << caption.toStdString();
    }
    EXPECT_TRUE(form->Page->isTabVisible(form->Page->indexOf(form->TabEvents)));
    EXPECT_TRUE(form->grab().save(testOutputDir() + "/pages-tab-bar.png"));
}
