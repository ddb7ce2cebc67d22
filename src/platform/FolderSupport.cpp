#include "platform/FolderSupport.h"
#include "platform/FileBytes.h"
#include "platform/FileCalls.h"
#include "platform/WriteFileNames.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace platform {

namespace folder_support {

bool flagsRefused(int err)
{
    return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP;
}

bool linkRefused(int err)
{
    return err != EEXIST && err != ENOENT;
}

int moveWithoutReplacing(const QByteArray& from, const QByteArray& to, const std::function<void()>& holdAtNew)
{
    const FileCalls& calls = fileCalls();
    if (calls.renameat2(from.constData(), to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (!flagsRefused(errno))
        return errno;
    if (calls.link(from.constData(), to.constData()) == 0) {
        // Where that fails (another file came to the name at once), the
        // descriptor stays where it is, as the file's only hold.
        if (holdAtNew)
            holdAtNew();
        calls.unlink(from.constData()); // left, it is a second name of the file: harmless
        return 0;
    }
    if (!linkRefused(errno))
        return errno;
    struct stat st {};
    if (calls.lstat(to.constData(), &st) == 0)
        return EEXIST;
    // A name that cannot be looked at may lead to a file: it is not taken over.
    if (errno != ENOENT)
        return errno;
    return calls.rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

namespace {

// The local file systems (statfs f_type) whose sizes are never out of date.
bool isLocalDisk(long type)
{
    switch (static_cast<unsigned long>(type) & 0xFFFFFFFFul) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x01021994: // tmpfs
    case 0x858458F6: // ramfs
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0x794C7630: // overlayfs
    case 0xF2F52010: // f2fs
    case 0x2FC12FC1: // zfs
    case 0xCA451A4E: // bcachefs
    case 0x3153464A: // jfs
    case 0x52654973: // reiserfs
    case 0x4D44:     // FAT
    case 0x2011BAB0: // exFAT
    case 0x5346544E: // NTFS (ntfs3)
        return true;
    default:
        return false;
    }
}

} // namespace

bool sizesMayBeStale(const QString& path)
{
    struct statfs fs {};
    const QString at = QFileInfo::exists(path) ? path : QFileInfo(path).absolutePath();
    if (::statfs(QFile::encodeName(at).constData(), &fs) != 0)
        return true;
    return !isLocalDisk(long(fs.f_type));
}

} // namespace folder_support

namespace {

// What was learnt of each file system (by its device number): whether a
// checked write leaves no moment at which another program's file is written over.
std::map<quint64, bool>& checkedReplaceByDevice()
{
    static std::map<quint64, bool> known;
    return known;
}

} // namespace

bool replacesOnlyWhatWasChecked(const QString& path)
{
    using namespace folder_support;
    const QByteArray target = file_bytes::nativePath(write_names::finalTarget(path));
    const FileCalls& calls = fileCalls();
    struct stat st {};
    if (calls.stat(write_names::folderOf(target).constData(), &st) != 0)
        return true;
    auto& known = checkedReplaceByDevice();
    if (const auto it = known.find(quint64(st.st_dev)); it != known.end())
        return it->second;
    // Two files of our own, named as our temporaries, so a probe cut short is cleared like them.
    const QByteArray a = write_names::freshName(target);
    const QByteArray b = a.isEmpty() ? QByteArray() : write_names::freshName(target);
    // Unknown while a call fails for another reason than the file system's.
    const auto probe = [&]() -> std::optional<bool> {
        if (b.isEmpty())
            return std::nullopt;
        if (calls.renameat2(a.constData(), b.constData(), RENAME_EXCHANGE) == 0)
            return true;
        // The calls that never replace are tried on a free name.
        if (!flagsRefused(errno) || calls.unlink(b.constData()) != 0)
            return std::nullopt;
        if (calls.renameat2(a.constData(), b.constData(), RENAME_NOREPLACE) == 0)
            return true;
        if (!flagsRefused(errno))
            return std::nullopt;
        if (calls.link(a.constData(), b.constData()) == 0)
            return true;
        if (linkRefused(errno))
            return false;
        return std::nullopt;
    };
    const std::optional<bool> checked = probe();
    for (const QByteArray& name : {a, b})
        if (!name.isEmpty())
            calls.unlink(name.constData());
    if (!checked)
        return true;
    known[quint64(st.st_dev)] = *checked;
    return *checked;
}

void for_tests::forgetFileSystems()
{
    checkedReplaceByDevice().clear();
}

} // namespace platform
