// The main window's modem session against the simulated modem with the
// simulated panel behind it, on a virtual clock.
#include "app/FormServices.h"
#include "support/ModalGuard.h"
#include "app/SplashScreenPointer.h"
#include "InstallerSession.h"
#include "app/TfrmMessageBox.h"
#include "app/Utility.h"
#include "config/files/ConfigState.h"
#include "config/model/SectionRegistry.h"
#include "image/PanelImage.h"
#include "link/CommSettings.h"
#include "link/modem/HayesModem.h"
#include "main/MainForm.h"
#include "main/SessionLink.h"
#include "main/StatusPanels.h"
#include "main/TfrmDialLog.h"
#include "main/TfrmModem.h"
#include "modem-sim/SimulatedModem.h"
#include "config/entries/MemoryEntryStore.h"
#include "operators/OperatorState.h"
#include "operators/Rights.h"
#include "panel-sim/SimulatedPanel.h"
#include "platform/MessageTexts.h"
#include "platform/Paths.h"
#include "platform/SerialLink.h"
#include "platform/TickClock.h"
#include "platform/WaitUntil.h"
#include "support/NextModal.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A port that behaves as the real one does: bytes that arrive while a handler
// of bytesArrived still runs (a wait that dispatches) are not announced
// again; they wait for the next read.
class RealisticPort : public platform::SerialLinkDouble {
public:
    void arrive(const QByteArray& bytes)
    {
        if (!isOpen())
            return; // nothing comes over a closed port
        if (announcing_) {
            held_ += bytes;
            return;
        }
        announcing_ = true;
        inject(bytes);
        announcing_ = false;
    }
    QByteArray readAll() override { return SerialLinkDouble::readAll() + std::exchange(held_, {}); }

private:
    bool announcing_ = false;
    QByteArray held_;
};

struct MainFormModem : ::testing::Test {
    TempDir tmp;
    platform::Paths savedPaths = platform::paths();
    platform::VirtualClock* clock = new platform::VirtualClock;
    RealisticPort* port = new RealisticPort;
    panelsim::SimulatedPanel panel{0x1C};
    panelsim::SimulatedModem line{panel};
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<platform::for_tests::ScopedWaitStep> waitStep;
    operators::LoginRecord installer;
    QStringList boxes;
    qint64 ms = 0, nextTenth = 100, nextSecond = 1000;
    bool answerYes = true;
    std::function<void()> duringWait; // each turn of a wait, before its tick

    void SetUp() override
    {
        platform::setPaths(platform::Paths(tmp.path(), tmp.path()));
        InitialiseAllSections(true);
        logInInstallerOnCom1(installer, 1);
        std::copy(panel.accessCode().begin(), panel.accessCode().end(), SiteCode.begin());
        TUtility::setMessageBoxAnswerer([this](TfrmMessageBox& box) {
            boxes << box.Lines().join(' ');
            if (!answerYes)
                for (const char* no : {"btnNo", "btnNo1"})
                    if (box.VisibleButtons().contains(no))
                        return QString::fromLatin1(no);
            for (const char* yes : {"btnYes", "btnYes1", "btnOK"})
                if (box.VisibleButtons().contains(yes))
                    return QString::fromLatin1(yes);
            return box.VisibleButtons().value(0);
        });

        form = std::make_unique<TMainForm>();
        new TUtility(form.get());
        form->Hooks.IsLoggedIn = [] { return true; };
        form->Session = new SessionLink(form.get(), port, clock);
        form->InstallSession();
        form->InstallModem();
        port->setSink([this](const QByteArray& b) { line.receive(b, clock->now()); });
        form->ConfigurePort();
        form->edtPhone->setText(QStringLiteral("5551234"));
        // Waits that dispatch step the virtual clock instead of sleeping.
        waitStep = std::make_unique<platform::for_tests::ScopedWaitStep>([this] {
            if (duringWait)
                duringWait();
            step(1);
        });
    }
    void TearDown() override
    {
        waitStep.reset();
        form.reset();
        operators::Operators().currentLogin = nullptr;
        panellink::CommSettings() = panellink::CommSettingsValues{};
        TUtility::setMessageBoxAnswerer(nullptr);
        ReleaseCurrentPanel();
        InitialiseAllSections(true);
        platform::setPaths(savedPaths);
    }

