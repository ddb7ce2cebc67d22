/*
 * Helpers around the modem's configured strings. One maps a response status to its configured
 * text, one turns the ^M notation into carriage returns before a command is sent, and one checks a
 * number against the dial-string characters.
 */
#include "link/modem/ModemStatus.h"

#include "link/CommSettings.h"

namespace panellink {

QString responseString(ModemStatus status, const ModemInfo& m)
{
    switch (status) {
    case ModemStatus::ModemOK: return m.OKMsg;
    case ModemStatus::ModemConnect: return m.Connect;
    case ModemStatus::ModemBusy: return m.Busy;
    case ModemStatus::ModemVoice: return m.Voice;
    case ModemStatus::ModemNoCarrier: return m.Carrier;
    case ModemStatus::ModemNoDialTone: return m.Tone;
    case ModemStatus::ModemError: return m.Error;
    default: return QString();
    }
}

QByteArray modemCommandBytes(const QString& text)
{
    QByteArray out = text.toLatin1();
    // So "ATZ^M" becomes the bytes ATZ followed by a CR.
    out.replace("^M", "\r");
    return out;
}

bool isDialString(const QString& number)
{
    if (number.trimmed().isEmpty())
        return false;
    // Every character, blanks included, must be in the set; a number of blanks only was already
    // refused above.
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
