// The program's own port, tick and window against the simulated panel on a
// pseudo-terminal: Retrieve shows the panel's log on the Events tab. Runs in
// real time (the read takes a few seconds), bounded.
#include "app/TfrmLog.h"
#include "app/TfrmMessageBox.h"
#include "app/Utility.h"
#include "config/files/ConfigState.h"
#include "config/model/SectionRegistry.h"
#include "events/EventState.h"
#include "events/ui/EventsTab.h"
#include "image/PanelImage.h"
#include "link/CommSettings.h"
#include "main/MainForm.h"
#include "main/SessionLink.h"
#include "operators/OperatorState.h"
#include "operators/Rights.h"
#include "platform/UserRegistry.h"
#include "PanelSimProcess.h"
#include "support/RealTimeWait.h"
#include "support/TempDir.h"

#include <QAbstractItemModel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace {


} // namespace

// The form, port and tick all run for real against the simulator process, so the waits below are
// timed and not stepped.
TEST(EventsOverPty, RetrieveShowsThePanelsLogOnTheEventsTab)
{
    PanelSimProcess sim;
    // When start fails, the device text is printed to help find the cause.
    ASSERT_TRUE(sim.start()) << sim.device().toStdString();
    const QString device = sim.device();

    TempDir dir;
    // The registry and the log file point into the temporary folder before anything reads them, so
    // no real settings are touched.
    platform::UserRegistry::setFileName(dir.file("Registry.ini"));
    TfrmLog::SetLogFileName(dir.file("QMXSYSTEM.LOG"));
    // The registry's COM1 entry names the pseudo-terminal, and the port settings below select port
    // 1.
    platform::UserRegistry::file().writeString("Ports", "COM1", device);
    InitialiseAllSections(true);
    operators::LoginRecord installer;
    // Every right is granted except the translation menu.
    installer.rights.fill(1);
    installer.rights[operators::AllowTranslationMenu] = 0;
    // The login points at a local object, so it is cleared at the end before that object goes out
    // of scope.
    operators::Operators().currentLogin = &installer;
    panellink::CommSettings().port.ConnectionType = 2;
    panellink::CommSettings().port.PortNumber = 1;
    const std::array<std::uint8_t, 8> panelCode{1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF};
    std::copy(panelCode.begin(), panelCode.end(), SiteCode.begin());
    // Every message box is answered with OK, so no modal dialog can stall the run.
    TUtility::setMessageBoxAnswerer([](TfrmMessageBox&) { return QStringLiteral("btnOK1"); });

    {
        // The form lives in its own block so it is destroyed before the shared state below is
        // reset.
        TMainForm form;
        form.ProgramDir = dir.path() + '/';
        form.InstallSession();
        form.ConfigurePort();
        form.resize(1000, 640);
        form.Page->setCurrentWidget(form.TabEvents);

        form.btnStartClick();
        const panellink::LinkState& s = form.Session->state();
        // Retrieve is pressed only once the session is up and no command is active or pending. On
        // failure the message shows the status texts and the link state.
        ASSERT_TRUE(runUntil([&] { return s.InSession && s.ActiveCommand == 0 && s.PendingCommand == 0; }))
            << form.StatusText(0).toStdString() << " / " << form.StatusText(2).toStdString() << " active "
            << int(s.ActiveCommand) << " pending " << int(s.PendingCommand) << " in session " << s.InSession;
        ASSERT_TRUE(form.btnEVRetrieve->isEnabled());
        form.btnEVRetrieve->click();
        ASSERT_TRUE(runUntil([&] { return !form.EventsPage->ReadRunning; }));

        const QAbstractItemModel* m = form.EventsPage->EvTable->model();
        // The simulator's log yields 13 rows, newest first: row 0 is the disconnect and row 12
        // carries the date.
        ASSERT_EQ(m->rowCount(), 13);
        EXPECT_EQ(m->index(0, 3).data().toString(), "PC to Panel Communications Disconnected");
        EXPECT_EQ(m->index(12, 1).data().toString(), "05 Jun 2025");
        EXPECT_EQ(form.StatusText(3), "13");
        form.grab().save(testOutputDir() + "/events-tab-retrieved.png");

        // The session is stopped and the port closed while the form still exists.
        form.btnStopClick();
        runUntil([&] { return s.SessionEnded; });
        form.ClosePort();
    }
    // Globals are restored so later tests in the same process start from defaults.
    operators::Operators().currentLogin = nullptr;
    panellink::CommSettings() = panellink::CommSettingsValues{};
    TUtility::setMessageBoxAnswerer(nullptr);
    ReleaseCurrentPanel();
    events::Events() = events::EventLogState{};
}
