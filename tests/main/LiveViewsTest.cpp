// The live views in the main window against the in-process simulated panel,
// on a virtual clock: what they show, their overrides while polling runs,
// the passing between them and the keypad monitor.
#include "app/SystemLog.h"
#include "support/ModalGuard.h"
#include "app/TDMod.h"
#include "app/TfrmLog.h"
#include "app/TfrmMessageBox.h"
#include "link/LiveStatus.h"
#include "main/PanelWindowFixture.h"
#include "main/live/ButtonHeader.h"
#include "main/live/LiveLight.h"
#include "main/live/LiveViewContext.h"
#include "main/live/LiveViews.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

#include "app/FormServices.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QButtonGroup>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The colours the tests expect the lights to show; they are compared exactly with shownColour()
// and with painted pixels.
const QColor Green{0, 128, 0}, Lime{0, 255, 0}, Red{255, 0, 0}, Aqua{0, 255, 255}, Navy{0, 0, 128};

// A session fixture that also makes the three live views as children of the window and sends the
// system log to a temporary folder, so logged overrides can be read back.
struct LiveViews : PanelWindowFixture {
    TempDir dir;

    void SetUp() override
    {
        PrepareSession();
        // The log file lies in this test's folder, so logLines and logged see only this test's
        // entries.
        TfrmLog::SetLogFileName(dir.file("QMXSYSTEM.LOG"));
        TUtility::setMessageBoxAnswerer([](auto&) { return QStringLiteral("btnOK1"); });
        OpenWindow();
        // The views are made after OpenWindow so that the window is their parent; TearDown nulls
        // the global pointers again, so a later test never finds a pointer left over from this
        // one.
        RealForm = new TRealForm(form.get());
        RealInp = new TRealInp(form.get());
        RealTmps = new TRealTmps(form.get());
    }
    void TearDown() override
    {
        PanelWindowFixture::TearDown();
        RealForm = nullptr;
        RealInp = nullptr;
        RealTmps = nullptr;
        // The link held by the shared live-view context is cleared for the same reason.
        liveViewContext().link = nullptr;
    }

    // Counts the requests with this letter in the simulated panel's request record.
    int sent(char letter) const
    {
        const auto l = panel.requestLetters();
        return static_cast<int>(std::count(l.begin(), l.end(), letter));
    }
    // Steps until `letter` has just gone out (the nth since now) and its reply is on its way.
    bool untilInFlight(char letter, int nth = 1)
    {
        const int before = sent(letter);
        // The count alone would stay true after the reply has come back; ActiveCommand equal to
        // the letter together with a pending reply pins the moment the request is out and still
        // unanswered, which is when the tests press their buttons.
        return stepUntil([&] { return sent(letter) >= before + nth && state().ActiveCommand == letter && panel.hasPending(); });
    }
    QStringList logLines() { return app::SystemLog(dir.file("QMXSYSTEM.LOG")).load(); }
    bool logged(const QString& text)
    {
        // Matching on the " - text" tail ignores whatever each log line holds before the
        // separator.
        for (const QString& line : logLines())
            if (line.endsWith(" - " + text))
                return true;
        return false;
    }
    // Runs the steps one after another while the modal views are open: each
    // step runs once the window it names is showing.
    void whileShown(std::vector<std::pair<QDialog*, std::function<void()>>> steps)
    {
        // One modal-window expectation for each step, since each view opens modally in turn.
        for (std::size_t i = 0; i < steps.size(); ++i)
            expectModalWindow();
        // The steps are driven by a zero-interval timer because the views run their own modal
        // loops: the timer fires inside those loops, while test code placed after the opening call
        // could not run until they close.
        auto* poll = new QTimer(form.get());
        // The index sits in a shared_ptr and steps is captured by value because the lambda
        // outlives this call: whileShown returns before any step has run.
        auto index = std::make_shared<std::size_t>(0);
        QObject::connect(poll, &QTimer::timeout, [poll, index, steps] {
            if (*index >= steps.size()) {
                // deleteLater rather than delete, because this lambda is running from the timer's
                // own signal.
                poll->stop();
                poll->deleteLater();
                return;
            }
            QDialog* w = steps[*index].first;
            // A step waits until its dialog is both visible and the active modal widget, so it
            // never runs on a view that is still opening or one the previous step has not yet
            // left.
            if (!w->isVisible() || QApplication::activeModalWidget() != w)
                return;
            steps[(*index)++].second();
        });
        poll->start(0);
    }
    // Saves a picture of the view in the test output folder for a person to look at; the save must
    // succeed.
    static void shot(QWidget* w, const char* name) { EXPECT_TRUE(w->grab().save(testOutputDir() + "/" + name)); }
};

} // namespace