    panellink::LinkState& state() { return form->Session->state(); }

    // One link tick; the window's tenth-second and one-second timers as they fall due.
    void step(int ticks)
    {
        for (int i = 0; i < ticks; ++i) {
            clock->advance(1);
            const QByteArray due = line.takeDue(clock->now());
            if (!due.isEmpty())
                port->arrive(due);
            form->ComPortTriggerTimer();
            QCoreApplication::processEvents();
            ms += platform::TickMilliseconds;
            for (; ms >= nextTenth; nextTenth += 100)
                form->Timer1Timer();
            for (; ms >= nextSecond; nextSecond += 1000)
                if (form->Timer->isActive())
                    form->TimerTimer();
        }
    }
    bool stepUntil(const std::function<bool()>& done, int limit = 2000)
    {
        for (int i = 0; i < limit && !done(); ++i)
            step(1);
        return done();
    }
    bool inSession() { return state().InSession && !state().SessionEnded; }
    bool idle() { return inSession() && state().ActiveCommand == 0 && state().PendingCommand == 0; }
    QStringList dialLog() { return QString::fromLatin1(tmp.read("DIAL.LOG")).split('\n', Qt::SkipEmptyParts); }
    bool modemGot(const QByteArray& command)
    {
        return std::find(line.commands().begin(), line.commands().end(), command) != line.commands().end();
    }
};

} // namespace

TEST_F(MainFormModem, InitialisesDialsAndReadsThePanel)
{
    form->InitializeModem();
    EXPECT_EQ(form->ModemNotReady, 0);
    EXPECT_EQ(form->StatusText(2), QStringLiteral("Modem Initialised"));

    form->btnStartClick();
    ASSERT_TRUE(stepUntil([this] { return idle(); }));
    EXPECT_EQ(line.dialled(), std::vector<QString>{QStringLiteral("5551234")});
    EXPECT_TRUE(state().SiteCodeAccepted);
    EXPECT_TRUE(form->btnStop->isEnabled());

    form->btnUploadClick();
    ASSERT_TRUE(stepUntil([this] { return idle(); }, 6000));
    ASSERT_NE(CurrentPanel, nullptr);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(CurrentPanel->panelImage), CurrentPanel->imageSize), panel.image());
    const QStringList log = dialLog();
    EXPECT_EQ(log.mid(0, 4), (QStringList{"ATS10=200^M", "OK", "ATS10=200^M", "OK"}));
    EXPECT_TRUE(log.contains(QStringLiteral("(120) Seconds Remaining")));
    EXPECT_TRUE(log.contains(QStringLiteral("CONNECT")));
}

