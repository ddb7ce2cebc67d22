/*
 * Turns stored names into paths on disk, under a program folder and a current folder. Each part of
 * a relative name is matched against its folder's entries without regard to case. One Paths object
 * is kept in a static that paths() builds from the running executable on first use and that
 * setPaths replaces whole.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <optional>

namespace platform {

Paths::Paths(QString programDir, QString currentDir, QString executableName)
    : programDir_(withSlash(programDir)), currentDir_(std::move(currentDir)),
      executableName_(std::move(executableName))
{
}

void Paths::setProgramDir(const QString& dir) { programDir_ = withSlash(dir); }
void Paths::setCurrentDir(const QString& dir) { currentDir_ = dir; }

QString Paths::programName() const
{
    return QFileInfo(executableName_).completeBaseName().toUpper();
}

// An empty folder stays empty, so resolve later uses "." in its place. Otherwise "a\b" becomes
// "a/b/", and "a/" is kept as it is.
QString Paths::withSlash(const QString& dir)
{
    QString d = normalize(dir);
    if (!d.isEmpty() && !d.endsWith('/'))
        d += '/';
    return d;
}

QString Paths::normalize(const QString& name)
{
    QString n = name;
    n.replace('\\', '/');
    // Only leading parts are stripped: "././x.ini" becomes "x.ini", while "a/./b" keeps its inner
    // "./".
    while (n.startsWith(QLatin1String("./")))
        n.remove(0, 2);
    return n;
}

QString Paths::fileNamePart(const QString& name)
{
    const QString n = normalize(name);
    // lastIndexOf gives -1 when there is no separator, so mid(0) returns the whole name.
    // "dir\x.ini" gives "x.ini", and a name ending in a separator gives an empty string.
    return n.mid(n.lastIndexOf('/') + 1);
}

QString Paths::matchCase(const QString& dir, const QString& name)
{
    // An exact hit skips listing the folder. When no entry matches, name comes back as given, so a
    // new file is made with that case. When several entries match ignoring case, the first in the
    // folder's listing wins.
    if (name.isEmpty() || QFileInfo::exists(QDir(dir).filePath(name)))
        return name;
    const QStringList entries = QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return name;
}

QString Paths::resolve(const QString& dir, const QString& relative)
{
    // Walk the parts so that every folder and the file are matched ignoring case.
    QString path = dir.isEmpty() ? QStringLiteral(".") : dir;
    const QStringList parts = relative.split('/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == QLatin1String("."))
            continue;
        // ".." is kept as it is and folded away by cleanPath below. Empty parts, such as those
        // from "//", and "." parts are dropped. Each later part is matched inside the folder
        // already matched.
        path = QDir(path).filePath(part == QLatin1String("..") ? part : matchCase(path, part));
    }
    return QDir::cleanPath(path);
}

QString Paths::inCurrentDir(const QString& name) const
{
    const QString n = normalize(name);
    if (QDir::isAbsolutePath(n))
        return n;
    return resolve(currentDir_, n);
}

QString Paths::inProgramDir(const QString& name) const
{
    return resolve(programDir_, fileNamePart(name));
}

QString Paths::storeFile(const QString& name) const
{
    QString file = fileNamePart(name);
    // "cfg\" has an empty file part, so it gives programName() + ".INI", for example "QMX64.INI".
    // "conf" becomes "conf.INI", and "a.b" is kept.
    if (file.isEmpty())
        file = programName() + QStringLiteral(".INI");
    else if (!file.contains('.'))
        file += QStringLiteral(".INI");
    return resolve(programDir_, file);
}

QStringList Paths::filesEndingWith(const QString& dir, const QString& suffix)
{
    QStringList out;
    const QStringList entries = QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QString& e : entries)
        if (e.endsWith(suffix, Qt::CaseInsensitive))
            out << e;
    return out;
}

namespace {
std::optional<Paths>& storage()
{
    static std::optional<Paths> p;
    return p;
}
} // namespace

Paths& paths()
{
    auto& p = storage();
    // Built only once. Without a QCoreApplication both folders are the current folder and the
    // executable name is "qmx64".
    if (!p) {
        const QString exe = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
        const QFileInfo fi(exe);
        p.emplace(exe.isEmpty() ? QDir::currentPath() : fi.absolutePath(), QDir::currentPath(),
                  exe.isEmpty() ? QStringLiteral("qmx64") : fi.fileName());
    }
    return *p;
}

void setPaths(const Paths& value)
{
    storage() = value;
}

} // namespace platform
