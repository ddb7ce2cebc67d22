#include "link/modem/DialLog.h"

#include "platform/SystemErrorText.h"

#include <QFile>

#include <cerrno>
#include <utility>

namespace panellink {

namespace {

// The reason a line did not reach the file, or nothing when it did.
std::optional<QString> appendLine(const QString& path, const QByteArray& line)
{
    QFile f(path);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return platform::fileErrorText(f, errno);
    // A full disk shows only when the bytes leave the buffer.
    if (f.write(line) != line.size() || !f.flush())
        return platform::fileErrorText(f, errno);
    f.close();
    if (f.error() != QFileDevice::NoError)
        return platform::fileErrorText(f, errno);
    return std::nullopt;
}

} // namespace

std::optional<DialLog::Failure> DialLog::append(const QString& text)
{
    const std::optional<QString> error = appendLine(path_, text.toLatin1() + '\n');
    const bool followsOn = std::exchange(failing_, error.has_value());
    if (!error)
        return std::nullopt;
    return Failure{*error, followsOn};
}

} // namespace panellink
