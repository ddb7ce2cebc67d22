// The program's real windows on real time, with no input at all: Exit ends
// the program from whatever it is doing, the steps that wait only for time
// run on time, and the start-up leaves one clear message and no splash.
#include "app/SplashScreenPointer.h"
#include "app/TfrmMessageBox.h"
#include "app/Utility.h"
#include "link/LinkSession.h"
#include "link/modem/HayesModem.h"
#include "main/MainForm.h"
#include "main/ProgramFixture.h"
#include "main/SessionLink.h"
#include "operators/Rights.h"
#include "operators/TfrmLogin.h"
#include "platform/SerialLink.h"
#include "support/NextModal.h"
#include "support/RealTimeWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// A serial device that opens but never answers: a pseudo-terminal whose far
// end is held open and never read.
struct SilentDevice {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    SilentDevice()
    {
        grantpt(master);
        unlockpt(master);
    }
    ~SilentDevice() { ::close(master); }
    QString path() const { return QString::fromLocal8Bit(ptsname(master)); }
};

QString modemOnCom1(const QString& device)
{
    return QStringLiteral("[Ports]\r\nCOM1=%1\r\n[Software\\Security\\Port]\r\nPortDev=1\r\nPortID=1\r\nComPort=COM1\r\n")
        .arg(device);
}

struct ProgramEnd : ProgramFixture {
    // No cursor blinks to wake a wait that should wake itself.
    int flash = QApplication::cursorFlashTime();
    ProgramEnd() { QApplication::setCursorFlashTime(0); }
    ~ProgramEnd() override { QApplication::setCursorFlashTime(flash); }

    void translator() { program->login.rights[operators::AllowTranslationMenu] = 1; }
    void answerNoToQuestions()
    {
        TUtility::setMessageBoxAnswerer([this](TfrmMessageBox& box) {
            program->boxTexts << box.Lines().join('\n');
            const QStringList shown = box.VisibleButtons();
            return shown.contains("btnNo") ? QStringLiteral("btnNo") : shown.value(0);
        });
    }
    static bool inLanguageWait() { return Utility && Utility->LanguageSetupCountdown > 0; }
    // Runs act once the start-up after the login is in the state, nested in
    // its wait; watched, since how long the start-up takes to get there varies.
    bool startWhenInState(std::function<bool()> inState, std::function<void(TMainForm&)> act)
    {
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (MainForm && program->loggedIn() && inState()) {
                watch.stop();
                act(*MainForm);
            }
        });
        watch.start(50);
        return program->start();
    }
    bool sessionUp() const
    {
        const panellink::LinkState& s = form().Session->state();
        return s.InSession && !s.SessionEnded;
    }
};

} // namespace

TEST_F(ProgramEnd, ExitEndsTheProgramWhateverItIsDoing)
{
    struct Case {
        const char* state;
        // Starts the program and brings it into the state; exit is how the
        // operator asks to end it. Returns once the handlers have unwound.
        std::function<void(ProgramEnd&, const std::function<void(TMainForm&)>& exit)> run;
        std::function<void(TMainForm&)> exit;
    };
    const auto button = [](TMainForm& f) { f.btnExitClick(); };
    const auto menu = [](TMainForm& f) { f.Exit1Click(); };
    const auto closeBox = [](TMainForm& f) { f.close(); };
    // Exit asked for once the start-up after the login waits in the state, nested in it.
    const auto duringStartUp = [](ProgramEnd& t, const QString& registry, std::function<bool()> inState,
                                  const std::function<void(TMainForm&)>& exit) {
        if (!registry.isEmpty()) {
            ASSERT_TRUE(t.program->writeRegistry(registry));
        }
        t.startWhenInState(std::move(inState), exit);
    };
    const auto languageWait = inLanguageWait;
    const auto modemInit = [] { return MainForm->Session->modem().commandPending(); };
    SilentDevice silent;
    const Case cases[] = {
        {"the first-run language wait", [&](ProgramEnd& t, auto exit) { duringStartUp(t, QString(), languageWait, exit); }, button},
        {"the modem's initialisation, its message to come",
         [&](ProgramEnd& t, auto exit) { duringStartUp(t, modemOnCom1(silent.path()), modemInit, exit); }, menu},
        {"a read of the panel",
         [](ProgramEnd& t, auto exit) {
             auto panel = std::make_shared<PanelSimProcess>();
             ASSERT_TRUE(panel->start());
             t.start(ScratchProgram::directLinkOnCom1(panel->device()));
             t.form().btnStartClick();
             ASSERT_TRUE(runUntil([&] { return t.sessionUp() && t.form().Session->state().ActiveCommand == 0; }, 5000));
             t.answerNoToQuestions(); // the save question at Exit
             t.form().btnUploadClick();
             ASSERT_TRUE(runUntil([&] { return t.form().ProgressBar->value() > 0; }, 5000));
             exit(t.form());
             runUntil([&] { return t.form().ExitFinished(); }, 5000);
         },
         closeBox},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        program.reset(); // the last one's settings go before the next one's come
        program = std::make_unique<ScratchProgram>();
        QElapsedTimer asked;
        c.run(*this, [&](TMainForm& f) {
            asked.start();
            c.exit(f);
        });
        ASSERT_TRUE(asked.isValid()) << "the state was never reached";
        EXPECT_TRUE(form().ExitFinished());
        EXPECT_FALSE(form().isVisible());
        EXPECT_LT(asked.elapsed(), 4000) << "the program did not end within a few seconds";
        EXPECT_FALSE(program->boxTexts.contains("Modem Not Responding")) << "asked after the program ended";
    }
}

