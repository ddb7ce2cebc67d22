/*
 * Builds the operator's texts for port, panel and dial failures from the program's own message
 * texts, filling their placeholders with the port, its device and the reason. The functions keyed
 * by a transfer letter share notCompletedText, and the silent-panel and carrier-lost texts add a
 * second line after it.
 */
#include "main/LinkNotices.h"

#include "platform/MessageTexts.h"

namespace link_notices {

namespace {

using platform::messageText;
namespace own_text = platform::own_text;

// For a port "COM2" with the device "ttyS1", this gives "COM2 (ttyS1)"; an empty device leaves
// just "COM2".
QString portAndDevice(const QString& portName, const QString& device)
{
    return device.isEmpty() ? portName : QStringLiteral("%1 (%2)").arg(portName, device);
}

} // namespace

QString openFailedStatus(const QString& portName, const QString& device, const QString& reason)
{
    return portAndDevice(portName, device) + QStringLiteral(" - ") + reason;
}

QString openFailedText(const QString& portName, const QString& device, const QString& reason,
                       const QString& settingsFile)
{
    // The port name fills both the third and the fifth placeholders, and the list's order is the
    // order the text's placeholders take.
    return messageText(own_text::PortOpenFailed,
                       {portAndDevice(portName, device), reason, portName, settingsFile, portName});
}

QString modemNotRespondingText(const QString& notResponding, const QString& portName, const QString& device)
{
    return notResponding + QLatin1Char('\n') + messageText(own_text::ModemCheck, {portAndDevice(portName, device)});
}

QString lostStatus(const QString& portName, const QString& device, const QString& reason)
{
    return messageText(own_text::PortLostStatus, {portAndDevice(portName, device), reason});
}

QString lostText(const QString& portName, const QString& device, const QString& reason)
{
    return messageText(own_text::PortLost, {portAndDevice(portName, device), reason});
}

QString notCompletedText(char letter)
{
    switch (letter) {
    case 'E': return messageText(own_text::ReadNotCompleted);
    case 'e':
    case 's':
        return messageText(own_text::WriteNotCompleted);
    case 'F': return messageText(own_text::EventsNotCompleted);
    // Any other letter gives an empty text, so a text built on this one then starts with a bare
    // newline.
    default: return QString();
    }
}

QString silentPanelText(char letter)
{
    return notCompletedText(letter) + QLatin1Char('\n') + messageText(own_text::PanelStoppedAnswering);
}

QString stoppedText(char letter)
{
    // Only a read has its own stopped wording; writes and event-log retrievals reuse their
    // not-completed text.
    return letter == 'E' ? messageText(own_text::ReadStopped) : notCompletedText(letter);
}

QString dialFailedStatus(const QString& connectFailed, const QString& lastOutcome, int attempt, int tries)
{
    // With no outcome recorded, the status is the bare Connect Failed text, without the attempt
    // and try counts.
    if (lastOutcome.isEmpty())
        return connectFailed;
    return platform::messageText(platform::own_text::DialTryOutcome,
                                 {connectFailed, lastOutcome, QString::number(attempt), QString::number(tries)});
}

QString noAnswerOutcome() { return platform::messageText(platform::own_text::NoAnswer); }

QString carrierLostStatus(const QString& noCarrierResponse)
{
    return platform::messageText(platform::own_text::CallLost, {noCarrierResponse});
}

QString carrierLostText(char letter)
{
    return notCompletedText(letter) + QLatin1Char('\n') + platform::messageText(platform::own_text::ModemLostCall);
}

} // namespace link_notices
