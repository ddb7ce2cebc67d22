// The program's real windows on real time, with no input at all: Exit ends
// the program from whatever it is doing, the steps that wait only for time
// run on time, and the start-up leaves one clear message and no splash.
#include "app/SingleInstance.h"
#include "app/SplashScreenPointer.h"
#include "app/TfrmMessageBox.h"
#include "app/Utility.h"
#include "link/LinkSession.h"
#include "link/modem/HayesModem.h"
#include "main/MainForm.h"
#include "main/ProgramFixture.h"
#include "main/ProgramWindows.h"
#include "main/SessionLink.h"
#include "main/StatusPanels.h"
#include "operators/Rights.h"
#include "operators/TfrmLogin.h"
#include "platform/SerialLink.h"
#include "support/NextModal.h"
#include "support/RealTimeWait.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QLabel>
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
             ASSERT_TRUE(runUntil([&] { return t.sessionUp() && t.form().Session->state().ActiveCommand == 0; }));
             t.answerNoToQuestions(); // the save question at Exit
             t.form().btnUploadClick();
             ASSERT_TRUE(runUntil([&] { return t.form().ProgressBar->value() > 0; }));
             exit(t.form());
             runUntil([&] { return t.form().ExitFinished(); });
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
        EXPECT_LT(asked.elapsed(), EventuallyMs) << "the program did not end by itself";
        EXPECT_TRUE(program->boxTexts.filter("Modem Not Responding").isEmpty()) << "asked after the program ended";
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
    EXPECT_GE(t.elapsed(), 4500) << "the language wait was cut short";
    EXPECT_LT(t.elapsed(), EventuallyMs) << "the start-up's waits stalled";
    TMainForm& f = form();
    ASSERT_FALSE(f.ModemNotReady) << boxTexts.join('|').toStdString();

    // The pause before a dial, after the translator's box was answered: the
    // dial starts inside Start, so it is timed from there (at least here; its
    // length is checked on the virtual clock).
    f.edtPhone->setText("5551234");
    boxTexts.clear();
    QElapsedTimer sinceStart;
    qint64 dialledAfter = -1;
    QObject::connect(&f.Session->modem(), &panellink::HayesModem::working, &f, [&] {
        if (dialledAfter < 0)
            dialledAfter = sinceStart.elapsed();
    });
    expectModalWindow(); // the dial's progress
    QTimer::singleShot(0, &f, [&] {
        sinceStart.start();
        f.btnStartClick();
    });
    ASSERT_TRUE(happensByItself([&] { return sessionUp(); })) << f.StatusText(2).toStdString();
    EXPECT_GE(dialledAfter, 900) << "the line had no time to settle";
    EXPECT_EQ(boxTexts, QStringList{"Disable Translation first"});

    // The hang-up machine: Hangup ends the session and the modem hangs up.
    f.btnStopClick();
    EXPECT_TRUE(happensByItself([&] { return !f.StopRequested; })) << f.StatusText(2).toStdString();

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
    EXPECT_TRUE(happensByItself([&] { return sessionUp(); })) << "the identify request never went out";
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
        // The port's status panel shows its text whole, or its tip carries it.
        const QLabel* portPanel = program->form().StatusBar->panel(0);
        const bool fits = portPanel->fontMetrics().horizontalAdvance(portPanel->text()) <= portPanel->contentsRect().width();
        EXPECT_TRUE(fits || portPanel->toolTip() == portPanel->text()) << portPanel->text().toStdString();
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

// --- a second start while the first copy ends
namespace {

// The real program as a second process, in a scratch folder and home of its own.
struct SecondCopy {
    QTemporaryDir dir;
    QProcess process;
    explicit SecondCopy(const QString& socketFolder)
    {
        const QString program = dir.filePath("qmx64");
        QFile::copy(QStringLiteral(QMX64_PATH), program);
        QDir(dir.path()).mkpath("config");
        QDir(dir.path()).mkpath("run");
        QFile::setPermissions(dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", socketFolder);
        env.insert("HOME", dir.path());
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        env.insert("XDG_RUNTIME_DIR", dir.filePath("run"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir.path());
        process.setProgram(program);
    }
    ~SecondCopy()
    {
        process.kill();
        process.waitForFinished(5000);
    }
};

// The socket a running copy listens on, in the folder the copies share.
bool copyListens(const QString& folder)
{
    for (const QFileInfo& f : QDir(folder).entryInfoList({"qmx64-*"}, QDir::System | QDir::Files))
        if (f.exists())
            return true;
    return false;
}

const char* const ProgramTitle = "64 Zone Corvane";

} // namespace

TEST_F(ProgramEnd, ASecondStartDuringExitWaitsForTheFirstToEndAndThenStarts)
{
    // The copies find each other in a folder of this test's own.
    QTemporaryDir sockets;
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(sockets.path()));
    auto first = std::make_unique<SingleInstance>(ProgramTitle);
    ASSERT_TRUE(first->tryBecomePrimary());
    start();
    ServeLaterStarts(*first);

    // Exit is pressed; the second copy starts 0.3 s later, while it runs.
    SecondCopy second(sockets.path());
    QTimer::singleShot(300, [&] { second.process.start(); });
    QTest::mouseClick(form().btnExit, Qt::LeftButton);
    ASSERT_TRUE(form().ExitFinished());
    ASSERT_NE(second.process.error(), QProcess::FailedToStart);
    ASSERT_EQ(second.process.state(), QProcess::Running)
        << "the second start did not wait: " << second.process.readAllStandardError().toStdString();

    // The first copy's process ends; the second takes its place.
    program.reset();
    first.reset();
    ASSERT_TRUE(runUntil([&] { return copyListens(sockets.path()) || second.process.state() != QProcess::Running; }, 30000));
    ASSERT_EQ(second.process.state(), QProcess::Running) << second.process.readAllStandardError().toStdString();
    EXPECT_FALSE(second.process.readAllStandardError().contains("brought to the front"));
    SingleInstance third(ProgramTitle);
    EXPECT_FALSE(third.tryBecomePrimary());
    EXPECT_EQ(third.runningProcess(), second.process.processId()) << "the second copy runs and answers";
    EXPECT_NE(third.handOver(), SingleInstance::HandOver::Ending);
    qputenv("TMPDIR", savedTmp);
}
// --- end a second start while the first copy ends
