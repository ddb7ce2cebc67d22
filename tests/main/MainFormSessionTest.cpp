// The main window's session commands against the in-process simulated panel,
// on a virtual clock.
#include "app/TfrmMessageBox.h"
#include "main/PanelWindowFixture.h"
#include "main/StatusPanels.h"
#include "main/CommLights.h"
#include "config/files/ContainerFile.h"
#include "config/files/FileCommandsHost.h"
#include "events/ui/EventsTab.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProgressBar>
#include <QTimer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the main window against the simulated panel. boxes collects the title of each message box
// shown; answer is the reply given to any box that asks a question.
struct MainFormSession : PanelWindowFixture {
    QStringList boxes;
    QString answer = QStringLiteral("btnYes1");

    void SetUp() override
    {
        PrepareSession();
        // Starts with no configuration loaded.
        ConfigPresent = false;
        TUtility::setMessageBoxAnswerer([this](TfrmMessageBox& box) {
            boxes << box.windowTitle();
            // A box that only tells is taken in, whatever the next question's answer is.
            return box.VisibleButtons() == QStringList{"btnOK"} ? QStringLiteral("btnOK") : answer;
        });
        OpenWindow();
    }
};

} // namespace

TEST_F(MainFormSession, StartReadsThePanelAndStopEndsTheSession)
{
    EXPECT_TRUE(port->isOpen());
    EXPECT_EQ(port->settings().baud, 9600);
    // Connecting accepts the site code, enables Upload and disables Start.
    ASSERT_TRUE(connect());
    EXPECT_TRUE(state().SiteCodeAccepted);
    EXPECT_TRUE(form->btnUpload->isEnabled());
    EXPECT_FALSE(form->btnStart->isEnabled());

    form->btnUploadClick();
    // While the read runs, the editor page and Default are locked.
    EXPECT_FALSE(form->Page->isEnabled());
    EXPECT_FALSE(form->btnDefault->isEnabled());
    ASSERT_TRUE(stepUntil([this] { return idle(); }));
    ASSERT_NE(CurrentPanel, nullptr);
    // After the read, the held image is byte for byte the simulator's.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(CurrentPanel->panelImage), CurrentPanel->imageSize), panel.image());
    EXPECT_TRUE(ConfigPresent);
    // Matches the default simulated panel's version, as the 1A fixture below sets its own.
    EXPECT_EQ(ConfigDataVersion, 0x1C);
    EXPECT_EQ(form->ProgressBar->value(), 100);
    EXPECT_TRUE(form->Page->isEnabled());
    EXPECT_TRUE(form->btnDefault->isEnabled());
    EXPECT_TRUE(form->btnDownload->isEnabled());

    form->btnStopClick();
    // Stop sends the quit request 'q' last and returns the window to Disconnected with Start
    // enabled.
    ASSERT_TRUE(stepUntil([this] { return state().SessionEnded; }, 400));
    EXPECT_EQ(panel.requestLetters().back(), 'q');
    EXPECT_TRUE(form->btnStart->isEnabled());
    EXPECT_EQ(form->StatusText(2), QStringLiteral("Disconnected"));
}

TEST_F(MainFormSession, TheWindowKeepsItsWidthWhenASessionConnects)
{
    form->show();
    // As narrow as it may be: any text or label that needs room pushes it wider.
    form->resize(form->minimumSizeHint().width(), form->height());
    QApplication::processEvents();
    const int before = form->width();
    ASSERT_TRUE(connect());
    QApplication::processEvents();
    EXPECT_TRUE(form->lblClock->isVisible());
    EXPECT_TRUE(form->lblPanelVersion->isVisible());
    EXPECT_EQ(form->width(), before);
    form->btnStopClick();
    ASSERT_TRUE(stepUntil([this] { return state().SessionEnded; }, 400));
    QApplication::processEvents();
    EXPECT_EQ(form->width(), before);
}

