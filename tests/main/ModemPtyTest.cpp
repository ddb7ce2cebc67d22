// The program's real windows, port and tick against the simulated panel
// behind its simulated modem on a pseudo-terminal. Real time, a few seconds
// each.
#include "link/LinkSession.h"
#include "main/MainForm.h"
#include "main/ProgramFixture.h"
#include "main/SessionLink.h"
#include "support/RealTimeWait.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct ModemPty : ProgramFixture {
    std::unique_ptr<PanelSimProcess> sim = std::make_unique<PanelSimProcess>();

    // A modem on COM1, no pause between the dial's tries.
    void startOn(const QStringList& simArgs)
    {
        ASSERT_TRUE(sim->start(QStringList{"--version", "1C", "--modem"} + simArgs));
        start(QStringLiteral("[Ports]\r\nCOM1=%1\r\n[Software\\Security\\Port]\r\nPortDev=1\r\nPortID=1\r\n"
                             "ComPort=COM1\r\n[Software\\Security\\Dialer]\r\nRetryWait=0\r\n")
                  .arg(sim->device()));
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
    // Its rings begin once the program is up and waiting (ten rings, 2 s apart).
    startOn({"--call-in", "12"});
    TMainForm& f = form();
    f.btnWaitForCall->setChecked(true);
    f.btnWaitForCallClick();
    QFile log(file("DIAL.LOG"));
    EXPECT_TRUE(runUntil([&] { return inSession(); }, 30000))
        << f.StatusText(2).toStdString() << "\n" << (log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : "");
}

TEST_F(ModemPty, ADialThatFindsTheLineBusyShowsItInTheStatusBar)
{
    startOn({"--busy"});
    TMainForm& f = form();
    f.edtPhone->setText(QStringLiteral("5551234"));
    f.btnStartClick(); // the dial-progress dialog waits until the dial is given up
    EXPECT_EQ(f.StatusText(2), QStringLiteral("Connect Failed - BUSY (try 3 of 3)"));
    EXPECT_TRUE(f.btnStart->isEnabled());
}