// One session walks the monitor, inputs and tampers views in order, each view's button opening the
// next, while RealTimeMode goes 1, 2, 3 and back to 0 when the chain ends. Each override pressed
// while a request is in flight goes out as a single 'p', and polling carries on with M afterwards.
TEST_F(LiveViews, MonitorInputsAndTampersShowThePanelAndTheirOverridesReachItOnce)
{
    ASSERT_TRUE(connect());
    EXPECT_TRUE(form->btnRealTime->isEnabled());
    EXPECT_TRUE(form->btnKeypad->isEnabled());
    // Clears the request record so sent() counts only what the views ask for.
    panel.clearRecord();
    whileShown({
        {RealForm, [&] {
             EXPECT_EQ(state().RealTimeMode, 1);
             EXPECT_FALSE(form->btnStop->isEnabled());
             EXPECT_FALSE(form->btnKeypad->isEnabled());
             // Waits until the first status reply has replaced the placeholder text before
             // checking what the panel reported.
             ASSERT_TRUE(stepUntil([&] { return RealForm->VoltMsg->text() != "Battery Voltage = ??.??"; }));
             EXPECT_EQ(RealForm->VoltMsg->text(), "Battery Voltage 13.50");
             EXPECT_EQ(RealForm->Volt1Msg->text(), "VQ64X 1 Voltage 13.75");
             EXPECT_TRUE(RealForm->Volt1Msg->isVisibleTo(RealForm));
             EXPECT_TRUE(RealForm->Panel2->isVisibleTo(RealForm));
             EXPECT_EQ(RealForm->Partn[0]->shownColour(), Green);
             EXPECT_EQ(RealForm->Partn[2]->shownColour(), Red);
             EXPECT_TRUE(RealForm->Out[0]->isLit());
             EXPECT_FALSE(RealForm->Out[1]->isLit());
             EXPECT_TRUE(RealForm->TZ[1]->isLit());
             EXPECT_TRUE(RealForm->Mains1->isLit());
             EXPECT_FALSE(RealForm->Mains0->isLit());
             // Arm area A and switch output 2 on, pressed while a status request is in flight.
             RealForm->AreaOver[0]->select(panellink::live::AreaArm);
             RealForm->OutOver[1]->select(panellink::live::SectionOn);
             ASSERT_TRUE(untilInFlight('M'));
             RealForm->OverBtn->click();
             EXPECT_FALSE(logged("Area A Armed by PC")); // not before the panel confirms it
             // Sixty steps let the in-flight reply and the override exchange finish; only then are
             // the 'p', the new colours and the log lines expected.
             step(60);
             EXPECT_EQ(sent('p'), 1);
             EXPECT_EQ(panel.lastOverride().at(1), char(0x11));
             EXPECT_EQ(panel.lastOverride().at(3), char(0x02));
             EXPECT_EQ(RealForm->Partn[0]->shownColour(), Red);
             EXPECT_TRUE(RealForm->Out[1]->isLit());
             // The area selector is cleared once its override is sent, so the same press does not
             // go out twice.
             EXPECT_EQ(RealForm->AreaOver[0]->selected(), -1);
             EXPECT_EQ(state().ActiveCommand, 'M');
             const QStringList lines = logLines();
             ASSERT_GE(lines.size(), 2);
             EXPECT_TRUE(lines[0].endsWith(" - Output 2 turned ON at PC"));
             EXPECT_TRUE(lines[1].endsWith(" - Area A Armed by PC"));
             shot(RealForm, "live-monitor.png");
             // The inputs button closes the monitor with the result that opens the inputs view,
             // which the next step waits for.
             RealForm->InpBtn->click();
         }},
        {RealInp, [&] {
             EXPECT_EQ(state().RealTimeMode, 2);
             ASSERT_TRUE(stepUntil([&] { return RealInp->In[2]->shownColour() == Lime; }));
             EXPECT_EQ(RealInp->In[4]->shownColour(), Red);
             EXPECT_EQ(RealInp->In[11]->shownColour(), Aqua);
             EXPECT_EQ(RealInp->In[0]->shownColour(), Green);
             EXPECT_EQ(RealInp->Ex[8]->shownColour(), Green);
             EXPECT_TRUE(RealInp->OverBtn->isEnabled());
             // Bypass zone 9, pressed with the sixth Y in flight.
             RealInp->ExOv[8]->select(panellink::live::SectionOn);
             ASSERT_TRUE(stepUntil([&] { return state().InputPollCount == 5 && state().ActiveCommand == 'Y' && panel.hasPending(); }));
             RealInp->OverBtn->click();
             // Up to 300 steps are allowed for the bypass to show; the 'p' total of 2 counts both
             // views' overrides.
             ASSERT_TRUE(stepUntil([&] { return RealInp->Ex[8]->shownColour() == Lime; }, 300));
             EXPECT_EQ(sent('p'), 2);
             EXPECT_EQ(RealInp->In[8]->shownColour(), Navy);
             EXPECT_TRUE(logged("Zone 9 Bypassed by PC"));
             shot(RealInp, "live-inputs.png");
             RealInp->TmpBtn->click();
         }},
        {RealTmps, [&] {
             EXPECT_EQ(state().RealTimeMode, 3);
             ASSERT_TRUE(stepUntil([&] { return RealTmps->Tamp[8]->shownColour() == Lime; }));
             EXPECT_EQ(RealTmps->Tamp[19]->shownColour(), Navy);
             EXPECT_EQ(RealTmps->Tamp[0]->shownColour(), Green);
             shot(RealTmps, "live-tampers.png");
             RealTmps->DoneBtn->click();
         }},
    });
    // btnRealTimeClick returns only when the modal chain has ended, because all the steps ran
    // inside it; by then the mode is 0, no further override has gone out and the session buttons
    // are enabled again.
    form->btnRealTimeClick();
    EXPECT_EQ(state().RealTimeMode, 0);
    EXPECT_EQ(sent('p'), 2);
    EXPECT_TRUE(form->btnStop->isEnabled());
    EXPECT_TRUE(form->btnKeypad->isEnabled());
    EXPECT_TRUE(form->btnExit->isEnabled());
}