TEST_F(MainFormSession, OpeningThePortListsTheTriggersAndLightsTheLamps)
{
    // Opening the port made three triggers, numbered from 1.
    EXPECT_EQ(form->TimerMemo->toPlainText(), "XmtTimer  : 1\nSafeTimer : 2\nBusyTimer : 3");
    EXPECT_TRUE(form->CommLights->monitoring());
    port->write("x");
    form->CommLights->frame(); // the one it waits for
    EXPECT_TRUE(form->CommLights->isLit(form->CommLights->TxLight));
    // Reopening makes three new triggers: the numbering continues at 4 rather than reusing 1 to 3.
    form->ConfigurePort(); // every opening makes the triggers again
    EXPECT_EQ(form->TimerMemo->toPlainText(), "XmtTimer  : 4\nSafeTimer : 5\nBusyTimer : 6");
    form->ClosePort();
    // Closing the port stops the lamps monitoring.
    EXPECT_FALSE(form->CommLights->monitoring());
}

// The program wakes for the request after a reply four tick periods after
// the reply's last byte was read, wherever in its tick that was: not at the
// whole tick that would make the gap five periods.
TEST_F(MainFormSession, TheLinkWakesFourTickPeriodsAfterAReply)
{
    ASSERT_TRUE(connect());
    panel.setSilent(true);
    const std::size_t before = panel.requests().size();
    ASSERT_TRUE(stepUntil([&] { return panel.requests().size() > before; }, 100));
    // Moves the clock a third of a tick, so the reply lands part-way into a tick.
    clock->advancePrecise(platform::NanoticksPerTick / 3);
    port->inject(panelsim::SimulatedPanel::buildReply('N', 0, 0, {}));
    ASSERT_TRUE(form->Session->tickTimer()->isActive());
    EXPECT_EQ(form->Session->tickTimer()->interval(), 4 * platform::TickMilliseconds);
}

// A request and its reply, read in many pieces, paint each lamp once to
// light it and once to put it out, the two lamps together; a lamp whose
// frame comes late still shows lit once. Nothing shows before the port opens
// or after it closes.
TEST(CommLights, ARequestAndItsReplyPaintEachLampOnceLitAndOnceOut)
{
    // now is the clock the lamps read, so the test controls when a frame is due.
    std::int64_t now = 0;
    TCommLights lights(nullptr, [&] { return now; });
    lights.show();
    QApplication::processEvents();
    // A flash before monitoring starts schedules nothing.
    lights.flashReceive();
    EXPECT_FALSE(lights.frameDue()) << "dark until the port opens";
    lights.setMonitoring(true);

    // Counts paint events without consuming them, so painting still happens.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } rx, tx;
    lights.RxLight->installEventFilter(&rx);
    lights.TxLight->installEventFilter(&tx);
    lights.flashTransmit();
    now = 10;
    // Five receive flashes at the same moment stand for a reply read in pieces, yet each lamp
    // paints only once.
    for (int i = 0; i < 5; ++i)
        lights.flashReceive();
    QApplication::processEvents();
    EXPECT_TRUE(lights.isLit(lights.TxLight));
    EXPECT_TRUE(lights.isLit(lights.RxLight));
    EXPECT_EQ(rx.paints, 1);
    EXPECT_EQ(tx.paints, 1);

    ASSERT_TRUE(lights.frameDue());
    // Jumping to the due time and running the frame puts both lamps out: the second paint for
    // each.
    now = *lights.frameDue();
    lights.frame();
    QApplication::processEvents();
    EXPECT_FALSE(lights.isLit(lights.TxLight));
    EXPECT_FALSE(lights.isLit(lights.RxLight));
    EXPECT_EQ(rx.paints, 2);
    EXPECT_EQ(tx.paints, 2);
    EXPECT_FALSE(lights.frameDue()) << "nothing to wake for";

    lights.flashTransmit();
    // The frame comes long after the flash should have ended, yet the lamp still shows lit for one
    // frame before going out at the next.
    now += 5000; // the frame comes long after the flash was over
    lights.frame();
    EXPECT_TRUE(lights.isLit(lights.TxLight));
    ASSERT_TRUE(lights.frameDue());
    now = *lights.frameDue();
    lights.frame();
    EXPECT_FALSE(lights.isLit(lights.TxLight));

    lights.flashReceive();
    // Stopping monitoring puts out a lit lamp and drops the pending frame.
    lights.setMonitoring(false);
    EXPECT_FALSE(lights.isLit(lights.RxLight));
    EXPECT_FALSE(lights.frameDue());
}

