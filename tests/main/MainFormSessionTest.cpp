// The main window's session commands against the in-process simulated panel,
// on a virtual clock.
#include "app/TfrmMessageBox.h"
#include "app/Utility.h"
#include "config/files/ConfigState.h"
#include "config/model/SectionRegistry.h"
#include "image/PanelImage.h"
#include "link/CommSettings.h"
#include "main/MainForm.h"
#include "main/SessionLink.h"
#include "operators/OperatorState.h"
#include "operators/Rights.h"
#include "panel-sim/SimulatedPanel.h"
#include "platform/SerialLink.h"
#include "platform/TickClock.h"
#include "main/StatusPanels.h"
#include "main/CommLights.h"
#include "config/files/ContainerFile.h"
#include "config/files/FileCommandsHost.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

struct MainFormSession : ::testing::Test {
    platform::VirtualClock* clock = new platform::VirtualClock;
    platform::SerialLinkDouble* port = new platform::SerialLinkDouble;
    panelsim::SimulatedPanel panel{0x1C};
    std::unique_ptr<TMainForm> form;
    operators::LoginRecord installer;
    QStringList boxes;
    QString answer = QStringLiteral("btnYes1");

    void SetUp() override
    {
        InitialiseAllSections(true);
        installer.rights.fill(1);
        installer.rights[operators::AllowTranslationMenu] = 0;
        operators::Operators().currentLogin = &installer;
        panellink::CommSettings().port.ConnectionType = 2;
        panellink::CommSettings().port.PortNumber = 1;
        ConfigDataVersion = 0x1C;
        ConfigPresent = false;
        // The configuration carries the panel's access code.
        std::copy(panel.accessCode().begin(), panel.accessCode().end(), SiteCode.begin());
        TUtility::setMessageBoxAnswerer([this](TfrmMessageBox& box) {
            boxes << box.windowTitle();
            return answer;
        });

        form = std::make_unique<TMainForm>();
        form->Session = new SessionLink(form.get(), port, clock);
        form->InstallSession();
        port->setSink([this](const QByteArray& b) { panel.receive(b, clock->now()); });
        form->ConfigurePort();
    }
    void TearDown() override
    {
        form.reset();
        operators::Operators().currentLogin = nullptr;
        panellink::CommSettings() = panellink::CommSettingsValues{};
        TUtility::setMessageBoxAnswerer(nullptr);
        ReleaseCurrentPanel();
        InitialiseAllSections(true);
    }

    panellink::LinkState& state() { return form->Session->state(); }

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
    bool connect()
    {
        form->btnStartClick();
        return stepUntil([this] { return state().InSession && state().ActiveCommand == 0 && state().PendingCommand == 0; }, 400);
    }
    bool idle() { return state().ActiveCommand == 0 && state().PendingCommand == 0; }
};

} // namespace

TEST_F(MainFormSession, StartReadsThePanelAndStopEndsTheSession)
{
    EXPECT_TRUE(port->isOpen());
    EXPECT_EQ(port->settings().baud, 9600);
    ASSERT_TRUE(connect());
    EXPECT_TRUE(state().SiteCodeAccepted);
    EXPECT_TRUE(form->btnUpload->isEnabled());
    EXPECT_FALSE(form->btnStart->isEnabled());

    form->btnUploadClick();
    EXPECT_FALSE(form->Page->isEnabled());
    EXPECT_FALSE(form->btnDefault->isEnabled());
    ASSERT_TRUE(stepUntil([this] { return idle(); }));
    ASSERT_NE(CurrentPanel, nullptr);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(CurrentPanel->panelImage), CurrentPanel->imageSize), panel.image());
    EXPECT_TRUE(ConfigPresent);
    EXPECT_EQ(ConfigDataVersion, 0x1C);
    EXPECT_EQ(form->ProgressBar->value(), 100);
    EXPECT_TRUE(form->Page->isEnabled());
    EXPECT_TRUE(form->btnDefault->isEnabled());
    EXPECT_TRUE(form->btnDownload->isEnabled());

    form->btnStopClick();
    ASSERT_TRUE(stepUntil([this] { return state().SessionEnded; }, 400));
    EXPECT_EQ(panel.requestLetters().back(), 'q');
    EXPECT_TRUE(form->btnStart->isEnabled());
    EXPECT_EQ(form->StatusText(2), QStringLiteral("Disconnected"));
}