TEST_F(ProgramEnd, StepsThatWaitForTimeRunOnTimeWithNoInput)
{
    // The start-up itself: the first-run language wait (five seconds) and,
    // on the modem link, the modem's initialisation end with no input.
    auto panel = std::make_unique<PanelSimProcess>();
    ASSERT_TRUE(panel->start({"--version", "1C", "--modem"}));
    translator();
    QElapsedTimer t;
    t.start();
    start(modemOnCom1(panel->device()));
    EXPECT_LT(t.elapsed(), 8000) << "the start-up's waits stalled";
    TMainForm& f = form();
    ASSERT_FALSE(f.ModemNotReady) << boxTexts.join('|').toStdString();

    // The pause before a dial, after the translator's box was answered: the
    // dial starts inside Start, so it is timed from there.
    f.edtPhone->setText("5551234");
    boxTexts.clear();
    QElapsedTimer sinceStart;
    qint64 dialledAfter = -1;
    QObject::connect(&f.Session->modem(), &panellink::HayesModem::working, &f, [&] {
        if (dialledAfter < 0)
            dialledAfter = sinceStart.elapsed();
    });
    QTimer::singleShot(0, &f, [&] {
        sinceStart.start();
        f.btnStartClick();
    });
    ASSERT_TRUE(happensByItself([&] { return sessionUp(); }, 20000)) << f.StatusText(2).toStdString();
    EXPECT_GE(dialledAfter, 900) << "the line had no time to settle";
    EXPECT_LT(dialledAfter, 2000) << "the pause before the dial slept until another event";
    EXPECT_EQ(boxTexts, QStringList{"Disable Translation first"});

    // The hang-up machine: Hangup ends the session and the modem hangs up.
    f.btnStopClick();
    EXPECT_TRUE(happensByItself([&] { return !f.StopRequested; }, 15000)) << f.StatusText(2).toStdString();

    // Exit's closing wait runs with nothing else, in the table of exit states.
}

TEST_F(ProgramEnd, StartDuringTheFirstRunWaitIsHeldUntilThePortIsOpenThenIdentifiesOnTime)
{
    auto panel = std::make_unique<PanelSimProcess>();
    ASSERT_TRUE(panel->start());
    translator();
    bool enabledDuringWait = true;
    // A click on Start while the language files are made, before the port opens.
    ASSERT_TRUE(program->writeRegistry(ScratchProgram::directLinkOnCom1(panel->device())));
    ASSERT_TRUE(startWhenInState(inLanguageWait, [&](TMainForm& f) {
        enabledDuringWait = f.btnStart->isEnabled();
        f.btnStart->click();
    }));
    TMainForm& f = form();
    EXPECT_FALSE(enabledDuringWait);
    ASSERT_TRUE(f.btnStart->isEnabled()) << "Start is given back once the port is open";
    boxTexts.clear();
    QTimer::singleShot(0, &f, [&f] { f.btnStart->click(); });
    EXPECT_TRUE(happensByItself([&] { return sessionUp(); }, 3000)) << "the identify request never went out";
    EXPECT_EQ(boxTexts, QStringList{"Disable Translation first"});
}

TEST_F(ProgramEnd, TheStartUpShowsOneMessageAndNoSplashBehindTheLogin)
{
    struct Case {
        const char* what;
        QString registry;
        QStringList boxes;
    };
    const Case cases[] = {
        {"no link", QString(), {}},
        {"a modem on a port that cannot be opened", modemOnCom1("/nonexistent/ttyS0"), {"COM1 (/nonexistent/ttyS0) cannot be opened"}},
        {"a direct link on a port that cannot be opened", ScratchProgram::directLinkOnCom1("/nonexistent/ttyS0"),
         {"COM1 (/nonexistent/ttyS0) cannot be opened"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program.reset(); // the last one's settings go before the next one's come
        program = std::make_unique<ScratchProgram>();
        bool splashShown = true;
        program->atLogin = [&] { splashShown = SplashScreen && SplashScreen->isVisible(); };
        if (!c.registry.isEmpty()) {
            ASSERT_TRUE(program->writeRegistry(c.registry));
        }
        program->start();
        EXPECT_FALSE(splashShown) << "the splash stays behind the login";
        QStringList aboutTheLink;
        for (const QString& text : program->boxTexts)
            if (text.contains("COM1") || text.contains("Modem"))
                aboutTheLink << text;
        EXPECT_EQ(aboutTheLink.size(), c.boxes.size()) << program->boxTexts.join(" | ").toStdString();
        for (int i = 0; i < std::min(aboutTheLink.size(), c.boxes.size()); ++i) {
            EXPECT_TRUE(aboutTheLink[i].startsWith(c.boxes[i])) << aboutTheLink[i].toStdString();
            EXPECT_TRUE(aboutTheLink[i].contains("Choose another port")) << "it says what to do" << aboutTheLink[i].toStdString();
        }
    }
}

TEST_F(ProgramEnd, TheLoginOpensInTheMiddleOfTheScreen)
{
    start();
    QRect frame;
    onNextModal([&](QWidget* w) {
        frame = w->frameGeometry();
        frmLogin->btnCancelClick();
    });
    frmLogin->exec();
    const QRect screen = frmLogin->screen()->availableGeometry();
    EXPECT_LE((frame.center() - screen.center()).manhattanLength(), 2) << frame.x() << "," << frame.y();
}