TEST_F(MainFormSession, EnterInThePhoneFieldStartsLikeStart)
{
    form->btnStart->setEnabled(true);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form->edtPhone, &enter);
    // Enter queues the same 'V' request that Start does.
    EXPECT_EQ(state().PendingCommand, 'V');
    ASSERT_TRUE(stepUntil([this] { return state().InSession && idle(); }, 400));
    // In the session Start is off, and so is Enter.
    ASSERT_FALSE(form->btnStart->isEnabled());
    // The pending request is cleared, so a second Enter would show up here if it queued anything.
    state().PendingCommand = 0;
    QApplication::sendEvent(form->edtPhone, &enter);
    EXPECT_EQ(state().PendingCommand, 0);
}

// A read of a 1A panel, then Save: the file is a 1A file.
struct MainFormSession1A : MainFormSession {
    // Gives the saved file a place inside the test's own temporary directory.
    TempDir dir;
    void SetUp() override
    {
        // The 1A panel is set before the base SetUp, so the window opens against it.
        panel = panelsim::SimulatedPanel(0x1A);
        platform::setPaths(platform::Paths(dir.path(), dir.path()));
        MainFormSession::SetUp();
    }
    void TearDown() override
    {
        MainFormSession::TearDown();
        // DataVersionChoice is global and is put back to the 1C choice for later tests.
        DataVersionChoice = files::ChoiceFor1C;
    }
};

TEST_F(MainFormSession1A, SavingAfterReadingA1APanelWritesA1AFile)
{
    ASSERT_TRUE(connect());
    // Connecting to a 1A panel sets the choice to 0.
    EXPECT_EQ(DataVersionChoice, 0);
    form->btnUploadClick();
    ASSERT_TRUE(stepUntil([this] { return idle() && ConfigPresent; }));

    std::vector<files::FileDialogRequest> dialogs;
    // Stands in for the save dialog: records what was asked and returns a path in the temporary
    // directory.
    form->FileSeams.AskSaveFileName = [&](QWidget*, const files::FileDialogRequest& r) {
        dialogs.push_back(r);
        return std::optional<QString>(dir.file("site.C64"));
    };
    form->btnSaveClick();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].defaultExtension, "C64");
    // Bit 0 of the format flags is clear after the save.
    EXPECT_EQ(PanelFormatFlags & 1, 0);
    const QByteArray file = dir.read("site.C64");
    ASSERT_GE(file.size(), 4);
    // The saved file is read back through the container reader to check the version it records.
    files::ContainerAcceptance accept{QByteArray(), files::ConfigVersion1A, files::ConfigVersion1C, false};
    const files::ContainerReadResult read =
        files::ReadContainerFile(dir.file("site.C64"), accept, files::ContainerEnvironment{dir.path(), {}});
    ASSERT_EQ(read.status, files::ContainerStatus::Ok);
    EXPECT_EQ(read.version, files::ConfigVersion1A);
}

TEST_F(MainFormSession, WriteAsksFirstAndRefusesAConfigurationThePanelCannotTake)
{
    ASSERT_TRUE(connect());
    // A 1A configuration against this 1C panel is refused with one box, and nothing is queued.
    ConfigDataVersion = 0x1A;
    panel.clearRecord();
    form->btnDownloadClick();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], QStringLiteral("Incorrect Data Version"));
    EXPECT_EQ(state().PendingCommand, 0);

    ConfigDataVersion = 0x1C;
    // Answering No to the write question queues nothing and leaves the editor usable.
    answer = QStringLiteral("btnNo1");
    form->btnDownloadClick();
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_EQ(state().PendingCommand, 0);
    EXPECT_TRUE(form->Page->isEnabled());

    answer = QStringLiteral("btnYes1");
    form->btnDownloadClick();
    // Yes queues the write 'e'. Once idle, the panel holds the window's image.
    EXPECT_EQ(state().PendingCommand, 'e');
    ASSERT_TRUE(stepUntil([this] { return idle(); }));
    const auto letters = panel.requestLetters();
    EXPECT_NE(std::find(letters.begin(), letters.end(), 'e'), letters.end());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(CurrentPanel->panelImage), CurrentPanel->imageSize), panel.image());
    EXPECT_TRUE(form->Page->isEnabled());
}

