/*
 * Builds the test process's own home. The constructor records the user's settings file and real
 * home, then makes folders inside a fresh temporary folder and points HOME, XDG_CONFIG_HOME,
 * XDG_RUNTIME_DIR, TMPDIR and the program paths at them. The static accessors return file-scope
 * copies, so they are empty until a TestHome has been built. userSettingsUntouched compares the
 * settings file with the copy taken before anything was repointed.
 */
#include "support/TestHome.h"

#include "platform/Paths.h"
#include "platform/UserRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <stdexcept>
#include <sys/stat.h>

namespace {
QString g_path;
QString g_userHome;

// An unreadable file gets placeholder contents rather than nullopt, so a file that was missing and
// turns up unreadable still counts as a change.
std::optional<QByteArray> contentsOf(const QString& file)
{
    QFile f(file);
    if (!f.exists())
        return std::nullopt;
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("(unreadable)");
    return f.readAll();
}

QString folder(const QString& path, mode_t mode)
{
    // chmod after mkpath gives the exact mode whatever the umask is.
    if (!QDir().mkpath(path) || ::chmod(QFile::encodeName(path).constData(), mode) != 0)
        throw std::runtime_error("cannot make the test home's folders");
    return path;
}

void point(const char* variable, const QString& path)
{
    qputenv(variable, QFile::encodeName(path));
}
} // namespace

// The initialiser list runs before the body, so the settings file name and contents are taken
// while HOME still points at the user's home.
TestHome::TestHome(const char* argv0)
    : dir_(QDir(QDir::tempPath()).filePath(QStringLiteral("qmx-test-XXXXXX"))),
      userSettingsFile_(platform::UserRegistry::defaultFileName()), userSettings_(contentsOf(userSettingsFile_))
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot make the test home");
    // Read before HOME is repointed, since QDir::homePath follows HOME.
    g_userHome = QDir::homePath();
    // Others may pass through: a test hands a folder in here to an ordinary user.
    g_path = folder(dir_.path(), 0755);
    point("HOME", g_path);
    point("XDG_CONFIG_HOME", folder(g_path + QStringLiteral("/.config"), 0755));
    point("XDG_RUNTIME_DIR", folder(g_path + QStringLiteral("/run"), 0700));
    point("TMPDIR", folder(g_path + QStringLiteral("/tmp"), 0755));
    const QString program = folder(g_path + QStringLiteral("/program"), 0755);
    QDir::setCurrent(program);
    platform::setPaths(platform::Paths(program, program, QFileInfo(QFile::decodeName(argv0)).fileName()));
}

bool TestHome::userSettingsUntouched() const
{
    if (contentsOf(userSettingsFile_) == userSettings_)
        return true;
    std::fprintf(stderr, "The user's settings file %s changed while the tests ran\n", qPrintable(userSettingsFile_));
    return false;
}

QString TestHome::path()
{
    return g_path;
}

QString TestHome::userHome()
{
    return g_userHome;
}
