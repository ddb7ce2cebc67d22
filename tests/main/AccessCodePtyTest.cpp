// Real-time: the main window with the program's own serial port and tick
// clock against the simulated panel on a pseudo-terminal, entering the
// panel's access code through the Sec Code button. Bounded to a few seconds.
#include "InstallerSession.h"
#include "support/ModalGuard.h"
#include "app/TfrmMessageBox.h"
#include "app/Utility.h"
#include "config/files/ConfigState.h"
#include "config/files/SiteCode.h"
#include "config/model/SectionRegistry.h"
#include "image/PanelImage.h"
#include "link/CommSettings.h"
#include "main/MainForm.h"
#include "main/OperatorDialogs.h"
#include "main/SessionLink.h"
#include "operators/OperatorState.h"
#include "operators/Rights.h"
#include "operators/TfrmSecCode.h"
#include "platform/UserRegistry.h"
#include "PanelSimProcess.h"
#include "support/RealTimeWait.h"
#include "support/TempDir.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

TEST(AccessCodePty, TheEnteredCodeOpensThePanelOverARealPort)
{
    PanelSimProcess sim;
    // Starts the simulated panel on a pseudo-terminal with data version 1C and access code 1234.
    // On failure the message shows the device path.
    ASSERT_TRUE(sim.start({"--version", "1C", "--code", "1234"})) << sim.device().toStdString();
    const QString device = sim.device();

    TempDir dir;
    // The registry is a file in the temporary directory whose COM1 entry is the pseudo-terminal,
    // which is the port ConfigurePort opens.
    platform::UserRegistry::setFileName(dir.file("Registry.ini"));
    platform::UserRegistry::file().writeString("Ports", "COM1", device);
    InitialiseAllSections(true);
    operators::LoginRecord installer;
    logInInstallerOnCom1(installer, 2);
    ConfigPresent = true;
    SiteCode = files::noSiteCode();
    // Every message box is answered with OK, so none of them blocks the run.
    TUtility::setMessageBoxAnswerer([](TfrmMessageBox&) { return QStringLiteral("btnOK"); });
    {
        TMainForm form;
        form.InstallSession();
        frmSecCode = new TfrmSecCode(&form);
        connectAccessCodeDialog(form, *frmSecCode);
        form.ConfigurePort();
        const panellink::LinkState& s = form.Session->state();
        // Idle means in session with no command active or queued. Each step waits for it before
        // checking the result.
        auto idle = [&] { return s.InSession && s.ActiveCommand == 0 && s.PendingCommand == 0; };
        // The modal dialog is expected before it opens. singleShot(0) fills in the code and clicks
        // Done from inside the dialog's own event loop, after btnSecCodeClick has opened it.
        auto enter = [&](const char* code) {
            expectModalWindow();
            QTimer::singleShot(0, [code] {
                frmSecCode->CodeEnt->setText(QString::fromLatin1(code));
                frmSecCode->DoneBtn->click();
            });
            form.btnSecCodeClick();
            return runUntil(idle);
        };

        form.btnStartClick();
        ASSERT_TRUE(runUntil(idle));
        EXPECT_FALSE(s.SiteCodeAccepted);
        EXPECT_FALSE(form.btnUpload->isEnabled());

        // A wrong code leaves the access code unaccepted, and upload stays disabled.
        ASSERT_TRUE(enter("4321"));
        EXPECT_FALSE(s.SiteCodeAccepted);
        EXPECT_FALSE(form.btnUpload->isEnabled());

        ASSERT_TRUE(enter("1234"));
        EXPECT_TRUE(s.SiteCodeAccepted);
        EXPECT_TRUE(form.btnUpload->isEnabled());
        EXPECT_TRUE(form.btnDownload->isEnabled());

        form.btnStopClick();
        EXPECT_TRUE(runUntil([&] { return s.SessionEnded; }));
        form.ClosePort();
    }
    // Puts the shared globals back to their defaults so later tests start from a clean slate.
    frmSecCode = nullptr;
    operators::Operators().currentLogin = nullptr;
    panellink::CommSettings() = panellink::CommSettingsValues{};
    TUtility::setMessageBoxAnswerer(nullptr);
    ReleaseCurrentPanel();
    InitialiseAllSections(true);
    SiteCode = files::noSiteCode();
    ConfigPresent = false;
}
