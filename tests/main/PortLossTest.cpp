// The program's real port and tick against the simulated panel on a
// pseudo-terminal whose far end goes away in the middle of a read. Real
// time, with generous bounds.
#include "link/LinkSession.h"
#include "main/MainForm.h"
#include "main/ProgramFixture.h"
#include "main/SessionLink.h"
#include "platform/SerialLink.h"
#include "support/RealTimeWait.h"

#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <ctime>

namespace {

double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

} // namespace

using PortLoss = ProgramFixture;

TEST_F(PortLoss, AFarEndClosedMidReadEndsTheSessionWithoutSpinningAndStartReopensThePort)
{
    // COM1 is a link to the pseudo-terminal, as a udev name is to an adapter.
    const QString link = file("ttyPanel");
    auto panel = std::make_unique<PanelSimProcess>();
    ASSERT_TRUE(panel->start());
    ASSERT_TRUE(QFile::link(panel->device(), link));
    start(ScratchProgram::directLinkOnCom1(link));
    TMainForm& f = form();
    panellink::LinkState& s = f.Session->state();
    ASSERT_TRUE(f.Session->port().isOpen()) << f.StatusText(0).toStdString();

    f.btnStartClick();
    ASSERT_TRUE(runUntil([&] { return s.InSession && s.ActiveCommand == 0 && s.PendingCommand == 0; }));
    f.btnUploadClick();
    ASSERT_TRUE(runUntil([&] { return f.ProgressBar->value() > 0; }));

    panel->stop();
    const double cpu0 = processCpuSeconds();
    ASSERT_TRUE(runUntil([&] { return s.SessionEnded; }));
    runUntil([] { return false; }, 1500); // the loop keeps running on the dead device
    const double cpu = processCpuSeconds() - cpu0;
    EXPECT_LT(cpu, 0.5) << "the program spins on the dead device";
    EXPECT_TRUE(s.SessionEnded);
    EXPECT_FALSE(f.Session->port().isOpen());
    EXPECT_FALSE(f.Session->tickTimer()->isActive());
    EXPECT_TRUE(f.btnStart->isEnabled());
    EXPECT_TRUE(f.StatusText(2).contains("was lost")) << f.StatusText(2).toStdString();
    ASSERT_EQ(boxTexts.size(), 1);
    EXPECT_TRUE(boxTexts[0].contains("The read from the panel (VQ >> PC) was not completed."));

    // The device comes back under the same name: Start opens it and connects.
    panel = std::make_unique<PanelSimProcess>();
    ASSERT_TRUE(panel->start());
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(panel->device(), link));
    f.btnStartClick();
    EXPECT_TRUE(f.Session->port().isOpen());
    EXPECT_TRUE(runUntil([&] { return s.InSession && !s.SessionEnded; }));
}
