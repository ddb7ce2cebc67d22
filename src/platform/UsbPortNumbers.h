#pragma once
#include "platform/IniFile.h"

#include <QList>
#include <QString>

namespace platform {

// Where the machine lists its serial devices; tests point these at folders
// of their own.
struct SerialDeviceFolders {
    QString devices = QStringLiteral("/dev");                  // ttyS*, ttyUSB*, ttyACM*
    QString stableNames = QStringLiteral("/dev/serial/by-id"); // one link per USB adapter
    QString ttyClass = QStringLiteral("/sys/class/tty");       // ttyS<n>/type: 0 when no port is there
};

// As Windows does: each USB serial adapter gets a COM number of its own the
// first time it is seen, the lowest one above the built-in ports that no
// entry of section "Ports" holds, and keeps it: the key "COM<n>" names the
// adapter by its stable name, so it stays the same port whichever socket it
// is plugged into. Adapters already named there (by any of their names) are
// left alone. Returns the numbers given now.
QList<int> numberUsbSerialPorts(IniFile& settings, const SerialDeviceFolders& folders = {});

// The built-in ports: COM1 up to the highest /dev/ttyS<n> with a port behind it.
int builtInPortCount(const SerialDeviceFolders& folders = {});

// What to tell an operator whose account may not open the device: the group
// that owns it and how to join it, or, for a device of root alone, how to
// give it to the group of serial devices.
QString permissionDeniedText(const QString& device);

} // namespace platform