TEST_F(MainFormModem, RingsDuringTheInitialisationAreAnsweredByItsOwnWait)
{
    const QByteArray ring = "\r\nRING\r\n";
    struct Case {
        const char* rings;
        std::function<void()> arrange;
        int ringsLogged;
    };
    // One window initialises its modem again and again (as after a change
    // of the modem settings); the caller's rings come last, as they go on.
    const Case cases[] = {
        {"none", [] {}, 0},
        // Rings that came while the port was closed arrive in its first read.
        {"four held up in one read",
         [&] { QTimer::singleShot(0, form.get(), [&] { port->arrive(ring.repeated(4)); }); }, 4},
        // A caller rings every 3 s, the first just after the initialisation starts.
        {"a ring every 3 s",
         [&] {
             line.setRingInterval(55);
             line.callIn(clock->now() + 1);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rings);
        const std::size_t commandsBefore = line.commands().size();
        const qsizetype ringsBefore = dialLog().count(QStringLiteral("RING"));
        c.arrange();
        const platform::Ticks before = clock->now();
        form->InitializeModem();
        const platform::Ticks took = clock->now() - before;
        EXPECT_EQ(form->ModemNotReady, 0);
        EXPECT_EQ(line.commands().size() - commandsBefore, 2u) << "configured and initialised";
        EXPECT_LE(took, 5) << "ticks from the configuration to the initialisation's OK";
        EXPECT_EQ(dialLog().count(QStringLiteral("RING")) - ringsBefore, c.ringsLogged);
    }
}

// The pause's length, on the virtual clock; that it ends with no input is
// checked against the program on real time.
TEST_F(MainFormModem, TheLineSettlesForEighteenTicksBeforeTheDial)
{
    form->InitializeModem();
    const platform::Ticks startedAt = clock->now();
    platform::Ticks dialledAt = -1;
    QObject::connect(&form->Session->modem(), &panellink::HayesModem::working, form.get(), [&] {
        if (dialledAt < 0)
            dialledAt = clock->now();
    });
    form->btnStartClick();
    ASSERT_TRUE(stepUntil([this] { return idle(); }));
    EXPECT_EQ(dialledAt - startedAt, 18);
}

TEST_F(MainFormModem, CarrierLossMidTransferEndsTheSessionAndHangsUp)
{
    form->InitializeModem();
    form->btnStartClick();
    ASSERT_TRUE(stepUntil([this] { return idle(); }));
    form->btnUploadClick();
    step(40);
    line.dropCarrier(clock->now());
    ASSERT_TRUE(stepUntil([this] { return state().SessionEnded; }, 100));
    // Told at once, not only when the hang-up is done; the read is not completed.
    EXPECT_EQ(form->StatusText(2), QStringLiteral("The call was lost (NO CARRIER)"));
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes, QStringList{"The read from the panel (VQ >> PC) was not completed. The modem lost the call."});
    delete SplashScreen; // the start-up's, which the first show would free
    EXPECT_TRUE(form->Timer1HasWork()) << "the hang-up runs on the tenth-second timer";
    // The hang-up timeline: 2 s, the prefix, 5 s, the hang-up command, 2 s; then 4 s and "AT".
    ASSERT_TRUE(stepUntil([this] { return modemGot("ATH"); }, 400));
    ASSERT_TRUE(stepUntil([this] { return form->btnStart->isEnabled(); }, 600));
    EXPECT_FALSE(form->Timer1HasWork());
    const QStringList log = dialLog();
    EXPECT_TRUE(log.contains(QStringLiteral("NO CARRIER")));
    EXPECT_TRUE(log.contains(QStringLiteral("ATH^M")));
    EXPECT_EQ(form->StatusText(2), QString());
}

TEST_F(MainFormModem, ADialThatDoesNotConnectShowsHowItsLastTryEnded)
{
    using Outcome = panelsim::SimulatedModem::DialOutcome;
    const struct {
        Outcome outcome;
        const char* status;
        std::size_t dials;
    } cases[] = {
        {Outcome::Busy, "Connect Failed - BUSY (try 3 of 3)", 3},
        // No dial tone aborts at once by the dialling settings' default.
        {Outcome::NoDialTone, "Connect Failed - NO DIALTONE (try 1 of 3)", 1},
        {Outcome::NoAnswer, "Connect Failed - no answer (try 3 of 3)", 3},
    };
    // A short dial time-out, so that a dial nobody answers gives up soon.
    TfrmModem settings(nullptr, std::make_unique<MemoryEntryStore>());
    settings.edtDialTimeout->setText(QStringLiteral("5"));
    frmModem = &settings;
    form->InitializeModem();
    for (const auto& c : cases) {
        const std::size_t before = line.dialled().size();
        line.setDialOutcome(c.outcome);
        form->btnStartClick();
        EXPECT_EQ(form->StatusText(2), QString::fromLatin1(c.status));
        EXPECT_EQ(line.dialled().size() - before, c.dials);
        EXPECT_TRUE(form->btnStart->isEnabled());
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    }
    frmModem = nullptr;
}

TEST_F(MainFormModem, LeavingTheModemForADirectLinkClearsWhatTheModemLastSaid)
{
    line.setDead(true);
    form->InitializeModem();
    ASSERT_EQ(form->StatusText(2), QStringLiteral("Modem Initialise Error"));
    form->Rights.RunPortSelection = [] {
        panellink::CommSettings().port.ConnectionType = 2;
        return true;
    };
    form->Source1Click();
    EXPECT_EQ(form->StatusText(2), QString());
    EXPECT_EQ(form->ModemNotReady, 0);
}

