// The main window's tenth-second timer runs exactly while one of its steps
// has work, and its steps still happen on time when it wakes by itself.
#include "app/SplashScreenPointer.h"
#include "app/TDMod.h"
#include "app/TfrmMessageBox.h"
#include "app/Utility.h"
#include "main/MainForm.h"
#include "platform/Paths.h"
#include "platform/WaitUntil.h"
#include "support/RealTimeWait.h"
#include "support/TempDir.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

struct MainFormTimers : ::testing::Test {
    TempDir dir;
    platform::Paths savedPaths = platform::paths();
    std::unique_ptr<TDMod> dmod;
    std::unique_ptr<TMainForm> form;
    int notices = 0;
    QStringList boxes;

    void SetUp() override
    {
        platform::setPaths(platform::Paths(dir.path(), dir.path()));
        dmod = std::make_unique<TDMod>();
        form = std::make_unique<TMainForm>();
        delete SplashScreen; // the start-up's, which the first show would free
        form->Timer->stop();
        new TUtility(form.get());
        form->Hooks.IsLoggedIn = [] { return true; };
        form->Hooks.ShowNotice = [this] { ++notices; };
        TUtility::setMessageBoxAnswerer([this](TfrmMessageBox& b) {
            boxes << b.windowTitle() + ": " + b.Lines().join('|');
            return QStringLiteral("btnOK");
        });
    }
    void TearDown() override
    {
        TUtility::setMessageBoxAnswerer({});
        form.reset();
        DlsWarningCountdown = 0;
        NoticePending = 0;
        platform::setPaths(savedPaths);
    }
    bool ticking()
    {
        form->Timer1->poll();
        return form->Timer1->isTicking();
    }
};

} // namespace

TEST_F(MainFormTimers, TheTenthSecondTimerRunsOnlyWhileAStepHasWork)
{
    struct Case {
        const char* what;
        std::function<void(MainFormTimers&)> give;
        int ticksOfWork; // ticks until the step has done its part
    };
    const Case cases[] = {
        {"Exit's closing wait", [](MainFormTimers& t) { t.form->ExitCountdown = 3; }, 3},
        {"the write's notice", [](MainFormTimers&) { NoticePending = 1; }, 1},
        {"the daylight-saving warning", [](MainFormTimers&) { DlsWarningCountdown = 2; }, 2},
        {"the first-run language wait", [](MainFormTimers&) { Utility->LanguageSetupCountdown = 4; }, 4},
    };
    ASSERT_TRUE(form->Timer1->isActive()) << "enabled from creation";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ticking()) << "at rest";
        c.give(*this);
        EXPECT_TRUE(ticking());
        for (int i = 1; i < c.ticksOfWork; ++i)
            form->Timer1Timer();
        EXPECT_TRUE(ticking()) << "one tick of work left";
        form->Timer1Timer();
        EXPECT_FALSE(ticking());
    }
    platform::dispatchPending();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(boxes.size(), 1);

    // The splash screen's dots are work while it is up and an operator is logged in.
    SplashScreen = new QWidget;
    EXPECT_TRUE(ticking());
    form->Hooks.IsLoggedIn = [] { return false; };
    EXPECT_FALSE(ticking()) << "nobody logged in: the step does nothing";
    form->Hooks.IsLoggedIn = [] { return true; };
    delete SplashScreen;
    EXPECT_FALSE(ticking());

    // Disabled, it does not run whatever work there is.
    form->Timer1->stop();
    form->ExitCountdown = 2;
    EXPECT_FALSE(ticking());
}

// The one-second timer steps the comms tick for a logged-in operator only:
// before the login (the start-up's login window) it does not wake the
// program; the login wakes it.
TEST_F(MainFormTimers, TheOneSecondTimerSleepsUntilAnOperatorIsLoggedIn)
{
    form->Hooks.IsLoggedIn = [] { return false; };
    form->Timer->start(); // enabled from creation
    form->Timer->poll();
    EXPECT_FALSE(form->Timer->isTicking()) << "nobody logged in";
    form->Hooks.IsLoggedIn = [] { return true; };
    form->Timer->poll();
    EXPECT_TRUE(form->Timer->isTicking());
    EXPECT_EQ(form->Timer->interval(), 1000);
}

TEST_F(MainFormTimers, TheDaylightSavingWarningStillComesTwoTenthsAfterTheLinkRaisedIt)
{
    // Raised the way the link raises it, with nothing else calling the timer.
    QElapsedTimer t;
    QTimer::singleShot(0, [&] {
        DlsWarningCountdown = 2;
        t.start();
    });
    QTimer guard; // ends the wait should the warning never come
    guard.start(50);
    platform::waitUntil([&] { return !boxes.isEmpty() || (t.isValid() && t.elapsed() > EventuallyMs); });
    ASSERT_EQ(boxes, QStringList{"Warning!!: DLS values on Panel do not match PC"});
    EXPECT_GE(t.elapsed(), 190);
    EXPECT_FALSE(ticking()) << "asleep again";
}
