/*
 * Maps COM port numbers to device paths. A non-empty lookup answer is used with its spaces
 * trimmed, an empty or absent one falls back to /dev/ttyS(n-1), a null lookup falls back the same
 * way, and port 0 gives an empty string.
 */
#include "platform/PortNames.h"

#include <gtest/gtest.h>

#include <QMap>

TEST(PortNames, ComNumbersMapToDevices)
{
    const QMap<QString, QString> ports{{"COM3", " /dev/pts/7 "}, {"COM4", ""}};
    const auto lookup = [&](const QString& key) { return ports.value(key); };
    EXPECT_EQ(platform::serialDeviceForPort(1, lookup), QString("/dev/ttyS0"));
    EXPECT_EQ(platform::serialDeviceForPort(3, lookup), QString("/dev/pts/7"));
    EXPECT_EQ(platform::serialDeviceForPort(4, lookup), QString("/dev/ttyS3"));
    EXPECT_EQ(platform::serialDeviceForPort(2, nullptr), QString("/dev/ttyS1"));
    EXPECT_EQ(platform::serialDeviceForPort(0, lookup), QString());
}
