#include "config/store/ServedSize.h"

#include <QFile>
#include <QFileInfo>

#include <sys/vfs.h>

namespace store {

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

} // namespace store
