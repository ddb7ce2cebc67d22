/*
 * Drives the main window's exit, login and first-show paths with every outside hook replaced by a
 * lambda that records its call, so each test compares the list of calls it expects. The window's
 * timers are stopped, and time moves only through stepTime. Its scoped wait step counts
 * tenth-second ticks, ends the link's session and hang-up at scripted ticks, runs an optional
 * per-tick action, then fires the tenth-second timer handler by hand. Settings and language files
 * land in a temporary folder used as both program paths, and tests read them back from there.
 */
#include "support/QStringPrinter.h"
#include "app/SplashScreenPointer.h"
#include "app/TDMod.h"
#include "app/TfrmMessageBox.h"
#include "app/Utility.h"
#include "main/MainForm.h"
#include "main/StatusPanels.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/WaitUntil.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QTimer>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// A main window in a scratch program folder, with every outside part
// scripted and recorded.
struct MainFormFixture : ::testing::Test {
    // Passed as both paths to platform::setPaths, so every INI file the window reads or writes is
    // in this folder.
    TempDir dir;
    // Restored in TearDown so a current-directory change made by the window does not reach later
    // tests.
    QString savedCwd = QDir::currentPath();
    std::unique_ptr<TDMod> dmod;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TUtility> utility;
    // Every recorded hook call, in order, as plain strings such as "log [BOB] Logged Out".
    QStringList calls;
    bool session = false;
    int steps = 0;
    // -1 never matches, because steps is raised before the comparison and so is at least 1.
    int sessionEndsAtStep = -1;
    int hangupEndsAtStep = -1;
    // Runs on each tick after the scripted link events and before the timer handler, so a test can
    // act in the middle of a wait.
    std::function<void()> duringWait;

    void SetUp() override
    {
        platform::setPaths(platform::Paths(dir.path(), dir.path()));
        // Made before the window, whose constructor points the data module's language files (see
        // SavedLanguageFilesArePointedAtBeforeTheWindowShows).
        dmod = std::make_unique<TDMod>();
        form = std::make_unique<TMainForm>();
        // Time passes only by the scripted steps.
        form->Timer->stop();
        // The tenth-second handler still runs, but only when stepTime's ticks or a test call it
        // directly.
        form->Timer1->stop();
        utility = std::make_unique<TUtility>();
        MainFormHooks& h = form->Hooks;
        // Answering true lets Exit go on; CancelAtTheSaveQuestionKeepsRunning replaces this with
        // false.
        h.ConfirmSaveChanges = [this] { calls << "confirm"; return true; };
        // Reads the fixture's flag, which a test sets and stepTime clears at sessionEndsAtStep.
        h.InSession = [this] { return session; };
        h.PressStop = [this] { calls << "stop"; };
        h.AddLogEntry = [this](const QString& t) { calls << "log " + t; };
        h.SaveModemTable = [this] { calls << "saveModemTable"; };
        h.ClosePort = [this] { calls << "closePort"; };
        h.WriteTraceLog = [this](const QString& t) { calls << "trace " + t; };
        // The logout line shows this name upper-cased, as "[BOB]".
        h.LoginName = [] { return QString("bob"); };
    }
    void TearDown() override
    {
        QDir::setCurrent(savedCwd);
        // The window goes first; utility and dmod follow by reverse member order.
        form.reset();
        // Clears the message-box answerer that DaylightSavingWarningShowsOnceAfterTwoTicks
        // installs.
        TUtility::setMessageBoxAnswerer({});
    }
    // Each turn of a wait is one tenth-second tick; the link ends its
    // session and hang-up at the scripted ticks.
    platform::for_tests::ScopedWaitStep stepTime()
    {
        return platform::for_tests::ScopedWaitStep([this] {
            ++steps;
            if (steps == sessionEndsAtStep) {
                session = false;
                calls << "session ended";
            }
            if (steps == hangupEndsAtStep) {
                // Clearing StopRequested marks the hang-up as done; the first test sets it to 1,
                // and Exit's wait lasts until this tick.
                form->StopRequested = 0;
                calls << "hung up";
            }
            if (duringWait)
                duringWait();
            // Called on every tick so the window's countdowns advance with the scripted time.
            form->Timer1Timer();
        });
    }
};

} // namespace