// Without the bypass, arm, disarm and output rights, the monitor keeps its Over button but
// disables its area and output selectors, while the inputs view disables both its Over button and
// its zone selectors. The keypad button follows PanelMonitor through ApplyUserRights, goes off on
// Stop and stays off once the session has ended.
TEST_F(LiveViews, RightsGateTheOverridesAndTheKeypadButton)
{
    installer.rights[operators::OverrideBypass] = 0;
    installer.rights[operators::AllowArm] = 0;
    installer.rights[operators::AllowDisarm] = 0;
    installer.rights[operators::OverrideOutputs] = 0;
    ASSERT_TRUE(connect());
    whileShown({
        {RealForm, [&] {
             EXPECT_TRUE(RealForm->OverBtn->isEnabled()); // Panel Monitor
             EXPECT_FALSE(RealForm->AreaOver[1]->isEnabled());
             EXPECT_FALSE(RealForm->OutOver[0]->isEnabled());
             // done with the inputs result moves the chain on, as the view's own button would.
             RealForm->done(LiveView::ResultInputs);
         }},
        {RealInp, [&] {
             EXPECT_FALSE(RealInp->OverBtn->isEnabled());
             EXPECT_FALSE(RealInp->ExOv[0]->isEnabled());
             RealInp->done(app::ResultOk);
         }},
    });
    form->btnRealTimeClick();

    installer.rights[operators::PanelMonitor] = 0;
    form->ApplyUserRights();
    EXPECT_FALSE(form->btnKeypad->isEnabled());
    installer.rights[operators::PanelMonitor] = 1;
    form->ApplyUserRights();
    EXPECT_TRUE(form->btnKeypad->isEnabled());
    form->btnStopClick();
    EXPECT_FALSE(form->btnKeypad->isEnabled());
    ASSERT_TRUE(stepUntil([&] { return state().SessionEnded; }, 400));
    EXPECT_FALSE(form->btnKeypad->isEnabled());
}

