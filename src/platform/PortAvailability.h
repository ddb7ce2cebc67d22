#pragma once
#include <QString>

namespace platform {

// The device that "COM n" means on this machine, by the "Ports" section of
// the user's registry file (platform/UserRegistry.h).
QString comPortDevice(int comNumber);

// The serial platform's availability test: the device of "COM n" exists and
// can be opened now.
bool isComPortAvailable(int comNumber);

// The device is held open by another program for itself alone (as a serial
// port of another copy of this program is): busy for every user, root too.
bool isDeviceInUse(const QString& device);

} // namespace platform
