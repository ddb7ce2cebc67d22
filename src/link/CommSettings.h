#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace platform {
class IniFile;
}

namespace panellink {

// Group "Software\Security\Port".
struct PortSettings {
    int ConnectionType = 1; // 0 none, 1 modem via COM port, 2 direct via COM port
    QString PortName = QStringLiteral("COM1");
    int PortNumber = 1;
    int PortBaud = 300;
    int PortParity = 0;
    int PortDataBits = 8;
    int PortStopBits = 1;
};

// Group "Software\Security\Dialer".
namespace dial_abort {
constexpr std::uint8_t OnVoice = 0x01;
constexpr std::uint8_t OnBusy = 0x02;
constexpr std::uint8_t OnNoCarrier = 0x04;
constexpr std::uint8_t OnNoDialTone = 0x08;
constexpr std::uint8_t OnError = 0x10;
} // namespace dial_abort

struct DialerSettings {
    int DialRetries = 10;
    int DialRetryWait = 5; // seconds between tries
    std::uint8_t DialAbortFlags = dial_abort::OnNoCarrier | dial_abort::OnNoDialTone | dial_abort::OnError;
};

// Group "Software\Security\Modem": the modem component's strings, in its own
// notation ("^M" is a carriage return). The modem dialog edits them.
struct ModemInfo {
    static constexpr int CommandWidth = 41;
    static constexpr int ConfigureWidth = 255;
    static constexpr int ResponseWidth = 21;

    QString InitCmd = QStringLiteral("ATS10=200^M");
    QString DialCmd = QStringLiteral("ATDT");
    QString DialTerm = QStringLiteral("^M");
    QString DialCncl = QStringLiteral("+++^M");
    QString HangupPrefix = QStringLiteral("+++"); // held by the modem dialog
    QString Hangup = QStringLiteral("ATH^M");
    QString Config = QStringLiteral("ATS10=200^M");
    QString Answer = QStringLiteral("ATD^M");
    QString OKMsg = QStringLiteral("OK");
    QString Connect = QStringLiteral("CONNECT");
    QString Busy = QStringLiteral("BUSY");
    QString Voice = QStringLiteral("VOICE");
    QString Carrier = QStringLiteral("NO CARRIER");
    QString Tone = QStringLiteral("NO DIALTONE");
    QString Error = QStringLiteral("ERROR");
    QString Ring = QStringLiteral("RING");
    bool Locked = true;
    int DefBaud = 300;
};

// The link's settings, program-wide.
struct CommSettingsValues {
    PortSettings port;
    DialerSettings dialer;
    ModemInfo modem;
};
CommSettingsValues& CommSettings();

// The speeds a stored "QF27_BaudRate" may hold (tested on the value / 10).
bool IsStandardBaud(int speed);

// Each group is read value by value with its default; a group that cannot be
// read is written from the values held and read again. A save writes the
// group's values in one write of the file and returns false when the file
// refused it (its lastError() says why). The registry file is
// platform::UserRegistry's unless one is given.
void loadPortSettings(PortSettings& s, platform::IniFile& file);
bool savePortSettings(const PortSettings& s, platform::IniFile& file);
void loadDialerSettings(DialerSettings& s, platform::IniFile& file);
bool saveDialerSettings(const DialerSettings& s, platform::IniFile& file);
void loadModemSettings(ModemInfo& s, platform::IniFile& file);
bool saveModemSettings(const ModemInfo& s, platform::IniFile& file);

// On CommSettings() and the user's registry file.
void LoadCommSettings();
bool SavePortSettings();
bool SaveDialerSettings();
bool SaveModemSettings();

// What the port dialog's choice sets on its own port and connection type.
struct PortChoice {
    int connectionType = 0;
    int portNumber = 0;
    int baud = 19200;
    bool autoOpen = false;
    bool operator==(const PortChoice&) const = default;
};

// The texts of the port list: messages 123 ("Modem via COM"), 124 ("Direct
// via COM") and 288 ("None").
struct PortListTexts {
    QString modemPrefix;
    QString directPrefix;
    QString none;
};

// "None", then a modem item per available port, then a direct item per port,
// ports ascending.
QStringList buildPortList(const QList<int>& availablePorts, const PortListTexts& texts);
// The item that shows a connection type and port number; -1 when the list
// has no such item.
int portListIndexFor(const QStringList& items, int connectionType, int portNumber, const PortListTexts& texts);
// The choice an item stands for. A modem item runs at 9600 for a GSM
// connection, else at 300.
PortChoice portChoiceForItem(const QString& item, int index, const PortListTexts& texts, bool gsmConnection);

} // namespace panellink
