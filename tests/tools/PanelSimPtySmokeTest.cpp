// Real-time smoke test: the program's QSerialPort link against the
// simulated panel's pseudo-terminal. Bounded to a few seconds.
#include "link/LinkHost.h"
#include "link/LinkSession.h"
#include "link/TraceLog.h"
#include "platform/QtSerialLink.h"
#include "platform/SteadyTickClock.h"
#include "PanelSimProcess.h"
#include "support/RealTimeWait.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A host that keeps only the last clock text shown, so the test can wait until it is filled in.
class ClockHost : public panellink::LinkHost {
public:
    QString clock;
    void showClock(const QString& text) override { clock = text; }
};

} // namespace

TEST(PanelSimPty, IdentifyClockAndQuitOverARealPort)
{
    PanelSimProcess sim;
    // The data version passed to the simulator is the one checked after the link identifies the
    // panel.
    ASSERT_TRUE(sim.start({"--version", "1C", "--pace"})) << sim.device().toStdString();
    const QString device = sim.device();

    platform::QtSerialLink port;
    QString error;
    ASSERT_TRUE(port.open(device, platform::LineSettings{}, &error)) << error.toStdString();
    EXPECT_EQ(port.carrier(), platform::Carrier::Unknown); // no modem lines on a pseudo-terminal

    platform::SteadyTickClock clock;
    ClockHost host;
    panellink::TraceLog trace;
    panellink::LinkSession link(port, clock, host, trace);
    link.setConnectionType(panellink::ConnectionType::Direct);
    QObject::connect(&port, &platform::SerialLink::bytesArrived, [&] { link.onBytesAvailable(); });
    QTimer ticker;
    // The session gets a turn every 10 ms as well as on each arrival of bytes, so its steps also
    // advance while the line is quiet.
    QObject::connect(&ticker, &QTimer::timeout, [&] { link.service(); });
    ticker.start(10);

    link.beginDirectSession();
    // Waits up to the default bound of 30 seconds for both the session and the clock text.
    EXPECT_TRUE(runUntil([&] { return link.state().InSession && !host.clock.isEmpty(); }));
    EXPECT_EQ(link.state().Identity.dataVersion, 0x1C);
    EXPECT_EQ(host.clock, QString("05/06/2025 12:34:56"));

    link.requestStop();
    EXPECT_TRUE(runUntil([&] { return link.state().SessionEnded; }));

    // Stopped before the port closes, so no turn of the session runs against a closed port.
    ticker.stop();
    port.close();
}