// The monitor exists only while the keypad button's modal run lasts, so each tick reads the global
// KeyMonitor afresh rather than keeping a pointer taken before.
TEST_F(LiveViews, KeypadMonitorShowsTheRingAndTheChosenKeypad)
{
    ASSERT_TRUE(connect());
    panel.clearRecord();
    // The monitor is made for this one use; find it once it shows.
    expectModalWindow();
    auto* poll = new QTimer(form.get());
    // The [&] capture holds because btnKeypadClick does not return until the monitor closes, so
    // this test's locals outlive every tick.
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
        TKeyMonForm* m = KeyMonitor;
        if (!m || !m->isVisible())
            return;
        poll->stop();
        EXPECT_EQ(state().SelectedKeypad, 0);
        // Row 15 filling in shows that the first ring read has been drawn.
        ASSERT_TRUE(stepUntil([&] { return !m->Lin[15]->text().isEmpty(); }));
        // Six presses from index 0: the ring index 6 shows entry 6 (empty) first.
        EXPECT_EQ(m->Lin[10]->text(), "1" + QString(13, ' ') + "1");
        EXPECT_EQ(m->Lin[14]->text(), "1" + QString(13, ' ') + "Arm");
        EXPECT_EQ(m->Lin[15]->text(), "3" + QString(13, ' ') + "Enter");
        EXPECT_EQ(m->Lin[0]->text(), QString());
        // No K request has gone out yet: keypad status is asked for only once a keypad is chosen.
        EXPECT_EQ(sent('K'), 0);
        // Choosing keypad 2 starts the K requests, each carrying that keypad number as its single
        // data byte, as checked below.
        m->DynItems->button(2)->click();
        ASSERT_TRUE(stepUntil([&] { return !m->KbdLab->text().isEmpty(); }));
        EXPECT_EQ(m->KbdLab->text(), "Keypad 2");
        EXPECT_EQ(m->FlagLab->text(), "Flags: Alive");
        EXPECT_EQ(m->BuffLab->text(), "Buffer = 01020304" + QString(24, '0'));
        EXPECT_EQ(m->PointLab->text(), "Pointer = 4");
        // A new key press appears; L and K alternate.
        panel.pressKey(2, 22);
        step(60);
        EXPECT_EQ(m->Lin[15]->text(), "2" + QString(13, ' ') + "Up");
        const auto l = panel.requestLetters();
        ASSERT_GE(l.size(), 6u);
        // Across the last four letters every neighbouring pair differs, so L and K take turns.
        for (std::size_t i = l.size() - 4; i + 1 < l.size(); ++i)
            EXPECT_NE(l[i], l[i + 1]);
        for (const auto& r : panel.requests())
            if (r.letter == 'K')
                EXPECT_EQ(r.data, QByteArray(1, 2));
        shot(m, "live-keypad.png");
        // No Monitor: the status empties and K is asked for no more.
        m->DynItems->button(0)->click();
        EXPECT_EQ(m->KbdLab->text(), QString());
        // After a short settle the K count is taken, and it must not grow over a further 60 steps.
        step(20);
        const int k = sent('K');
        step(60);
        EXPECT_EQ(sent('K'), k);
        m->DoneBtn->click();
    });
    poll->start(0);
    form->btnKeypadClick();
    // Once the modal run ends, the global monitor pointer is null again and no command is left
    // pending.
    EXPECT_EQ(KeyMonitor, nullptr);
    EXPECT_EQ(state().PendingCommand, 0);
    // Late replies after closing update nothing.
    const auto ring = state().KeyRing;
    // A key press and an unsolicited L reply arriving after the monitor has closed must leave
    // KeyRing as it was.
    panel.pressKey(4, 9);
    panel.sendUnsolicited('L', 0, 33, panel.liveRecord('L'), clock->now());
    step(5);
    EXPECT_EQ(state().KeyRing, ring);
}

