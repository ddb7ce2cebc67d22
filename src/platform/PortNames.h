#pragma once
#include <QString>

#include <functional>

namespace platform {

// The device behind "COM n": the settings file's section "Ports", key
// "COM<n>", when it names one (a USB adapter, a pseudo-terminal), else
// /dev/ttyS<n-1>. `portsLookup` returns the value of a key of that section,
// empty when absent. Returns an empty name for n below 1.
QString serialDeviceForPort(int comNumber, const std::function<QString(const QString& key)>& portsLookup);

} // namespace platform
