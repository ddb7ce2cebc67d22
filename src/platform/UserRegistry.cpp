#include "platform/UserRegistry.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QString UserRegistry::defaultFileName()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/qmx64/Registry.ini");
}

IniFile& UserRegistry::file()
{
    static IniFile registry(defaultFileName());
    return registry;
}

void UserRegistry::setFileName(const QString& path)
{
    file().setFileName(path);
}

RegistryGroup::RegistryGroup(QString keyPath, IniFile& file) : keyPath_(std::move(keyPath)), file_(file)
{
    // The file's folder may not exist yet on a first run.
    const QFileInfo info(file_.fileName());
    if (!info.dir().exists())
        QDir().mkpath(info.absolutePath());
}

bool RegistryGroup::readable() const
{
    // A file not there yet reads whole: every value reads as its default.
    return file_.readWhole();
}

} // namespace platform
