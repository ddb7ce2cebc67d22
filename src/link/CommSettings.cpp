/*
 * Loads and saves the link's port, dialer and modem settings as three registry groups of one
 * IniFile, each through a pair of read and write functions driven by key tables. loadGroup and
 * saveGroup wrap each pair in one open and close of the file. The read side clamps stored values
 * that are out of range. CommSettings() holds the program-wide values that LoadCommSettings fills
 * and the Save functions write. The rest builds the port dialog's item list and maps between items
 * and connection type, port number and speed.
 */
#include "link/CommSettings.h"

#include "platform/UserRegistry.h"

#include <algorithm>

namespace panellink {

namespace {

const QString PortGroup = QStringLiteral("Software\\Security\\Port");
const QString DialerGroup = QStringLiteral("Software\\Security\\Dialer");
const QString ModemGroup = QStringLiteral("Software\\Security\\Modem");

// Reads a group; when it cannot be read, writes it from the values held and
// reads it again. Only a file that is there but could not be read whole is
// written so (one not there yet reads whole, every value its default), and
// the file refuses that write, having told at its read why: there is nothing
// more to tell of it.
template <typename Settings, typename Read, typename Write>
void loadGroup(const QString& keyPath, Settings& s, platform::IniFile& file, Read read, Write write)
{
    platform::RegistryGroup group(keyPath, file);
    if (!group.readable())
        write(s, group);
    // Held open, the file is read once for the group, not again for every value.
    file.open();
    // Any value absent from the group takes the default passed to each read.
    read(s, group);
    file.close();
}

void readPort(PortSettings& s, const platform::RegistryGroup& g)
{
    // A default-constructed struct supplies each missing value's default, so defaults live only in
    // the header.
    const PortSettings d;
    s.ConnectionType = g.readInteger(QStringLiteral("PortDev"), d.ConnectionType);
    s.PortName = g.readString(QStringLiteral("ComPort"), d.PortName);
    s.PortNumber = g.readInteger(QStringLiteral("PortID"), d.PortNumber);
    const int baud = g.readInteger(QStringLiteral("QF27_BaudRate"), d.PortBaud);
    // A nonstandard speed falls back to 300: a stored 14400 gives 1440, which is not in the list,
    // so 300 is used, while 9600 gives 960 and is kept.
    s.PortBaud = IsStandardBaud(baud) ? baud : 300;
    s.PortParity = g.readInteger(QStringLiteral("Parity"), d.PortParity);
    const int dataBits = g.readInteger(QStringLiteral("DataBits"), d.PortDataBits);
    // Data bits outside 5..8 become 8 and stop bits outside 1..2 become 1; parity is taken as
    // stored.
    s.PortDataBits = (dataBits >= 5 && dataBits <= 8) ? dataBits : 8;
    const int stopBits = g.readInteger(QStringLiteral("StopBits"), d.PortStopBits);
    s.PortStopBits = (stopBits >= 1 && stopBits <= 2) ? stopBits : 1;
}

void writePort(const PortSettings& s, platform::RegistryGroup& g)
{
    // Uses the same key names readPort reads, so values that pass readPort's clamps come back
    // unchanged after a save and load.
    g.writeInteger(QStringLiteral("PortDev"), s.ConnectionType);
    g.writeString(QStringLiteral("ComPort"), s.PortName);
    g.writeInteger(QStringLiteral("PortID"), s.PortNumber);
    g.writeInteger(QStringLiteral("QF27_BaudRate"), s.PortBaud);
    g.writeInteger(QStringLiteral("Parity"), s.PortParity);
    g.writeInteger(QStringLiteral("DataBits"), s.PortDataBits);
    g.writeInteger(QStringLiteral("StopBits"), s.PortStopBits);
}

// Pairs a boolean value's name with the DialAbortFlags bit it sets.
struct AbortKey {
    const char* key;
    std::uint8_t bit;
};
constexpr AbortKey AbortKeys[] = {
    {"AbortOnVoice", dial_abort::OnVoice},         {"AbortOnBusy", dial_abort::OnBusy},
    {"AbortOnNoCarrier", dial_abort::OnNoCarrier}, {"AbortOnNoDialTone", dial_abort::OnNoDialTone},
    {"AbortOnError", dial_abort::OnError},
};

void readDialer(DialerSettings& s, const platform::RegistryGroup& g)
{
    const DialerSettings d;
    s.DialRetries = g.readInteger(QStringLiteral("Retries"), d.DialRetries);
    s.DialRetryWait = g.readInteger(QStringLiteral("RetryWait"), d.DialRetryWait);
    // The flags are rebuilt from zero. Each key's default is whether its bit is set in the default
    // flags, so AbortOnBusy defaults to false and AbortOnError to true.
    s.DialAbortFlags = 0;
    for (const AbortKey& k : AbortKeys)
        if (g.readBool(QString::fromLatin1(k.key), (d.DialAbortFlags & k.bit) != 0))
            s.DialAbortFlags |= k.bit;
}

void writeDialer(const DialerSettings& s, platform::RegistryGroup& g)
{
    g.writeInteger(QStringLiteral("Retries"), s.DialRetries);
    g.writeInteger(QStringLiteral("RetryWait"), s.DialRetryWait);
    // Writes one boolean per bit in the table; bits not listed there are not stored.
    for (const AbortKey& k : AbortKeys)
        g.writeBool(QString::fromLatin1(k.key), (s.DialAbortFlags & k.bit) != 0);
}

// One modem string: its value name, the ModemInfo member it fills, and the longest text kept on
// reading.
struct ModemText {
    const char* key;
    QString ModemInfo::*field;
    int width;
};
const ModemText ModemTexts[] = {
    {"InitCmd", &ModemInfo::InitCmd, ModemInfo::CommandWidth},
    {"DialCmd", &ModemInfo::DialCmd, ModemInfo::CommandWidth},
    {"DialTerm", &ModemInfo::DialTerm, ModemInfo::CommandWidth},
    {"DialCncl", &ModemInfo::DialCncl, ModemInfo::CommandWidth},
    {"HangupPrefix", &ModemInfo::HangupPrefix, ModemInfo::CommandWidth},
    {"Hangup", &ModemInfo::Hangup, ModemInfo::CommandWidth},
    {"Config", &ModemInfo::Config, ModemInfo::ConfigureWidth},
    {"Answer", &ModemInfo::Answer, ModemInfo::CommandWidth},
    {"OKMsg", &ModemInfo::OKMsg, ModemInfo::ResponseWidth},
    {"Connect", &ModemInfo::Connect, ModemInfo::ResponseWidth},
    {"Busy", &ModemInfo::Busy, ModemInfo::ResponseWidth},
    {"Voice", &ModemInfo::Voice, ModemInfo::ResponseWidth},
    {"Carrier", &ModemInfo::Carrier, ModemInfo::ResponseWidth},
    {"Tone", &ModemInfo::Tone, ModemInfo::ResponseWidth},
    {"Error", &ModemInfo::Error, ModemInfo::ResponseWidth},
    {"Ring", &ModemInfo::Ring, ModemInfo::ResponseWidth},
};

void readModem(ModemInfo& s, const platform::RegistryGroup& g)
{
    const ModemInfo d;
    for (const ModemText& t : ModemTexts)
        s.*t.field = g.readString(QString::fromLatin1(t.key), d.*t.field).left(t.width);
    s.Locked = g.readBool(QStringLiteral("Locked"), d.Locked);
    // Locked and DefBaud are taken as stored, with no range check.
    s.DefBaud = g.readInteger(QStringLiteral("DefBaud"), d.DefBaud);
}

void writeModem(const ModemInfo& s, platform::RegistryGroup& g)
{
    for (const ModemText& t : ModemTexts)
        g.writeString(QString::fromLatin1(t.key), s.*t.field);
    g.writeBool(QStringLiteral("Locked"), s.Locked);
    g.writeInteger(QStringLiteral("DefBaud"), s.DefBaud);
}

// Writes a group in one write of the file.
template <typename Settings, typename Write>
bool saveGroup(const QString& keyPath, const Settings& s, platform::IniFile& file, Write write)
{
    // Opening first keeps the group's writes together until flush, which commits them; the result
    // is flush's, and close runs either way.
    platform::RegistryGroup group(keyPath, file);
    file.open();
    write(s, group);
    const bool written = file.flush();
    file.close();
    return written;
}

// The port number written after a list prefix; 0 when none follows.
int numberAfter(const QString& item, const QString& prefix)
{
    // The first occurrence counts. "Modem via COM 3" gives 3, because the remainder " 3" is
    // trimmed, while "Modem via COMx" fails toInt and gives 0.
    const int at = item.indexOf(prefix);
    if (at < 0)
        return 0;
    bool ok = false;
    const int n = item.mid(at + prefix.size()).trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

CommSettingsValues& CommSettings()
{
    // Created on first call with every struct default, so callers before LoadCommSettings see the
    // defaults.
    static CommSettingsValues values;
    return values;
}

bool IsStandardBaud(int speed)
{
    // Compares speed / 10: 19200 gives 1920 and 115200 gives 11520, both accepted, while 14400
    // gives 1440, which is rejected.
    switch (speed / 10) {
    case 30: case 60: case 120: case 240: case 480: case 960:
    case 1920: case 3840: case 5760: case 11520:
        return true;
    default:
        return false;
    }
}

// Each wrapper binds a group's key path to its read and write pair.
void loadPortSettings(PortSettings& s, platform::IniFile& file) { loadGroup(PortGroup, s, file, readPort, writePort); }
bool savePortSettings(const PortSettings& s, platform::IniFile& file) { return saveGroup(PortGroup, s, file, writePort); }
void loadDialerSettings(DialerSettings& s, platform::IniFile& file) { loadGroup(DialerGroup, s, file, readDialer, writeDialer); }
bool saveDialerSettings(const DialerSettings& s, platform::IniFile& file)
{
    return saveGroup(DialerGroup, s, file, writeDialer);
}
void loadModemSettings(ModemInfo& s, platform::IniFile& file) { loadGroup(ModemGroup, s, file, readModem, writeModem); }
bool saveModemSettings(const ModemInfo& s, platform::IniFile& file) { return saveGroup(ModemGroup, s, file, writeModem); }

void LoadCommSettings()
{
    // All three groups come from the same user registry file, in the order port, dialer, modem,
    // each with its own open and close.
    platform::IniFile& file = platform::UserRegistry::file();
    loadPortSettings(CommSettings().port, file);
    loadDialerSettings(CommSettings().dialer, file);
    loadModemSettings(CommSettings().modem, file);
}

bool SavePortSettings() { return savePortSettings(CommSettings().port, platform::UserRegistry::file()); }
bool SaveDialerSettings() { return saveDialerSettings(CommSettings().dialer, platform::UserRegistry::file()); }
bool SaveModemSettings() { return saveModemSettings(CommSettings().modem, platform::UserRegistry::file()); }

QStringList buildPortList(const QList<int>& availablePorts, const PortListTexts& texts)
{
    // Sorts a copy, so the caller's list is untouched; duplicate ports produce duplicate items.
    QList<int> ports = availablePorts;
    std::sort(ports.begin(), ports.end());
    QStringList items;
    // "None" sits at index 0, modem items at 1..n and direct items at n+1..2n. Ports {3,1} give
    // None, modem 1, modem 3, direct 1, direct 3, each item being the prefix followed directly by
    // the number.
    items << texts.none;
    for (int n : ports)
        items << texts.modemPrefix + QString::number(n);
    for (int n : ports)
        items << texts.directPrefix + QString::number(n);
    return items;
}

int portListIndexFor(const QStringList& items, int connectionType, int portNumber, const PortListTexts& texts)
{
    switch (connectionType) {
    case 0:
        // Type 0 relies on "None" being first and picks index 0 unless the list is empty.
        return items.isEmpty() ? -1 : 0;
    case 1:
        // A port not in the list, for example one no longer available, makes indexOf return -1.
        return items.indexOf(texts.modemPrefix + QString::number(portNumber));
    case 2:
        return items.indexOf(texts.directPrefix + QString::number(portNumber));
    default:
        return -1;
    }
}

PortChoice portChoiceForItem(const QString& item, int index, const PortListTexts& texts, bool gsmConnection)
{
    // Index 0 means "None" whatever its text says.
    if (index == 0)
        return PortChoice{0, 0, 19200, false};
    // An empty prefix is skipped because every string contains it. Direct is tested first, so an
    // item containing both prefixes counts as direct.
    if (!texts.directPrefix.isEmpty() && item.contains(texts.directPrefix))
        return PortChoice{2, numberAfter(item, texts.directPrefix), 9600, true};
    if (!texts.modemPrefix.isEmpty() && item.contains(texts.modemPrefix))
        return PortChoice{1, numberAfter(item, texts.modemPrefix), gsmConnection ? 9600 : 300, true};
    // An item matching neither prefix is treated as "None".
    return PortChoice{0, 0, 19200, false};
}

} // namespace panellink