TEST_F(MainFormSession, AnAbandonedReadGivesTheEditorBack)
{
    ASSERT_TRUE(connect());
    // Abandoned by another request queued meanwhile.
    form->btnUploadClick();
    // Runs 60 steps so the read is under way but not finished.
    stepUntil([] { return false; }, 60);
    EXPECT_FALSE(form->Page->isEnabled());
    // Queuing another request abandons the read and unlocks the editor.
    form->SetPanelRequest('M');
    EXPECT_TRUE(form->Page->isEnabled());
    EXPECT_TRUE(form->btnLoad->isEnabled());
    EXPECT_TRUE(form->btnDefault->isEnabled());

    // Abandoned by a silent panel: the session ends.
    form->btnUploadClick();
    stepUntil([] { return false; }, 60);
    panel.setSilent(true);
    // With the panel silent the session ends, the editor comes back, Upload goes off and no
    // configuration is held.
    ASSERT_TRUE(stepUntil([this] { return state().SessionEnded; }, 1000));
    EXPECT_TRUE(form->Page->isEnabled());
    EXPECT_TRUE(form->btnSave->isEnabled());
    EXPECT_TRUE(form->btnDefault->isEnabled());
    EXPECT_FALSE(form->btnUpload->isEnabled());
    EXPECT_FALSE(ConfigPresent);
}

TEST_F(MainFormSession, SyncClockSetsThePanelClockAndReadsItBack)
{
    ASSERT_TRUE(connect());
    panel.clearRecord();
    form->btnSyncClick();
    // Sync sends the clock with 'r', then reads it back with 'R'.
    ASSERT_TRUE(stepUntil([this] { return idle() && panel.requests().size() >= 2; }, 400));
    const auto& r = panel.requests();
    ASSERT_GE(r.size(), 2u);
    EXPECT_EQ(r[0].letter, 'r');
    EXPECT_EQ(r[0].data.size(), 14);
    EXPECT_TRUE(r[0].layoutOk);
    EXPECT_EQ(r[1].letter, 'R');
    // The simulator's clock holds exactly the 14 bytes that were sent.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(panel.clock().data()), 14), r[0].data);
}

// --- usability: a silent panel or a lost port during a transfer
TEST_F(MainFormSession, ASilentPanelMidReadIsReportedAsNotCompleted)
{
    QStringList texts;
    TUtility::setMessageBoxAnswerer([&](TfrmMessageBox& box) {
        boxes << box.windowTitle();
        texts << box.Lines().join('\n');
        return QStringLiteral("btnOK");
    });
    ASSERT_TRUE(connect());
    form->btnUploadClick();
    stepUntil([] { return false; }, 60);
    // Confirms the read was part-way when the panel went silent.
    ASSERT_GT(form->ProgressBar->value(), 0);
    panel.setSilent(true);
    ASSERT_TRUE(stepUntil([this] { return state().SessionEnded; }, 1000));
    QApplication::processEvents(); // the box is queued behind the link's tick
    EXPECT_EQ(form->StatusText(2), QStringLiteral("The read from the panel (VQ >> PC) was not completed."));
    ASSERT_EQ(boxes, QStringList{"Warning!!"});
    EXPECT_TRUE(texts[0].startsWith("The read from the panel (VQ >> PC) was not completed.")) << texts[0].toStdString();
    // The progress bar is reset after the failed read.
    EXPECT_EQ(form->ProgressBar->value(), 0);
}