// New modem settings on a direct link: no modem to initialise, so nothing is
// sent to the panel, the command ends, and the call buttons stay off.
TEST_F(MainFormModem, ModemSettingsOnADirectLinkSendNothingAndOpenNoCallButtons)
{
    panellink::CommSettings().port.ConnectionType = 2;
    form->ConfigurePort();
    TfrmModem settings(nullptr, std::make_unique<MemoryEntryStore>());
    frmModem = &settings;
    int turns = 0;
    duringWait = [&] {
        if (++turns > 3000) {
            ADD_FAILURE() << "the command waits on";
            platform::endAllWaits();
        }
    };
    QTimer ok; // OK, once the dialog is open (the command dispatches before it opens it)
    QObject::connect(&ok, &QTimer::timeout, &settings, [&] {
        if (settings.isVisible())
            settings.done(app::ResultOk);
    });
    ok.start(0);
    expectModalWindow();
    form->Modem1Click();
    ok.stop();
    platform::resumeWaits();
    frmModem = nullptr;
    EXPECT_TRUE(line.commands().empty());
    EXPECT_TRUE(form->btnStart->isEnabled());
    EXPECT_FALSE(form->btnCallback->isEnabled());
    EXPECT_FALSE(form->btnWaitForCall->isEnabled());
    EXPECT_EQ(form->ModemNotReady, 0);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
}

// Told when a run of failures starts and by every operation that meets it,
// in the one box of that operation; not again by each line of the run.
TEST_F(MainFormModem, ADialLogThatCannotBeWrittenIsToldOnceARunAndByEachOperationThatMeetsIt)
{
    TfrmModem settings(nullptr, std::make_unique<MemoryEntryStore>());
    frmModem = &settings;
    QDir folder(tmp.path());
    const QString told = "Cannot write \"" + QDir::toNativeSeparators(tmp.file("DIAL.LOG")) + "\": " +
                         platform::messageText(platform::own_text::IsAFolder);
    const auto initialise = [this] { form->InitializeModem(); };
    const auto modemOk = [this, &settings] {
        onNextModal([&settings](QWidget*) { settings.DoneBtn->click(); });
        form->Modem1Click();
    };
    // While tracing, a modem that does not answer has its dial log shown,
    // closed and emptied at the end of the command.
    const auto tracedFailure = [this](const std::function<void()>& command) {
        tmp.write("trace", "");
        form->CheckTraceMarker();
        line.setDead(true);
        expectModalWindow();
        QTimer viewerClosed;
        QObject::connect(&viewerClosed, &QTimer::timeout, [&viewerClosed] {
            if (auto* viewer = qobject_cast<TfrmDialLog*>(QApplication::activeModalWidget())) {
                viewerClosed.stop();
                viewer->btnClose->click();
            }
        });
        viewerClosed.start(0);
        command();
        EXPECT_FALSE(viewerClosed.isActive()) << "the dial log was shown";
        line.setDead(false);
        QFile::remove(tmp.file("trace"));
        form->CheckTraceMarker();
    };
    const auto sourceChosen = [this] {
        form->Rights.RunPortSelection = [] { return true; };
        form->Source1Click();
    };
    struct Step {
        const char* what;
        bool writable;
        std::function<void()> run;
        int told;            // boxes naming the dial log once
        bool answers = true; // the modem answers
    };
    const Step steps[] = {
        {"a run of failures starts", false, initialise, 1},
        {"the run goes on", false, initialise, 0},
        {"the modem settings' OK meets it", false, modemOk, 1},
        {"and again", false, modemOk, 1},
        {"lines taken again end the run", true, initialise, 0},
        {"a new run starts", false, initialise, 1},
        {"the port's choice empties the log shown", false, [&] { tracedFailure(sourceChosen); }, 1, false},
        {"the modem settings' OK empties it", false, [&] { tracedFailure(modemOk); }, 1, false},
    };
    for (const Step& step : steps) {
        // No file can be opened where a folder has its name, not even by root.
        if (step.writable) {
            folder.rmdir("DIAL.LOG");
        } else if (!QFileInfo(tmp.file("DIAL.LOG")).isDir()) {
            QFile::remove(tmp.file("DIAL.LOG"));
            ASSERT_TRUE(folder.mkdir("DIAL.LOG"));
        }
        boxes.clear();
        step.run();
        QCoreApplication::processEvents();
        const QStringList naming = boxes.filter(QDir::toNativeSeparators(tmp.file("DIAL.LOG")));
        ASSERT_EQ(naming.size(), step.told) << step.what << ": " << boxes.join("\n--\n").toStdString();
        if (step.told) {
            EXPECT_EQ(naming[0].count(told), 1) << step.what << ": " << naming[0].toStdString();
        }
        EXPECT_EQ(form->ModemNotReady, step.answers ? 0 : 1) << step.what;
    }
    frmModem = nullptr;
}

