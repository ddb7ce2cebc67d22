// The program's real windows, port and tick against the simulated panel
// behind its simulated modem on a pseudo-terminal. Real time, a few seconds
// each.
#include "link/CommSettings.h"
#include "support/ModalGuard.h"
#include "link/LinkSession.h"
#include "main/MainForm.h"
#include "main/ProgramFixture.h"
#include "main/SessionLink.h"
#include "platform/UserRegistry.h"
#include "support/RealTimeWait.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct ModemPty : ProgramFixture {
    std::unique_ptr<PanelSimProcess> sim = std::make_unique<PanelSimProcess>();

    // The program starts with no link; then, as the operator would choose
    // it, a modem on COM1 (no pause between a dial's tries) is opened and
    // initialised. So the simulated line starts only once the program is up,
    // however long its start takes.
    void startOn(const QStringList& simArgs)
    {
        start();
        ASSERT_TRUE(sim->start(QStringList{"--version", "1C", "--modem"} + simArgs));
        platform::UserRegistry::file().writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), sim->device());
        panellink::PortSettings& port = panellink::CommSettings().port;
        port.ConnectionType = 1;
        port.PortNumber = 1;
        port.PortName = QStringLiteral("COM1");
        panellink::CommSettings().dialer.DialRetryWait = 0;
        form().ConfigurePort();
        form().InitializeModem();
        ASSERT_EQ(form().ModemNotReady, 0) << boxTexts.join('|').toStdString();
    }
    bool inSession() const
    {
        const panellink::LinkState& s = form().Session->state();
        return s.InSession && !s.SessionEnded;
    }
};

} // namespace

TEST_F(ModemPty, APanelThatCallsInIsIdentifiedAtItsFirstFrame)
{
    // The simulated panel speaks once after CONNECT and then waits to be asked.
    // Its ten rings, 2 s apart, begin soon after the modem is ready.
    startOn({"--call-in", "3"});
    TMainForm& f = form();
    f.btnWaitForCall->setChecked(true);
    f.btnWaitForCallClick();
    QFile log(file("DIAL.LOG"));
    EXPECT_TRUE(runUntil([&] { return inSession(); }))
        << f.StatusText(2).toStdString() << "\n" << (log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : "");
}

TEST_F(ModemPty, ADialThatFindsTheLineBusyShowsItInTheStatusBar)
{
    startOn({"--busy"});
    TMainForm& f = form();
    f.edtPhone->setText(QStringLiteral("5551234"));
    expectModalWindow(); // the dial's progress, on real time
    f.btnStartClick(); // the dial-progress dialog waits until the dial is given up
    EXPECT_EQ(f.StatusText(2), QStringLiteral("Connect Failed - BUSY (try 3 of 3)"));
    EXPECT_TRUE(f.btnStart->isEnabled());
}