TEST_F(MainFormFixture, ExitRunsItsStepsInOrderAndWaitsForTheLink)
{
    auto time = stepTime();
    form->FormShow(); // the default login succeeds
    calls.clear();
    form->Hooks.ConnectionType = [] { return 1; }; // modem
    session = true;
    form->StopRequested = 1;
    // The session ends at tick 3 and the hang-up at tick 6, so "stop" precedes both and the logout
    // line follows them.
    sessionEndsAtStep = 3;
    hangupEndsAtStep = 6;
    form->btnExitClick();

    // No working language file existed, so the translations are saved too.
    EXPECT_EQ(calls, (QStringList{"confirm", "log Translation Updated", "stop", "session ended", "hung up", "log [BOB] Logged Out",
                                  "saveModemTable", "closePort"}));
    EXPECT_EQ(steps, 6 + 10) << "then the one-second closing wait";
    // Panel 2 still shows the hang-up message after Exit finishes.
    EXPECT_EQ(form->StatusText(2), "Waiting for Modem to Hangup...");
    EXPECT_TRUE(form->ExitFinished());
    EXPECT_FALSE(form->isVisible());
    // Settings and window position were saved in the program folder.
    platform::IniFile reg(dir.file("QMX64.XXX"));
    // The language file setting is stored with a backslash path relative to the program folder.
    EXPECT_EQ(reg.readString("TMainForm", "edtINIFile.Text"), ".\\ENG.INI");
    EXPECT_TRUE(platform::IniFile(dir.file("QMX64.POS")).sectionExists("TMainForm"));
}

TEST_F(MainFormFixture, SessionStateComesFromTheLinkNotTheMenu)
{
    auto time = stepTime();
    form->FormShow();
    // Right 23 is withheld and the Communications menu disabled, but the session flag stays false;
    // Exit sends no stop because it asks the InSession hook, not the menu.
    form->Hooks.HasRight = [](int right) { return right != 23; };
    form->Con1->setEnabled(false); // no right to the Communications menu, no session
    calls.clear();
    form->btnExitClick();
    EXPECT_FALSE(calls.contains("stop"));
    EXPECT_TRUE(form->ExitFinished());
}

TEST_F(MainFormFixture, ExitIsNotEnteredTwiceWhileItWaits)
{
    auto time = stepTime();
    form->FormShow();
    calls.clear();
    session = true;
    sessionEndsAtStep = 4;
    // At tick 2, inside Exit's wait for the session to end at tick 4.
    duringWait = [this] {
        if (steps == 2) {
            form->btnExitClick(); // a second click
            form->close();        // and the window manager's close
        }
    };
    form->btnExitClick();
    QApplication::processEvents(); // the queued close request, after Exit ended
    // One confirm and one closePort show that neither the second click nor the close started Exit
    // again.
    EXPECT_EQ(calls.count("confirm"), 1);
    EXPECT_EQ(calls.count("closePort"), 1);
    EXPECT_TRUE(form->ExitFinished());
}

TEST_F(MainFormFixture, WindowManagerCloseRunsExit)
{
    auto time = stepTime();
    form->FormShow();
    calls.clear();
    form->show();
    form->close();
    EXPECT_TRUE(form->isVisible()) << "refused until Exit has run";
    QApplication::processEvents();
    EXPECT_EQ(calls.count("confirm"), 1);
    EXPECT_TRUE(form->ExitFinished());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MainFormFixture, ClosingTheWindowDuringTheLoginEndsTheProgram)
{
    auto time = stepTime();
    form->show();
    // The window manager's close arrives while the login dialog is open, before the login is
    // logged.
    form->Hooks.ExecuteLogin = [this] {
        form->close();                 // the window manager, while the login is open
        QApplication::processEvents(); // the login dialog's loop runs the queued Exit
        return true;
    };
    QApplication::processEvents(); // the first show
    EXPECT_TRUE(form->ExitFinished());
    // Exit ran from within the login, so the window never reached its logged-in setup.
    EXPECT_FALSE(calls.contains("log [BOB] Logged In"));
}

TEST_F(MainFormFixture, CancelAtTheSaveQuestionKeepsRunning)
{
    form->FormShow();
    form->Hooks.ConfirmSaveChanges = [this] { calls << "confirm"; return false; };
    calls.clear();
    form->btnExitClick();
    EXPECT_EQ(calls, QStringList{"confirm"});
    EXPECT_FALSE(form->ExitFinished());
    // A cancelled save question leaves no exit under way, so a later click starts afresh.
    EXPECT_FALSE(form->ExitRunning());
    // The settings file was not written with the language file setting.
    EXPECT_FALSE(dir.read("QMX64.XXX").contains("edtINIFile.Text=.\\ENG.INI"));
}

TEST_F(MainFormFixture, ExitDuringALanguageSwitchOnlyBeeps)
{
    form->Hooks.SwitchInProgress = [] { return true; };
    form->btnExitClick();
    // Not even the save question is asked, and nothing reaches the hooks.
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(form->ExitFinished());
}