// Paths point at the temporary folder and a list of names is written under the monitor's list
// section of the settings store; a monitor made afterwards takes those names, so key 13 and the
// status word appear as written.
TEST_F(LiveViews, KeypadMonitorShowsTheKeyNamesOfTheLanguage)
{
    const platform::Paths savedPaths = platform::paths();
    platform::setPaths(platform::Paths(dir.path(), dir.path()));
    TDMod dmod;
    dmod.IniFile.setStoreName(QStringLiteral("QMX64.INI"));
    QStringList names = panellink::live::builtInKbdList();
    names[13] = QStringLiteral("Scharf");     // a key
    names[56] = QStringLiteral("Bedienteil"); // a word of the status display
    const QString section = QStringLiteral("KBD MON.KbdList.Items");
    dmod.IniFile.open();
    dmod.IniFile.writeInteger(section, QStringLiteral("Count"), int(names.size()));
    for (int i = 0; i < names.size(); ++i)
        dmod.IniFile.writeString(section, QStringLiteral("Item%1").arg(i), names[i]);
    dmod.IniFile.close();

    // Made for one use, the monitor takes the language's rows when made.
    TKeyMonForm monitor(form.get());
    EXPECT_EQ(monitor.KbdList->count(), names.size());
    state().KeyRing = {};
    state().KeyRing[1] = 13;  // entry 0: key 13
    state().KeyRing[17] = 2;  // on keypad 2
    // ShowKeyBuffer draws ring entry 0 in row 0 as the keypad number, thirteen spaces and the
    // key's name.
    monitor.ShowKeyBuffer();
    EXPECT_EQ(monitor.Lin[0]->text(), "2" + QString(13, ' ') + "Scharf");
    state().SelectedKeypad = 2;
    state().KeypadStatus = {};
    state().KeypadStatus[0] = 2;
    monitor.ShowKeypadStatus();
    EXPECT_EQ(monitor.KbdLab->text(), QStringLiteral("Bedienteil 2"));
    // The paths are put back because they are global and shared by later tests.
    platform::setPaths(savedPaths);
}

// A light paints the colour it shows, whichever it last showed: lit and
// unlit, and an unlit colour changed while it shows it.
TEST(LiveLight, PaintsTheColourItShows)
{
    QWidget window;
    // Lime is the lit colour given when the light is made; the unlit colour is set separately, and
    // each check grabs a fresh picture and reads its centre pixel.
    LiveLight light(QStringLiteral("Lamp"), Lime, &window);
    const auto centre = [&] { return light.grab().toImage().pixelColor(light.rect().center()); };
    light.setUnlitColour(Green);
    EXPECT_EQ(centre(), Green);
    light.setLit(true);
    EXPECT_EQ(centre(), Lime);
    light.setLit(false);
    EXPECT_EQ(centre(), Green);
    // Changing the unlit colour while the light is unlit must show at once, not only after the
    // next change of lit state.
    light.setUnlitColour(Red);
    EXPECT_EQ(centre(), Red);
    light.setLit(true);
    EXPECT_EQ(centre(), Lime);
}
