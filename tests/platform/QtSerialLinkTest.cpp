// The program's port over a real pseudo-terminal whose far end goes away.
#include "platform/QtSerialLink.h"
#include "platform/MessageTexts.h"
#include "platform/PortAvailability.h"
#include "support/RealTimeWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <fcntl.h>
#include <unistd.h>

namespace {

double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Runs the event loop for ms milliseconds of wall time.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct PseudoTerminal {
    int master = -1;
    QString device;
    PseudoTerminal()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            device = QString::fromLocal8Bit(ptsname(master));
    }
    ~PseudoTerminal() { closeFarEnd(); }
    void closeFarEnd()
    {
        if (master >= 0)
            ::close(master);
        master = -1;
    }
};

} // namespace

TEST(QtSerialLink, AFarEndThatClosesIsReportedOnceAndDoesNotSpin)
{
    PseudoTerminal pty;
    ASSERT_FALSE(pty.device.isEmpty());
    platform::QtSerialLink port;
    QString error;
    ASSERT_TRUE(port.open(pty.device, platform::LineSettings{}, &error)) << error.toStdString();
    QStringList reasons;
    QObject::connect(&port, &platform::SerialLink::lost, [&](const QString& r) { reasons << r; });
    ASSERT_EQ(::write(pty.master, "ab", 2), 2);
    QByteArray got;
    EXPECT_TRUE(runUntil([&] {
        got += port.readAll();
        return got.size() >= 2;
    }));
    EXPECT_EQ(got, QByteArray("ab"));

    pty.closeFarEnd();
    const double cpu0 = processCpuSeconds();
    ASSERT_TRUE(runUntil([&] { return !reasons.isEmpty(); }));
    runFor(1000); // the loop keeps running on the dead device
    const double cpu = processCpuSeconds() - cpu0;
    ASSERT_EQ(reasons.size(), 1);
    EXPECT_FALSE(reasons[0].isEmpty());
    EXPECT_FALSE(port.isOpen());
    EXPECT_LT(cpu, 0.2) << "the event loop spins on the dead device";
}

// Told that a frame's rest is on its way, the port holds its announcement
// back while the bytes come, then hands them over whole: none lost, none
// twice, whether the port had read one of them before it stopped reading
// or more still waited in the device.
TEST(QtSerialLink, BytesGatheredForAFrameAreAnnouncedWholeWhenTheGatheringEnds)
{
    for (const int comingDuringGathering : {1, 9}) {
        SCOPED_TRACE(comingDuringGathering);
        PseudoTerminal pty;
        ASSERT_FALSE(pty.device.isEmpty());
        platform::QtSerialLink port;
        ASSERT_TRUE(port.open(pty.device, platform::LineSettings{}, nullptr));
        QByteArray received;
        int announcements = 0;
        QObject::connect(&port, &platform::SerialLink::bytesArrived, [&] {
            ++announcements;
            received += port.readAll();
        });
        ASSERT_EQ(::write(pty.master, "\x1B", 1), 1);
        ASSERT_TRUE(runUntil([&] { return announcements == 1; }));

        port.expect(40);
        ASSERT_TRUE(port.gathering());
        const QByteArray rest = QByteArray("\xA6\x29M0123456789").left(comingDuringGathering);
        ASSERT_EQ(::write(pty.master, rest.constData(), rest.size()), rest.size());
        for (int i = 0; i < 20 && port.gathering(); ++i) {
            QCoreApplication::processEvents();
            EXPECT_EQ(announcements, 1) << "announced while gathering";
        }
        port.endGathering();
        EXPECT_FALSE(port.gathering());
        ASSERT_TRUE(runUntil([&] { return received.size() >= 1 + rest.size(); }));
        runFor(20);
        EXPECT_EQ(received, "\x1B" + rest);
    }
}

// A device that another copy of the program holds is in use, for root as
// for anyone: no right would open it, so none is asked for.
TEST(QtSerialLink, ADeviceHeldByAnotherCopyIsReportedInUse)
{
    PseudoTerminal pty;
    ASSERT_FALSE(pty.device.isEmpty());
    platform::QtSerialLink holder;
    QString error;
    ASSERT_TRUE(holder.open(pty.device, platform::LineSettings{}, &error)) << error.toStdString();
    EXPECT_TRUE(platform::isDeviceInUse(pty.device));

    platform::QtSerialLink second;
    EXPECT_FALSE(second.open(pty.device, platform::LineSettings{}, &error));
    EXPECT_TRUE(error.startsWith(pty.device + " is in use by another program")) << error.toStdString();
    EXPECT_FALSE(error.contains("root")) << error.toStdString();

    // Once it is let go it opens again.
    holder.close();
    EXPECT_FALSE(platform::isDeviceInUse(pty.device));
    EXPECT_TRUE(second.open(pty.device, platform::LineSettings{}, &error)) << error.toStdString();
}

TEST(QtSerialLink, ADeviceThatIsNotThereIsSaidSoInTheLanguageInUse)
{
    platform::setMessageTextSource([](int n) { return QStringLiteral("<%1>").arg(n); });
    platform::QtSerialLink port;
    QString error;
    EXPECT_FALSE(port.open(QStringLiteral("/dev/ttyQMXnone"), platform::LineSettings{}, &error));
    EXPECT_EQ(error, QStringLiteral("<%1>").arg(platform::own_text::NoSuchDevice)) << "not Qt's English";
    platform::setMessageTextSource({});
}