TEST_F(MainFormSession, ALostPortEndsTheSessionAndTheNextStartOpensItAgain)
{
    QStringList texts;
    TUtility::setMessageBoxAnswerer([&](TfrmMessageBox& box) {
        texts << box.Lines().join('\n');
        return QStringLiteral("btnOK");
    });
    ASSERT_TRUE(connect());
    form->btnUploadClick();
    stepUntil([] { return false; }, 60);
    port->vanish(QStringLiteral("the device closed the line"));
    // Losing the port stops the tick timer and ends the session at once, giving back Start, the
    // communications menu and the editor.
    EXPECT_FALSE(form->Session->tickTimer()->isActive());
    EXPECT_TRUE(state().SessionEnded);
    EXPECT_TRUE(form->btnStart->isEnabled());
    EXPECT_TRUE(form->Con1->isEnabled());
    EXPECT_TRUE(form->Page->isEnabled());
    EXPECT_TRUE(form->StatusText(2).contains("was lost: the device closed the line"));
    QApplication::processEvents();
    // The loss and the unfinished read are reported together in a single box.
    ASSERT_EQ(texts.size(), 1) << "one box tells the loss and the cut-off read";
    EXPECT_TRUE(texts[0].contains("The serial port COM1 (/dev/ttyS0) was lost"));
    EXPECT_TRUE(texts[0].contains("The read from the panel (VQ >> PC) was not completed."));

    // While the device stays away, Start reports it and starts nothing.
    port->failOpen(true);
    // With the device still gone, Start reports the open failure and points to the source setting,
    // queuing nothing.
    form->btnStartClick();
    EXPECT_FALSE(port->isOpen());
    EXPECT_TRUE(form->btnStart->isEnabled());
    EXPECT_TRUE(form->Con1->isEnabled());
    EXPECT_EQ(state().PendingCommand, 0);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[1].startsWith("COM1 (/dev/ttyS0) cannot be opened")) << texts[1].toStdString();
    EXPECT_TRUE(texts[1].contains("Communications > Source"));

    // Back again: Start opens the port from the settings and connects.
    port->failOpen(false);
    // connect reopens the port from the saved settings.
    ASSERT_TRUE(connect());
    EXPECT_TRUE(port->isOpen());
    EXPECT_EQ(port->device(), QStringLiteral("/dev/ttyS0"));
}

