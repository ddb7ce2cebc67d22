// USB serial adapters get COM numbers of their own, in a fake device folder.
#include "platform/IniFile.h"
#include "platform/PortNames.h"
#include "platform/UsbPortNumbers.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <grp.h>
#include <unistd.h>

using namespace platform;

namespace {

struct UsbPorts : ::testing::Test {
    TempDir dir;
    // Members are initialised in declaration order, so dir must come before folders and settings,
    // which both take paths inside it.
    SerialDeviceFolders folders{dir.file("dev"), dir.file("dev/serial/by-id"), dir.file("sys")};
    IniFile settings{dir.file("Registry.ini")};

    void SetUp() override
    {
        QDir().mkpath(folders.stableNames);
        // Four ttyS nodes, two with a port behind them.
        for (int n = 0; n < 4; ++n) {
            dir.write(QString("dev/ttyS%1").arg(n), "");
            QDir().mkpath(dir.file(QString("sys/ttyS%1").arg(n)));
            // ttyS0 and ttyS1 get type 4 and the other two get 0; from this, builtInPortCount is
            // expected to count 2.
            dir.write(QString("sys/ttyS%1/type").arg(n), n < 2 ? "4\n" : "0\n");
        }
        for (const char* d : {"ttyUSB0", "ttyUSB1", "ttyACM0"})
            dir.write(QString("dev/") + d, "");
        link("usb-FTDI_FT232R_A1-if00-port0", "ttyUSB0");
        link("usb-Prolific_2303-if00-port0", "ttyUSB1");
        // Points at ttyUSB9, which has no node, so this adapter gets no number: only three ports
        // are numbered below.
        link("usb-Unplugged-if00-port0", "ttyUSB9");
        // Because COM4 is already taken, the numbering has to skip it and the adapters get 3, 5
        // and 6.
        settings.writeString("Ports", "COM4", "/dev/pts/7"); // the simulated panel, mapped by hand
    }
    void link(const QString& name, const QString& device)
    {
        const QString path = folders.stableNames + "/" + name;
        // QFile::link does not overwrite an existing entry, so the old link is removed first; the
        // tests rely on this when they re-link an adapter to another device.
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(folders.devices + "/" + device, path));
    }
    QString port(int n) { return settings.readString("Ports", QString("COM%1").arg(n)); }
};

} // namespace

TEST_F(UsbPorts, AdaptersGetTheNextFreeNumbersAfterTheBuiltInPortsAndKeepThem)
{
    EXPECT_EQ(builtInPortCount(folders), 2);
    // Numbers start after the two built-in ports and skip COM4, so ttyUSB0, ttyUSB1 and ttyACM0
    // get 3, 5 and 6 in that order.
    EXPECT_EQ(numberUsbSerialPorts(settings, folders), (QList<int>{3, 5, 6}));
    EXPECT_EQ(port(3), folders.stableNames + "/usb-FTDI_FT232R_A1-if00-port0");
    EXPECT_EQ(port(4), "/dev/pts/7");
    EXPECT_EQ(port(5), folders.stableNames + "/usb-Prolific_2303-if00-port0");
    EXPECT_EQ(port(6), folders.devices + "/ttyACM0") << "no stable name: its device";

    // The next start, with the two adapters swapped between sockets: nothing changes.
    link("usb-FTDI_FT232R_A1-if00-port0", "ttyUSB1");
    link("usb-Prolific_2303-if00-port0", "ttyUSB0");
    // A fresh IniFile reads what the first run saved, just as a new start of the program would.
    IniFile nextRun(dir.file("Registry.ini"));
    // Ports are mapped by stable name, so swapping the sockets changes no mapping and no new
    // numbers are handed out.
    EXPECT_TRUE(numberUsbSerialPorts(nextRun, folders).isEmpty());
    EXPECT_EQ(nextRun.readString("Ports", "COM3"), folders.stableNames + "/usb-FTDI_FT232R_A1-if00-port0");
    const auto lookup = [&](const QString& key) { return nextRun.readString("Ports", key); };
    EXPECT_EQ(serialDeviceForPort(3, lookup), folders.stableNames + "/usb-FTDI_FT232R_A1-if00-port0");

    // A new adapter takes the lowest free number.
    dir.write("dev/ttyUSB2", "");
    link("usb-Silabs_CP2102-if00-port0", "ttyUSB2");
    // COM3 to COM6 are all taken, so the new adapter gets 7.
    EXPECT_EQ(numberUsbSerialPorts(nextRun, folders), QList<int>{7});
}

TEST_F(UsbPorts, AnAdapterMappedByHandUnderAnotherNameIsLeftAlone)
{
    // ttyUSB0 is already mapped by its device path under COM9, so it is not numbered again; the
    // Prolific adapter takes 3 and ttyACM0 takes 5.
    settings.writeString("Ports", "COM9", folders.devices + "/ttyUSB0");
    EXPECT_EQ(numberUsbSerialPorts(settings, folders), (QList<int>{3, 5}));
    EXPECT_EQ(port(3), folders.stableNames + "/usb-Prolific_2303-if00-port0");
    EXPECT_EQ(port(9), folders.devices + "/ttyUSB0");
}

TEST(PortPermission, TheMessageSaysHowToGetAtTheDevice)
{
    // The expected advice names the group that owns serial devices, looked up as dialout or,
    // failing that, uucp.
    const group* serial = getgrnam("dialout");
    if (!serial)
        serial = getgrnam("uucp");
    ASSERT_NE(serial, nullptr) << "no group of serial devices on this machine";
    const QString serialGroup = QString::fromLatin1(serial->gr_name);
    struct Case {
        const char* owner;
        gid_t gid;
        QStringList says;
        QStringList neverSays;
    };
    const Case cases[] = {
        {"a group of its own", serial->gr_gid,
         {QString("belongs to group \"%1\"").arg(serialGroup), "sudo usermod -aG " + serialGroup},
         {"udev"}},
        // Joining root is no answer: the device wants a rule that gives it away.
        {"root alone", 0,
         {"is not accessible to this user", "udev rule", QString("GROUP=\"%1\"").arg(serialGroup),
          "KERNEL==\"ttyUSB0\"", "sudo usermod -aG " + serialGroup},
         {"group \"root\"", "usermod -aG root"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner);
        TempDir dir;
        dir.write("ttyUSB0", "");
        // The node is given the case's group, so permissionDeniedText sees a device of the serial
        // group in the first case and of root alone in the second.
        ASSERT_EQ(chown(QFile::encodeName(dir.file("ttyUSB0")).constData(), getuid(), c.gid), 0);
        const QString text = permissionDeniedText(dir.file("ttyUSB0"));
        EXPECT_TRUE(text.startsWith("Permission denied: " + dir.file("ttyUSB0"))) << text.toStdString();
        for (const QString& part : c.says)
            EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in " << text.toStdString();
        for (const QString& part : c.neverSays)
            EXPECT_FALSE(text.contains(part)) << part.toStdString() << " in " << text.toStdString();
    }
}