TEST_F(MainFormSession, OpeningThePortListsTheTriggersAndLightsTheLamps)
{
    EXPECT_EQ(form->TimerMemo->toPlainText(), "XmtTimer  : 1\nSafeTimer : 2\nBusyTimer : 3");
    EXPECT_TRUE(form->CommLights->monitoring());
    port->write("x");
    EXPECT_TRUE(form->CommLights->TxLight->property("lit").toBool());
    form->ConfigurePort(); // every opening makes the triggers again
    EXPECT_EQ(form->TimerMemo->toPlainText(), "XmtTimer  : 4\nSafeTimer : 5\nBusyTimer : 6");
    form->ClosePort();
    EXPECT_FALSE(form->CommLights->monitoring());
}

TEST_F(MainFormSession, EnterInThePhoneFieldStartsLikeStart)
{
    form->btnStart->setEnabled(true);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form->edtPhone, &enter);
    EXPECT_EQ(state().PendingCommand, 'V');
    ASSERT_TRUE(stepUntil([this] { return state().InSession && idle(); }, 400));
    // In the session Start is off, and so is Enter.
    ASSERT_FALSE(form->btnStart->isEnabled());
    state().PendingCommand = 0;
    QApplication::sendEvent(form->edtPhone, &enter);
    EXPECT_EQ(state().PendingCommand, 0);
}

// A read of a 1A panel, then Save: the file is a 1A file.
struct MainFormSession1A : MainFormSession {
    TempDir dir;
    void SetUp() override
    {
        panel = panelsim::SimulatedPanel(0x1A);
        platform::setPaths(platform::Paths(dir.path(), dir.path()));
        MainFormSession::SetUp();
    }
    void TearDown() override
    {
        MainFormSession::TearDown();
        DataVersionChoice = files::ChoiceFor1C;
    }
};

TEST_F(MainFormSession1A, SavingAfterReadingA1APanelWritesA1AFile)
{
    ASSERT_TRUE(connect());
    EXPECT_EQ(DataVersionChoice, 0);
    form->btnUploadClick();
    ASSERT_TRUE(stepUntil([this] { return idle() && ConfigPresent; }));

    std::vector<files::FileDialogRequest> dialogs;
    form->FileSeams.AskSaveFileName = [&](QWidget*, const files::FileDialogRequest& r) {
        dialogs.push_back(r);
        return std::optional<QString>(dir.file("site.C64"));
    };
    form->btnSaveClick();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].defaultExtension, "C64");
    EXPECT_EQ(PanelFormatFlags & 1, 0);
    const QByteArray file = dir.read("site.C64");
    ASSERT_GE(file.size(), 4);
    files::ContainerAcceptance accept{QByteArray(), files::ConfigVersion1A, files::ConfigVersion1C, false};
    const files::ContainerReadResult read =
        files::ReadContainerFile(dir.file("site.C64"), accept, files::ContainerEnvironment{dir.path(), {}});
    ASSERT_EQ(read.status, files::ContainerStatus::Ok);
    EXPECT_EQ(read.version, files::ConfigVersion1A);
}

TEST_F(MainFormSession, WriteAsksFirstAndRefusesAConfigurationThePanelCannotTake)
{
    ASSERT_TRUE(connect());
    ConfigDataVersion = 0x1A;
    panel.clearRecord();
    form->btnDownloadClick();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], QStringLiteral("Incorrect Data Version"));
    EXPECT_EQ(state().PendingCommand, 0);

    ConfigDataVersion = 0x1C;
    answer = QStringLiteral("btnNo1");
    form->btnDownloadClick();
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_EQ(state().PendingCommand, 0);
    EXPECT_TRUE(form->Page->isEnabled());

    answer = QStringLiteral("btnYes1");
    form->btnDownloadClick();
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
    stepUntil([] { return false; }, 60);
    EXPECT_FALSE(form->Page->isEnabled());
    form->SetPanelRequest('M');
    EXPECT_TRUE(form->Page->isEnabled());
    EXPECT_TRUE(form->btnLoad->isEnabled());
    EXPECT_TRUE(form->btnDefault->isEnabled());

    // Abandoned by a silent panel: the session ends.
    form->btnUploadClick();
    stepUntil([] { return false; }, 60);
    panel.setSilent(true);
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
    ASSERT_TRUE(stepUntil([this] { return idle() && panel.requests().size() >= 2; }, 400));
    const auto& r = panel.requests();
    ASSERT_GE(r.size(), 2u);
    EXPECT_EQ(r[0].letter, 'r');
    EXPECT_EQ(r[0].data.size(), 14);
    EXPECT_TRUE(r[0].layoutOk);
    EXPECT_EQ(r[1].letter, 'R');
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(panel.clock().data()), 14), r[0].data);
}