TEST_F(MainFormModem, WaitForCallAcceptsACallerOnlyWithItsCodeOrTheOperatorsWord)
{
    form->InitializeModem();
    form->btnWaitForCall->setChecked(true);
    form->btnWaitForCallClick();
    EXPECT_EQ(form->StatusText(2), QStringLiteral("Waiting for Call"));
    line.callIn(clock->now());
    ASSERT_TRUE(stepUntil([this] { return idle(); }, 1000));
    EXPECT_TRUE(state().SiteCodeAccepted);
    EXPECT_EQ(line.answers(), 1);
}

TEST_F(MainFormModem, ACallerWithoutAnAccessCodeIsOpenedOnlyOnTheOperatorsWord)
{
    std::array<std::uint8_t, 8> none;
    none.fill(0xFF);
    panel.setAccessCode(none);
    for (const bool yes : {false, true}) {
        answerYes = yes;
        form->InitializeModem();
        form->btnWaitForCall->setChecked(true);
        form->btnWaitForCallClick();
        boxes.clear();
        line.callIn(clock->now());
        ASSERT_TRUE(stepUntil([this] { return idle() && !boxes.isEmpty(); }, 1000));
        EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("The panel that called reports no access code.")));
        EXPECT_EQ(state().SiteCodeAccepted, yes);
        EXPECT_EQ(form->btnUpload->isEnabled(), yes);
        line.dropCarrier(clock->now());
        ASSERT_TRUE(stepUntil([this] { return form->btnWaitForCall->isEnabled() && !form->btnWaitForCall->isChecked() &&
                                              Utility->ModemTicks.CommsState == 0 && Utility->ModemTicks.ModemState == 0; },
                              1000));
    }
}

TEST_F(MainFormModem, ACallbackHangsUpCountsDownAndAnswersThePanelsCall)
{
    // The panel calls back once the tool has hung up and is waiting (about 20 s).
    line.setCallbackDelay(18 * 15);
    form->InitializeModem();
    form->btnCallbackClick();
    ASSERT_TRUE(stepUntil([this] { return state().CallbackArmed; }, 600));
    ASSERT_TRUE(stepUntil([this] { return idle(); }, 1500));
    const std::vector<char> letters = panel.requestLetters();
    ASSERT_GE(letters.size(), 2u);
    EXPECT_EQ(letters[0], 'C');
    EXPECT_EQ(letters[1], 'V'); // the panel's own call identifies it
    EXPECT_EQ(line.answers(), 1);
    EXPECT_TRUE(modemGot("AT")); // after the hang-up, before the countdown
    const QStringList log = dialLog();
    EXPECT_TRUE(log.contains(QStringLiteral("ATD^M"))); // the answer command as the wait begins
    EXPECT_FALSE(state().CallbackRequested);
}

TEST_F(MainFormModem, FaxDefeatLetsTheFirstCallRingOutThenRedials)
{
    line.setFaxDefeat(true);
    form->FaxDefeat->setChecked(true);
    form->InitializeModem();
    form->btnStartClick();
    EXPECT_EQ(form->StatusText(2).left(15), QStringLiteral("Defeating Fax.."));
    ASSERT_TRUE(stepUntil([this] { return idle(); }, 1500));
    EXPECT_EQ(line.dialled().size(), 2u);
}

TEST_F(MainFormModem, AModemThatDoesNotAnswerKeepsStartFromDialling)
{
    line.setDead(true);
    form->InitializeModem();
    EXPECT_EQ(form->ModemNotReady, 1);
    // It says what to check: the port the settings name, the cable, the power.
    ASSERT_EQ(boxes.filter(QStringLiteral("Modem Not Responding")).size(), 1) << boxes.join('|').toStdString();
    const QString told = boxes.filter(QStringLiteral("Modem Not Responding")).first();
    for (const char* what : {"COM1 (/dev/ttyS0)", "Communications > Source", "cable", "switched on"})
        EXPECT_TRUE(told.contains(QLatin1String(what))) << what << ": " << told.toStdString();
    EXPECT_FALSE(form->btnStart->isEnabled());
    boxes.clear();
    form->btnStartClick();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Initialise the Modem")});
    EXPECT_TRUE(line.dialled().empty());
}

