#include "main/LinkNotices.h"

namespace link_notices {

namespace {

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
    return QStringLiteral("%1 cannot be opened: %2.\n"
                          "Choose another port in Communications > Source, or name the device of %3 "
                          "in %4, section [Ports] (for example %3=/dev/ttyUSB0).")
        .arg(portAndDevice(portName, device), reason, portName, settingsFile);
}

QString lostStatus(const QString& portName, const QString& device, const QString& reason)
{
    return QStringLiteral("%1 was lost: %2").arg(portAndDevice(portName, device), reason);
}

QString lostText(const QString& portName, const QString& device, const QString& reason)
{
    return QStringLiteral("The serial port %1 was lost: %2.\n"
                          "The session has ended. Reconnect the device and press Start to open the port "
                          "again, or choose another port in Communications > Source.")
        .arg(portAndDevice(portName, device), reason);
}

QString notCompletedText(char letter)
{
    switch (letter) {
    case 'E': return QStringLiteral("The read from the panel (VQ >> PC) was not completed.");
    case 'e':
    case 's':
        return QStringLiteral("The write to the panel (PC >> VQ) was not completed: the panel may hold part "
                              "of the new configuration. Write it again.");
    case 'F': return QStringLiteral("The retrieval of the panel's events was not completed.");
    default: return QString();
    }
}

QString silentPanelText(char letter)
{
    return notCompletedText(letter) + QStringLiteral("\nThe panel stopped answering.");
}

QString dialFailedStatus(const QString& connectFailed, const QString& lastOutcome, int attempt, int tries)
{
    if (lastOutcome.isEmpty())
        return connectFailed;
    return QStringLiteral("%1 - %2 (try %3 of %4)").arg(connectFailed, lastOutcome).arg(attempt).arg(tries);
}

QString noAnswerOutcome() { return QStringLiteral("no answer"); }

QString carrierLostStatus(const QString& noCarrierResponse)
{
    return QStringLiteral("The call was lost (%1)").arg(noCarrierResponse);
}

QString carrierLostText(char letter)
{
    return notCompletedText(letter) + QStringLiteral("\nThe modem lost the call.");
}

} // namespace link_notices
