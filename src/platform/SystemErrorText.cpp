/*
 * Turns a failure into a message in the current language. Known errno values map to messages of
 * their own, and any other value is shown with its number and the system's text. For a QFile, a
 * nonzero errno wins, and without one the file's error kind picks the message.
 */
#include "platform/SystemErrorText.h"

#include "platform/MessageTexts.h"

#include <QFileDevice>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Returning 0 means the error has no message of its own, since systemErrorText treats any nonzero
// result as a message id. Related codes share one message: EACCES and EPERM both give
// AccessDenied.
int ownTextOf(int err)
{
    switch (err) {
    case ENOSPC: return own_text::NoSpaceLeft;
    case EACCES:
    case EPERM: return own_text::AccessDenied;
    case EROFS: return own_text::ReadOnlyFileSystem;
    case EFBIG: return own_text::FileSizeLimit;
    case EDQUOT: return own_text::DiskQuotaExceeded;
    case ENOENT: return own_text::NoSuchFileOrFolder;
    case ENOTDIR: return own_text::PathPartNotFolder;
    case EISDIR: return own_text::IsAFolder;
    case EIO: return own_text::InputOutputError;
    case ENAMETOOLONG: return own_text::NameTooLong;
    case EMFILE:
    case ENFILE: return own_text::TooManyOpenFiles;
    case EEXIST: return own_text::FileExists;
    case EBUSY:
    case ETXTBSY: return own_text::DeviceBusy;
    case ENODEV:
    case ENXIO: return own_text::NoSuchDevice;
    // What network and FUSE folders answer.
    case EXDEV: return own_text::CrossDeviceLink;
    case ENOTCONN: return own_text::NotConnected;
    case ECONNABORTED: return own_text::ConnectionAborted;
    case ECONNRESET: return own_text::ConnectionReset;
    case ETIMEDOUT: return own_text::ConnectionTimedOut;
    case ESTALE: return own_text::StaleFileHandle;
    case EOPNOTSUPP: return own_text::NotSupported;
    default: return 0;
    }
}

} // namespace

QString systemErrorText(int err)
{
    if (const int n = ownTextOf(err))
        return messageText(n);
    // An unlisted errno fills two slots: its number, and strerror's text decoded from the local
    // 8-bit encoding.
    return messageText(own_text::OtherSystemError, {QString::number(err), QString::fromLocal8Bit(std::strerror(err))});
}

QString fileErrorText(const QFileDevice& file, int err)
{
    // The QFile's error kind is used only when err is 0; a WriteError message names the file.
    if (err != 0)
        return systemErrorText(err);
    switch (file.error()) {
    case QFileDevice::PermissionsError: return messageText(own_text::AccessDenied);
    case QFileDevice::WriteError: return messageText(own_text::CannotWriteFile, {file.fileName()});
    default: return messageText(own_text::FileOperationFailed);
    }
}

} // namespace platform
