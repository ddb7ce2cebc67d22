/*
 * Maps a COM number to a serial device: a non-blank answer from the lookup for "COMn" wins, else
 * /dev/ttyS numbered from zero (COM1 gives /dev/ttyS0). A number below 1 gives an empty name.
 */
#include "platform/PortNames.h"

namespace platform {

QString serialDeviceForPort(int comNumber, const std::function<QString(const QString& key)>& portsLookup)
{
    if (comNumber < 1)
        return {};
    if (portsLookup) {
        const QString mapped = portsLookup(QStringLiteral("COM%1").arg(comNumber)).trimmed();
        if (!mapped.isEmpty())
            return mapped;
    }
    return QStringLiteral("/dev/ttyS%1").arg(comNumber - 1);
}

} // namespace platform
