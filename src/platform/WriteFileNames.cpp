/*
 * Lists and creates the names a write's files take beside a target (its name, a tag, then six
 * letters or digits): namesFor scans the target's folder, and freshName lets mkostemp pick and
 * create one.
 */
#include "platform/WriteFileNames.h"

#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform::write_names {

namespace {

// The count of X's without the string's terminating null: 6.
constexpr qsizetype TempLetterCount = sizeof TempLetters - 1;

bool isNamedFor(const QByteArray& name, const QByteArray& targetName, const char* tag)
{
    const QByteArray prefix = targetName + tag;
    // Example: "a.ini" with ".tmp-" matches only 16-character names beginning "a.ini.tmp-".
    if (name.size() != prefix.size() + TempLetterCount || !name.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

} // namespace

QString finalTarget(const QString& path)
{
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : path;
}

QByteArray folderOf(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    // With no slash the folder is the current one; with a slash at 0, as in "/x", it is the root.
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
}

std::vector<QByteArray> namesFor(const QByteArray& target, const char* tag)
{
    const QByteArray folder = folderOf(target);
    // With no slash, -1 + 1 gives 0, so the whole target is the name.
    const QByteArray targetName = target.mid(target.lastIndexOf('/') + 1);
    std::vector<QByteArray> names;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (isNamedFor(name, targetName, tag))
            names.push_back(folder + '/' + name);
    }
    ::closedir(dir);
    return names;
}

QByteArray freshName(const QByteArray& target, const char* tag)
{
    QByteArray name = target + tag + TempLetters;
    // mkostemp fills the X's and creates the file exclusively, so no other file had the name; only
    // the name is kept.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return {};
    ::close(fd);
    return name;
}

} // namespace platform::write_names
