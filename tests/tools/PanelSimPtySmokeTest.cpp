// Real-time smoke test: the program's QSerialPort link against the
// simulated panel's pseudo-terminal. Bounded to a few seconds.
#include "link/LinkHost.h"
#include "link/LinkSession.h"
#include "link/TraceLog.h"
#include "platform/QtSerialLink.h"
#include "platform/SteadyTickClock.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ClockHost : public panellink::LinkHost {
public:
    QString clock;
    void showClock(const QString& text) override { clock = text; }
};

bool runUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

} // namespace

TEST(PanelSimPty, IdentifyClockAndQuitOverARealPort)
{
    QProcess sim;
    sim.start(QStringLiteral(PANEL_SIM_PATH), {"--version", "1C", "--pace"});
    ASSERT_TRUE(sim.waitForStarted(3000));
    ASSERT_TRUE(sim.waitForReadyRead(3000));
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    ASSERT_TRUE(device.startsWith("/dev/")) << device.toStdString();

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
    QObject::connect(&ticker, &QTimer::timeout, [&] { link.service(); });
    ticker.start(10);

    link.beginDirectSession();
    EXPECT_TRUE(runUntil([&] { return link.state().InSession && !host.clock.isEmpty(); }, 5000));
    EXPECT_EQ(link.state().Identity.dataVersion, 0x1C);
    EXPECT_EQ(host.clock, QString("05/06/2025 12:34:56"));

    link.requestStop();
    EXPECT_TRUE(runUntil([&] { return link.state().SessionEnded; }, 4000));

    ticker.stop();
    port.close();
    sim.terminate();
    if (!sim.waitForFinished(2000))
        sim.kill();
}
