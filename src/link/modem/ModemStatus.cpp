#include "link/modem/ModemStatus.h"

namespace panellink {

QByteArray modemCommandBytes(const QString& text)
{
    QByteArray out = text.toLatin1();
    out.replace("^M", "\r");
    return out;
}

bool isDialString(const QString& number)
{
    if (number.trimmed().isEmpty())
        return false;
    for (const QChar c : number) {
        const char16_t u = c.unicode();
        const bool ok = (u >= '0' && u <= '9') || u == '#' || u == '*' || u == '-' || u == 'W' || u == 'w' ||
            u == '=' || u == ',' || u == ' ';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace panellink