TEST_F(MainFormFixture, CancelledLoginEndsTheProgram)
{
    auto time = stepTime();
    form->Hooks.ExecuteLogin = [] { return false; };
    // Even a save question that would be cancelled cannot keep it alive.
    form->Hooks.ConfirmSaveChanges = [this] { calls << "confirm"; return false; };
    // FormShow runs Exit itself once the login is cancelled.
    form->FormShow();
    // No operator: no logout line, no modem table (the pending translation is still saved).
    EXPECT_EQ(calls, (QStringList{"log Translation Updated", "closePort"}));
    EXPECT_TRUE(form->ExitFinished());
    // Ten ticks: only the one-second closing wait, as there is no session to wait for.
    EXPECT_EQ(steps, 10);
}

TEST_F(MainFormFixture, LoginSetsUpTheWindowWithoutLoggingTheLoginTwice)
{
    form->Hooks.HasRight = [](int right) { return right != 25; };
    form->Hooks.ConnectionType = [] { return 2; };
    form->FormShow();
    // The login dialog writes the login line; the window only shows the operator.
    EXPECT_FALSE(calls.contains("log [BOB] Logged In"));
    EXPECT_EQ(form->StatusText(4), "bob");
    // With right 25 withheld, the title is the bare program name.
    EXPECT_EQ(form->windowTitle(), "QMX64") << "no language code without right 25";
    EXPECT_EQ(form->btnStart->text(), "Start");
    EXPECT_EQ(form->ConfigName, "untitled");
    EXPECT_EQ(form->Page->currentWidget(), form->TabUsers);
    EXPECT_FALSE(form->Page->isTabVisible(form->Page->indexOf(form->TabAudio)));
}

TEST_F(MainFormFixture, TraceMarkerShowsTheTracingControls)
{
    auto time = stepTime();
    // An empty file named "trace" in the program folder is enough to turn tracing on.
    dir.write("trace", "");
    form->FormShow();
    EXPECT_TRUE(form->TracingOn());
    // The Debug sheet is a sub-tab of Miscellaneous.
    EXPECT_EQ(form->Page->indexOf(form->TabDebug), -1);
    auto* misc = form->TabMisc->findChild<QTabWidget*>(QStringLiteral("PageControl9"));
    ASSERT_NE(misc, nullptr);
    EXPECT_TRUE(misc->isTabVisible(misc->indexOf(form->TabDebug)));
    EXPECT_TRUE(form->ViewDialerLog->isVisible());
    EXPECT_TRUE(form->TranslationOverride->isChecked());
    form->btnExitClick();
    // The session-end trace line is the last call of Exit.
    EXPECT_EQ(calls.last(), "trace <----------- Session End   ----------->");
}

TEST_F(MainFormFixture, FirstRunWritesTheEnglishLanguageFiles)
{
    auto time = stepTime();
    form->Hooks.NoLanguageFiles = [] { return true; };
    auto* splash = new QWidget;
    auto* status = new QLabel(splash);
    status->setObjectName("lblLoadState");
    delete SplashScreen; // the window's own splash makes way for this one
    SplashScreen = splash;
    QString statusDuringWait;
    // The splash label is read at the third tick of the language wait.
    duringWait = [&] {
        if (steps == 3)
            statusDuringWait = status->text();
    };
    form->FormShow();
    EXPECT_GE(steps, 50) << "the five-second wait";
    // At tick 3 the label ends with five dots.
    EXPECT_EQ(statusDuringWait, "Creating New INI Files" + QString(".").repeated(3 + 2)) << "a dot per tick";
    EXPECT_TRUE(SplashScreen.isNull()) << "freed at the end of the first show";
    for (const char* name : {"ENG.INI", "ENG-H.INI", "ENG-P.INI"}) {
        platform::IniFile ini(dir.file(name));
        EXPECT_EQ(ini.readInteger("LANGUAGE", "LCID", 0), 2057) << name;
        EXPECT_EQ(ini.readString("LANGUAGE", "Short"), "ENG") << name;
        EXPECT_EQ(ini.readString("LANGUAGE", "Long"), "English") << name;
    }
    platform::IniFile text(dir.file("ENG.INI"));
    EXPECT_EQ(text.readInteger("TUtility.MsgList.Items", "Count", 0), app::MessageCount);
    EXPECT_EQ(text.readString("TMainForm", "TabZoneGroups.Caption"), "Zone Groups");
    EXPECT_EQ(text.readString("TMainForm", "Exit1.Caption"), "E&xit");
    // The new files leave a translation pending, which is why Exit logs "Translation Updated" in
    // the first test.
    EXPECT_TRUE(form->Hooks.TranslationPending());
}

