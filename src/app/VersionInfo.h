#pragma once
#include <QString>

namespace app {

// The program's own version information: the maker, the product and its
// versions, as the about box, the main window's headings and a first
// operator store take them.
struct VersionInfo {
    QString companyName;
    QString productName;
    QString productVersion;
    QString fileVersion;
};

const VersionInfo& programVersionInfo();

} // namespace app
