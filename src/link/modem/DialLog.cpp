#include "link/modem/DialLog.h"

#include <QFile>

namespace panellink {

namespace {

// The reason a line did not reach the file, or nothing when it did.
std::optional<QString> appendLine(const QString& path, const QByteArray& line)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return f.errorString();
    // A full disk shows only when the bytes leave the buffer.
    if (f.write(line) != line.size() || !f.flush())
        return f.errorString();
    f.close();
    if (f.error() != QFileDevice::NoError)
        return f.errorString();
    return std::nullopt;
}

} // namespace

std::optional<QString> DialLog::append(const QString& text)
{
    const std::optional<QString> error = appendLine(path_, text.toLatin1() + '\n');
    const bool first = error && !failing_;
    failing_ = error.has_value();
    return first ? error : std::nullopt;
}

} // namespace panellink