TEST_F(MainFormFixture, SavedLanguageFilesArePointedAtBeforeTheWindowShows)
{
    platform::IniFile reg(dir.file("QMX64.XXX"));
    reg.writeString("TMainForm", "edtINIFile.Text", ".\\FRA.INI");
    reg.writeString("TMainForm", "edtHINTFile.Text", ".\\FRA-H.INI");
    platform::IniFile fra(dir.file("FRA.INI"));
    fra.writeString("TMainForm", "TabUsers.Caption", "Utilisateurs");
    delete SplashScreen; // there is one splash at a time: the fixture's window's goes
    // A second window built after the settings were written reads them in its constructor, with no
    // FormShow.
    TMainForm second;
    EXPECT_EQ(dmod->IniFile.fileName(), dir.file("FRA.INI"));
    EXPECT_EQ(dmod->IniFile1.fileName(), dir.file("FRA-H.INI"));
    // No setting was written for this file, so its name comes from the program name.
    EXPECT_EQ(dmod->IniFile2.fileName(), dir.file("QMX64-P.INI"));
    EXPECT_EQ(second.Page->tabText(0), "Utilisateurs");
}

TEST_F(MainFormFixture, DaylightSavingWarningShowsOnceAfterTwoTicks)
{
    QStringList boxes;
    TUtility::setMessageBoxAnswerer([&](TfrmMessageBox& b) {
        boxes << b.windowTitle() + ": " + b.Lines().join('|') + " " + b.VisibleButtons().join(',');
        return QString("btnOK");
    });
    // The warning is due after two tenth-second ticks.
    DlsWarningCountdown = 2;
    form->Timer1Timer();
    QApplication::processEvents();
    // One tick is not enough to show it.
    EXPECT_TRUE(boxes.isEmpty());
    for (int i = 0; i < 5; ++i) {
        form->Timer1Timer();
        QApplication::processEvents();
    }
    // Five further ticks still give only one box, so the countdown does not restart.
    EXPECT_EQ(boxes, QStringList{"Warning!!: DLS values on Panel do not match PC btnOK"});
}

TEST_F(MainFormFixture, FrameHasMenusStatusPanelsAndNotebook)
{
    QStringList menus;
    for (QAction* a : form->menuBar()->actions())
        if (a->isVisible())
            menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Configuration", "&Events", "&Passwords", "&Communications", "&Help"}));
    QStringList tabs;
    for (int i = 0; i < form->Page->count(); ++i)
        if (form->Page->isTabVisible(i))
            tabs << form->Page->tabText(i);
    // The Audio page's tab goes at the window's creation, before its first show.
    EXPECT_EQ(tabs, (QStringList{"Users", "Areas", "Zones", "Zone Groups", "Access Groups", "Outputs", "Keypads",
                                 "Scenarios", "Time Zones", "Times", "Telephone Numbers", "Dialler Configuration",
                                 "Miscellaneous", "Events"}));
    EXPECT_EQ(form->Page->tabText(form->Page->indexOf(form->TabAudio)), "Audio Messages");
    // Minimum widths of status panels 0 to 4, by index.
    const int widths[] = {120, 50, 500, 50, 40};
    for (int i = 0; i < 5; ++i)
        EXPECT_GE(form->StatusBar->panel(i)->width(), widths[i]) << i;

    form->SetStatusText(2, "Off-Line");
    form->SetStatusText(4, "bob");
    form->show();
    QApplication::processEvents();
    // The rendered window is saved as an image in the test output folder.
    EXPECT_TRUE(form->grab().save(testOutputDir() + "/mainform.png"));
}

// --- configuration report
TEST_F(MainFormFixture, ExitWaitsForARunningPrintoutBeforeClosingThePort)
{
    auto time = stepTime();
    form->FormShow();
    calls.clear();
    bool printing = true;
    form->Hooks.PrintJobRunning = [&] { return printing; };
    duringWait = [&] {
        // The printout ends at tick 4, inside Exit's wait.
        if (steps == 4 && printing) {
            printing = false;
            calls << "printout done";
        }
    };
    form->btnExitClick();
    ASSERT_GE(calls.indexOf("printout done"), 0);
    // The port is closed only after the printout has finished.
    EXPECT_LT(calls.indexOf("printout done"), calls.indexOf("closePort"));
    EXPECT_TRUE(form->ExitFinished());
}
// --- end configuration report
