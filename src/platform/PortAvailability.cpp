#include "platform/PortAvailability.h"

#include "platform/PortNames.h"
#include "platform/UserRegistry.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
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

bool isDeviceInUse(const QString& device)
{
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return errno == EBUSY; // exclusive to its holder, and we are not root
    // Root opens an exclusive terminal all the same; the terminal still says it is held.
    int exclusive = 0;
    const bool held = ::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
    ::close(fd);
    return held;
}

} // namespace platform
