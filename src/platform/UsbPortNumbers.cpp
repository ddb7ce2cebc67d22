#include "platform/UsbPortNumbers.h"
#include "platform/MessageTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <grp.h>
#include <sys/stat.h>

namespace platform {
namespace {

const QString PortsSection = QStringLiteral("Ports");
constexpr int MaxComNumber = 256; // the port list offers COM1 to COM256

// A device's own path, through any link, so two names of one adapter match.
QString identity(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

int comNumberOfKey(const QString& key)
{
    static const QRegularExpression com(QStringLiteral("^COM(\\d{1,3})$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = com.match(key.trimmed());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Every USB adapter once: its stable name where it has one, else its device.
QStringList usbAdapters(const SerialDeviceFolders& folders)
{
    QStringList adapters;
    QSet<QString> seen;
    const QDir byId(folders.stableNames);
    for (const QString& name : byId.entryList(QDir::Files | QDir::System, QDir::Name)) {
        const QString path = byId.filePath(name);
        if (!QFileInfo(path).exists())
            continue; // the link of an adapter that is not plugged in
        if (seen.contains(identity(path)))
            continue; // a second link to the same device
        seen.insert(identity(path));
        adapters << path;
    }
    const QDir dev(folders.devices);
    for (const QString& name : dev.entryList({QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")},
                                             QDir::Files | QDir::System, QDir::Name)) {
        const QString path = dev.filePath(name);
        if (!seen.contains(identity(path))) {
            seen.insert(identity(path));
            adapters << path;
        }
    }
    return adapters;
}

} // namespace

int builtInPortCount(const SerialDeviceFolders& folders)
{
    static const QRegularExpression ttyS(QStringLiteral("^ttyS(\\d+)$"));
    int count = 0;
    const QStringList names = QDir(folders.devices).entryList({QStringLiteral("ttyS*")}, QDir::Files | QDir::System);
    for (const QString& name : names) {
        const auto m = ttyS.match(name);
        if (!m.hasMatch())
            continue;
        const int n = m.captured(1).toInt();
        // The kernel makes many ttyS nodes; only those with a port behind them count.
        QFile type(QDir(folders.ttyClass).filePath(name + QStringLiteral("/type")));
        if (type.open(QIODevice::ReadOnly) && type.readAll().trimmed().toInt() == 0)
            continue;
        count = std::max(count, n + 1);
    }
    return std::min(count, MaxComNumber);
}

QList<int> numberUsbSerialPorts(IniFile& settings, const SerialDeviceFolders& folders)
{
    QSet<int> taken;
    QSet<QString> named;
    for (const QString& key : settings.keys(PortsSection)) {
        const QString value = settings.readString(PortsSection, key).trimmed();
        if (const int n = comNumberOfKey(key); n > 0 && !value.isEmpty()) {
            taken.insert(n);
            named.insert(identity(value));
        }
    }
    QList<int> given;
    int next = builtInPortCount(folders) + 1;
    for (const QString& adapter : usbAdapters(folders)) {
        if (named.contains(identity(adapter)))
            continue;
        while (taken.contains(next))
            ++next;
        if (next > MaxComNumber)
            break;
        settings.writeString(PortsSection, QStringLiteral("COM%1").arg(next), adapter);
        taken.insert(next);
        named.insert(identity(adapter));
        given << next;
    }
    return given;
}

QString permissionDeniedText(const QString& device)
{
    struct stat st {};
    if (::stat(QFile::encodeName(device).constData(), &st) != 0)
        return messageText(own_text::DeviceAccessDenied, {device});
    const struct group* owner = ::getgrgid(st.st_gid);
    if (st.st_gid != 0 && owner) {
        const QString group = QString::fromLocal8Bit(owner->gr_name);
        return messageText(own_text::DeviceGroupDenied, {device, group, group});
    }
    // Only root may open it: joining root is no answer. The device wants the
    // group that serial devices belong to, which a udev rule gives it.
    QString serialGroup = QStringLiteral("dialout");
    for (const char* name : {"dialout", "uucp"})
        if (::getgrnam(name)) {
            serialGroup = QString::fromLatin1(name);
            break;
        }
    return messageText(own_text::DeviceRootOnly,
                       {device, serialGroup, QFileInfo(device).fileName(), serialGroup, serialGroup});
}

} // namespace platform
