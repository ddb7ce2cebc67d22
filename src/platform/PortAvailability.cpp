#include "platform/PortAvailability.h"

#include "platform/PortNames.h"
#include "platform/UserRegistry.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

QString comPortDevice(int comNumber)
{
    return serialDeviceForPort(comNumber, [](const QString& key) {
        return UserRegistry::file().readString(QStringLiteral("Ports"), key);
    });
}

bool isComPortAvailable(int comNumber)
{
    const QString device = comPortDevice(comNumber);
    if (device.isEmpty() || !QFile::exists(device))
        return false;
    // Opened without becoming the controlling terminal and without waiting
    // for a carrier; a serial device with no hardware behind it fails here.
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace platform