// Stop during PC >> VQ, VQ >> PC or the retrieval of the event log: when the
// session has ended the operator learns what was left unfinished, in one
// box, whatever else ended it.
TEST_F(MainFormSession, StopDuringAWriteOrAReadTellsWhatItLeftUnfinishedOnce)
{
    const QString writeNotice = QStringLiteral(
        "The write to the panel (PC >> VQ) was not completed: the panel may hold part of the new configuration. "
        "Write it again.");
    const QString readNotice = QStringLiteral(
        "The read from the panel (VQ >> PC) was stopped before it was completed: the configuration on show is still "
        "the one held before the read.");
    const QString eventsNotice = QStringLiteral("The retrieval of the panel's events was not completed.");
    enum class After { QuitAnswered, PanelSilent, PortLost };
    const struct {
        const char* name;
        char letter;  // the request of the transfer: 'e' writes, 'E' reads the image, 'F' the event log
        int stopAt;   // Stop once the panel has answered this many of those requests
        After after;  // what happens once Stop has been pressed
        QString box;  // the one box, or what it starts with
        QString status;
    } cases[] = {
        {"write", 'e', 7, After::QuitAnswered, writeNotice, writeNotice},
        {"read", 'E', 7, After::QuitAnswered, readNotice,
         QStringLiteral("The read from the panel (VQ >> PC) was not completed.")},
        {"write, the quit unanswered", 'e', 7, After::PanelSilent, writeNotice, writeNotice},
        {"write, the port lost before the quit's reply", 'e', 7, After::PortLost,
         QStringLiteral("The serial port COM1 (/dev/ttyS0) was lost: the device closed the line."), QString()},
        {"event log, early", 'F', 4, After::QuitAnswered, eventsNotice, eventsNotice},
        {"event log, late", 'F', 25, After::QuitAnswered, eventsNotice, eventsNotice},
        {"event log, the quit unanswered", 'F', 4, After::PanelSilent, eventsNotice, eventsNotice},
    };
    QStringList texts;
    TUtility::setMessageBoxAnswerer([&](TfrmMessageBox& box) {
        texts << box.Lines().join('\n');
        // Yes answers the write's question; any other box gets OK.
        return box.VisibleButtons().contains("btnYes1") ? QStringLiteral("btnYes1") : QStringLiteral("btnOK");
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel.setSilent(false);
        ASSERT_TRUE(connect());
        // Set again for each case, since each case starts a fresh session.
        ConfigDataVersion = 0x1C; // a configuration loaded and edited: every block differs from the panel's
        panel.clearRecord();
        texts.clear();
        // Counts the requests for this case's transfer letter the panel has seen since the record
        // was cleared.
        const auto asked = [this, &c] {
            const std::vector<char> letters = panel.requestLetters();
            return std::count(letters.begin(), letters.end(), c.letter);
        };
        if (c.letter == 'e') {
            form->btnDownloadClick();
            ASSERT_EQ(texts.size(), 1) << "the write's question";
        } else if (c.letter == 'E') {
            form->btnUploadClick();
        } else {
            form->btnEVRetrieveClick();
        }
        // Drops the write's question, so only boxes from the Stop are counted.
        texts.clear();
        // For example, stopAt 7 stops after the eighth request of that letter.
        ASSERT_TRUE(stepUntil([&] { return asked() > c.stopAt; }, 400));
        ASSERT_TRUE(state().ActiveCommand == c.letter || state().PendingCommand == c.letter)
            << "Stop comes in the middle of the transfer";
        form->btnStopClick();
        if (c.after == After::PanelSilent)
            panel.setSilent(true);
        if (c.after == After::PortLost)
            port->vanish(QStringLiteral("the device closed the line"));
        ASSERT_TRUE(stepUntil([this] { return state().SessionEnded; }, 400));
        // Extra steps give any late or second box time to appear, so the one-box check below
        // catches duplicates.
        stepUntil([] { return false; }, 40);
        QApplication::processEvents(); // the box is queued behind the link's tick
        ASSERT_EQ(texts.size(), 1) << texts.join(" | ").toStdString();
        EXPECT_TRUE(texts[0].startsWith(c.box)) << texts[0].toStdString();
        // For a lost port, the box starts with the loss and ends with the write notice.
        if (c.after == After::PortLost)
            EXPECT_TRUE(texts[0].endsWith(writeNotice)) << texts[0].toStdString();
        else
            EXPECT_EQ(texts[0], c.box);
        if (!c.status.isEmpty())
            EXPECT_EQ(form->StatusText(2), c.status);
        const std::vector<char> letters = panel.requestLetters();
        // No 's' request is sent in any of these cases.
        EXPECT_EQ(std::count(letters.begin(), letters.end(), 's'), 0);
        // Only when the quit was answered is 'q' the last request.
        if (c.after == After::QuitAnswered)
            EXPECT_EQ(letters.back(), 'q');
        EXPECT_TRUE(form->Page->isEnabled());
        if (c.letter == 'F') {
            // After a stopped event read, nothing is running and no rows from the partial read are
            // shown.
            EXPECT_FALSE(form->EventsPage->ReadRunning);
            EXPECT_EQ(form->EventsPage->EvTable->model()->rowCount(), 0) << "nothing of a part read is shown";
        }
    }
    // A write that completed, then Stop: no word.
    panel.setSilent(false);
    ASSERT_TRUE(connect());
    ConfigDataVersion = 0x1C;
    form->btnDownloadClick();
    ASSERT_TRUE(stepUntil([this] { return idle(); }));
    texts.clear();
    form->btnStopClick();
    ASSERT_TRUE(stepUntil([this] { return state().SessionEnded; }, 400));
    QApplication::processEvents();
    // Stop after a completed write shows no box, and the status is the plain Disconnected.
    EXPECT_TRUE(texts.isEmpty()) << texts.join(" | ").toStdString();
    EXPECT_EQ(form->StatusText(2), QStringLiteral("Disconnected"));
}
// --- end usability
