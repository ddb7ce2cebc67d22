/*
 * Tests the port, dialer and modem settings stored in an INI-style registry file, the baud check,
 * the global settings object and the port list used to pick a connection. Loading fills defaults
 * wherever keys are missing or values fall outside their ranges, and it never creates the file.
 * Saving writes the keys other programs of the family read, and it reports failure with a reason
 * when the path cannot be written. The port list functions turn available port numbers into items
 * and turn an item back into a connection type, port and baud.
 */
#include "link/CommSettings.h"
#include "platform/IniFile.h"
#include "platform/UserRegistry.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace panellink;

namespace {

// The file sits in a "sub" folder that does not exist yet, so a check that the file is absent also
// shows that loading created nothing.
struct RegistryFixture : ::testing::Test {
    TempDir dir;
    QString path = dir.file(QStringLiteral("sub/Registry.ini"));
    platform::IniFile file{path};

    // Writes one value through a registry group, as the code under test would store it.
    void store(const char* group, const char* key, const QString& value)
    {
        platform::RegistryGroup(QString::fromLatin1(group), file).writeString(QString::fromLatin1(key), value);
    }
};

} // namespace

// Speeds are compared by their tenths: 9609 / 10 = 960, the same as 9600, so it counts; 9700 / 10
// = 970 and 115210 / 10 = 11521 match nothing; zero, negative numbers and 14400 are rejected.
TEST(CommSettings, StoredSpeedIsJudgedByItsTenths)
{
    const struct {
        int speed;
        bool standard;
    } cases[] = {{300, true}, {9600, true}, {9601, true}, {9609, true}, {9700, false},
                 {115200, true}, {115209, true}, {115210, false}, {19200, true}, {14400, false}, {0, false}, {-9600, false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsStandardBaud(c.speed), c.standard) << c.speed;
}

TEST_F(RegistryFixture, MissingKeysGiveTheDefaultsAndWriteNothing)
{
    // Fields are changed before loading to prove that the load overwrites them with defaults.
    PortSettings port;
    port.PortName = QStringLiteral("changed");
    port.PortBaud = 9600;
    DialerSettings dialer;
    dialer.DialAbortFlags = 0;
    ModemInfo modem;
    modem.Ring = QStringLiteral("x");
    loadPortSettings(port, file);
    loadDialerSettings(dialer, file);
    loadModemSettings(modem, file);

    EXPECT_EQ(port.ConnectionType, 1);
    EXPECT_EQ(port.PortName, QStringLiteral("COM1"));
    EXPECT_EQ(port.PortNumber, 1);
    EXPECT_EQ(port.PortBaud, 300);
    EXPECT_EQ(port.PortDataBits, 8);
    EXPECT_EQ(port.PortStopBits, 1);
    EXPECT_EQ(dialer.DialRetries, 10);
    EXPECT_EQ(dialer.DialRetryWait, 5);
    EXPECT_EQ(dialer.DialAbortFlags, 0x1C); // no carrier, no dial tone, error
    EXPECT_EQ(modem.Ring, QStringLiteral("RING"));
    EXPECT_EQ(modem.InitCmd, QStringLiteral("ATS10=200^M"));
    EXPECT_TRUE(modem.Locked);
    EXPECT_FALSE(QFile::exists(path));
}

// Per the cases: a speed that fails the check, or that is not a number, becomes 300; data bits 4
// and 9 become 8 while 5 and 7 stay; stop bits 0 and 3 become 1 while 1 and 2 stay.
TEST_F(RegistryFixture, StoredValuesOutsideTheirRangesAreReplaced)
{
    const struct {
        const char* baud;
        const char* dataBits;
        const char* stopBits;
        int wantBaud, wantData, wantStop;
    } cases[] = {
        {"9601", "7", "2", 9601, 7, 2},
        {"9700", "4", "0", 300, 8, 1},
        {"115200", "9", "3", 115200, 8, 1},
        {"garbage", "5", "1", 300, 5, 1},
    };
    // Each case overwrites the same three keys in the same file, so no earlier case leaks into a
    // later one.
    for (const auto& c : cases) {
        store("Software\\Security\\Port", "QF27_BaudRate", QString::fromLatin1(c.baud));
        store("Software\\Security\\Port", "DataBits", QString::fromLatin1(c.dataBits));
        store("Software\\Security\\Port", "StopBits", QString::fromLatin1(c.stopBits));
        PortSettings s;
        loadPortSettings(s, file);
        EXPECT_EQ(s.PortBaud, c.wantBaud) << c.baud;
        EXPECT_EQ(s.PortDataBits, c.wantData) << c.dataBits;
        EXPECT_EQ(s.PortStopBits, c.wantStop) << c.stopBits;
    }
}

TEST_F(RegistryFixture, GroupsRoundTripUnderTheirKeysAndModemTextsAreCutToWidth)
{
    // In order: connection type, port name, port number, baud, parity, data bits and stop bits.
    PortSettings port{2, QStringLiteral("COM12"), 12, 9600, 1, 7, 2};
    // Retries, wait between retries, and the abort flags.
    DialerSettings dialer{3, 30, dial_abort::OnVoice | dial_abort::OnError};
    ModemInfo modem;
    // Texts longer than their widths, to check that after the round trip each is cut to
    // CommandWidth, ConfigureWidth or ResponseWidth.
    modem.DialCmd = QString(60, QLatin1Char('D'));
    modem.Config = QString(300, QLatin1Char('C'));
    modem.Busy = QString(30, QLatin1Char('B'));
    modem.Locked = false;
    modem.DefBaud = 2400;
    EXPECT_TRUE(savePortSettings(port, file));
    EXPECT_TRUE(saveDialerSettings(dialer, file));
    EXPECT_TRUE(saveModemSettings(modem, file));

    // Keys as other programs of the family read them.
    platform::IniFile raw(path);
    // A second IniFile on the same path reads back the raw key names, to check the stored layout
    // itself.
    EXPECT_EQ(raw.readInteger(QStringLiteral("Software\\Security\\Port"), QStringLiteral("PortDev"), 0), 2);
    EXPECT_EQ(raw.readString(QStringLiteral("Software\\Security\\Port"), QStringLiteral("ComPort")), QStringLiteral("COM12"));
    EXPECT_TRUE(raw.readBool(QStringLiteral("Software\\Security\\Dialer"), QStringLiteral("AbortOnVoice"), false));
    // The abort flags are stored as separate booleans: only voice and error were set, so
    // AbortOnNoCarrier reads false.
    EXPECT_FALSE(raw.readBool(QStringLiteral("Software\\Security\\Dialer"), QStringLiteral("AbortOnNoCarrier"), true));

    PortSettings p2;
    DialerSettings d2;
    ModemInfo m2;
    loadPortSettings(p2, raw);
    loadDialerSettings(d2, raw);
    loadModemSettings(m2, raw);
    EXPECT_EQ(p2.ConnectionType, 2);
    EXPECT_EQ(p2.PortName, QStringLiteral("COM12"));
    EXPECT_EQ(p2.PortNumber, 12);
    EXPECT_EQ(p2.PortBaud, 9600);
    EXPECT_EQ(p2.PortParity, 1);
    EXPECT_EQ(d2.DialRetries, 3);
    EXPECT_EQ(d2.DialRetryWait, 30);
    EXPECT_EQ(d2.DialAbortFlags, dial_abort::OnVoice | dial_abort::OnError);
    EXPECT_EQ(m2.DialCmd.size(), ModemInfo::CommandWidth);
    EXPECT_EQ(m2.Config.size(), ModemInfo::ConfigureWidth);
    EXPECT_EQ(m2.Busy.size(), ModemInfo::ResponseWidth);
    EXPECT_FALSE(m2.Locked);
    EXPECT_EQ(m2.DefBaud, 2400);
}

TEST_F(RegistryFixture, AnUnreadableFileGivesTheDefaultsStaysAsItIsAndRefusesSaves)
{
    // A folder where the file should be: there, but not readable as a file.
    ASSERT_TRUE(QDir().mkpath(path));
    PortSettings port;
    port.PortName = QStringLiteral("changed");
    port.PortNumber = 7;
    ModemInfo modem;
    modem.Ring = QStringLiteral("x");
    // With the path unreadable as a file, loading must still replace the changed fields with the
    // defaults.
    loadPortSettings(port, file);
    loadModemSettings(modem, file);
    EXPECT_EQ(port.PortName, QStringLiteral("COM1"));
    EXPECT_EQ(port.PortNumber, 1);
    EXPECT_EQ(modem.Ring, QStringLiteral("RING"));
    // A save says it did not reach the file, and why, for the caller to tell.
    EXPECT_FALSE(savePortSettings(port, file));
    EXPECT_FALSE(saveModemSettings(modem, file));
    EXPECT_FALSE(file.lastError().isEmpty());
    // The failed saves leave the folder in place.
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// The global load and save go to the file given to UserRegistry; the last line resets the global
// values so later tests start from defaults.
TEST(CommSettings, GlobalLoadUsesTheUserRegistryFile)
{
    TempDir dir;
    platform::UserRegistry::setFileName(dir.file(QStringLiteral("Registry.ini")));
    CommSettings().port.PortNumber = 4;
    SavePortSettings();
    CommSettings().port.PortNumber = 9;
    LoadCommSettings();
    EXPECT_EQ(CommSettings().port.PortNumber, 4);
    CommSettings() = CommSettingsValues{};
}

namespace {
// Prefixes for modem and direct items, and the label of the no-port item.
const PortListTexts Texts{QStringLiteral("Modem via COM"), QStringLiteral("Direct via COM"), QStringLiteral("None")};
}

// Ports given as {3, 1} come out ascending, under the no-port item; an index is looked up by type
// and port, and a port missing from the list gives -1.
TEST(PortList, ListsNoneThenModemThenDirectPortsAscending)
{
    const QStringList items = buildPortList({3, 1}, Texts);
    EXPECT_EQ(items, (QStringList{QStringLiteral("None"), QStringLiteral("Modem via COM1"), QStringLiteral("Modem via COM3"),
                                  QStringLiteral("Direct via COM1"), QStringLiteral("Direct via COM3")}));
    EXPECT_EQ(portListIndexFor(items, 0, 0, Texts), 0);
    EXPECT_EQ(portListIndexFor(items, 1, 3, Texts), 2);
    EXPECT_EQ(portListIndexFor(items, 2, 1, Texts), 3);
    EXPECT_EQ(portListIndexFor(items, 2, 12, Texts), -1); // port 12 not available
    EXPECT_EQ(portListIndexFor(buildPortList({12}, Texts), 2, 12, Texts), 2);
}

// A choice holds type, port, baud and a flag; direct ports use 9600, modem ports 300 (9600 when
// the gsm argument is true), and an unknown item is treated like the no-port item.
TEST(PortList, ChoiceOfEachKindOfItem)
{
    const struct {
        QString item;
        int index;
        bool gsm;
        PortChoice want;
    } cases[] = {
        {QStringLiteral("None"), 0, false, {0, 0, 19200, false}},
        {QStringLiteral("Direct via COM12"), 3, false, {2, 12, 9600, true}},
        {QStringLiteral("Modem via COM3"), 2, false, {1, 3, 300, true}},
        {QStringLiteral("Modem via COM3"), 2, true, {1, 3, 9600, true}},
        {QStringLiteral("something else"), 4, false, {0, 0, 19200, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(portChoiceForItem(c.item, c.index, Texts, c.gsm), c.want) << c.item.toStdString();
}