TEST_F(MainFormModem, APortThatDidNotOpenFailsTheModemAtOnce)
{
    port->close();
    const auto before = clock->now();
    form->InitializeModem();
    EXPECT_EQ(clock->now(), before); // no command time-out waited out
    EXPECT_EQ(form->ModemNotReady, 1);
    EXPECT_EQ(form->StatusText(2), QStringLiteral("Modem Initialise Error"));
    EXPECT_TRUE(boxes.filter(QStringLiteral("Modem Not Responding")).isEmpty()) << "the port's own box said what to do";
    EXPECT_TRUE(line.commands().empty());
}

// The start-up after the login initialises the modem of a first run (a modem
// on COM1) and waits for its answers. A source chosen during that wait, or a
// port lost in it, gives the link's buttons the state of the link as it now
// is, sends no modem command to a link without a modem, and the start-up
// goes on to its end.
struct SourceDuringStartUp {
    const char* name;
    std::size_t afterCommands; // what the modem got when it happens
    int chosen;                // the connection type chosen; -1: the port is lost instead
    bool startStop, callButtons;
    std::size_t commandsAtEnd;
};

struct StartUpModemWait : MainFormModem, ::testing::WithParamInterface<SourceDuringStartUp> {};

TEST_P(StartUpModemWait, TheLinkButtonsAreThoseOfTheLinkAsItNowIs)
{
    const SourceDuringStartUp& c = GetParam();
    form->Rights.RunPortSelection = [&c] {
        panellink::CommSettings().port.ConnectionType = c.chosen;
        return true;
    };
    bool happened = false;
    int turns = 0;
    duringWait = [&] {
        if (++turns > 3000) {
            ADD_FAILURE() << "the start-up waits on";
            platform::endAllWaits();
        }
        if (happened || line.commands().size() != c.afterCommands)
            return;
        happened = true;
        if (c.chosen < 0)
            port->vanish(QStringLiteral("the device closed the line"));
        else
            form->Source1Click();
    };
    form->FormShow();
    platform::resumeWaits();
    ASSERT_TRUE(happened);
    EXPECT_EQ(form->btnStart->isEnabled(), c.startStop);
    EXPECT_EQ(form->btnStop->isEnabled(), c.startStop);
    EXPECT_EQ(form->btnWaitForCall->isEnabled(), c.callButtons);
    EXPECT_EQ(form->btnCallback->isEnabled(), c.callButtons);
    EXPECT_EQ(line.commands().size(), c.commandsAtEnd);
    EXPECT_EQ(form->ModemNotReady, c.chosen < 0 ? 1 : 0);
    EXPECT_TRUE(boxes.filter(QStringLiteral("Modem Not Responding")).isEmpty()) << boxes.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Sources, StartUpModemWait,
    ::testing::Values(SourceDuringStartUp{"DirectDuringTheConfiguration", 1, 2, true, false, 1},
                      SourceDuringStartUp{"DirectDuringTheInitialisation", 2, 2, true, false, 2},
                      SourceDuringStartUp{"NoneDuringTheInitialisation", 2, 0, false, false, 2},
                      SourceDuringStartUp{"TheModemAgainDuringTheConfiguration", 1, 1, true, true, 3},
                      SourceDuringStartUp{"PortLostDuringTheInitialisation", 2, -1, false, false, 2}),
    [](const ::testing::TestParamInfo<SourceDuringStartUp>& i) { return std::string(i.param.name); });

TEST(MainFormModemHost, GoesWithItsWindowAndTheTicksAfterItReachNothing)
{
    TUtility utility;
    for (int window = 0; window < 2; ++window) {
        TMainForm form;
        form.InstallSession();
        form.InstallModem();
        ASSERT_NE(form.ModemHost, nullptr);
        EXPECT_EQ(utility.ModemHost, form.ModemHost.get());
    }
    EXPECT_EQ(utility.ModemHost, nullptr);
    EXPECT_TRUE(utility.CommsTick());
    utility.ModemInitTick();
}
