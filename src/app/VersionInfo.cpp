#include "app/VersionInfo.h"

namespace app {

const VersionInfo& programVersionInfo()
{
    // The maker's name is the heading the about box falls back to (message 167).
    static const VersionInfo info{QStringLiteral("Corvane"), QStringLiteral("64 Zone Corvane"),
                                  QString::fromLatin1(QMX_VERSION), QString::fromLatin1(QMX_VERSION)};
    return info;
}

} // namespace app
