#pragma once
#include <QString>

// What the program tells the operator when the serial port or the panel
// lets a session down. The message table has no entries for these, so the
// texts are the program's own.
namespace link_notices {

// A port that cannot be opened: for the port's status panel, and for a box
// that says which device the COM number maps to and how to choose another.
QString openFailedStatus(const QString& portName, const QString& device, const QString& reason);
QString openFailedText(const QString& portName, const QString& device, const QString& reason,
                       const QString& settingsFile);

// The modem did not answer its initialisation: the message table's "Modem
// Not Responding" and what to check (the port the settings name, with its
// device, the cable, the modem's power).
QString modemNotRespondingText(const QString& notResponding, const QString& portName, const QString& device);

// The device of an open port went away; the session has ended.
QString lostStatus(const QString& portName, const QString& device, const QString& reason);
QString lostText(const QString& portName, const QString& device, const QString& reason);

// A read ('E'), write ('e', 's') or event-log retrieval ('F') cut off.
QString notCompletedText(char letter);
// ... because the panel stopped answering.
QString silentPanelText(char letter);
// A read or write that Stop gave up: the write's own notice, the read's words.
QString stoppedText(char letter);

// A dial that did not connect: for status panel 2, what ended its last try
// (the modem's response, or "no answer" for a dial that timed out) after
// the message table's "Connect Failed".
QString dialFailedStatus(const QString& connectFailed, const QString& lastOutcome, int attempt, int tries);
QString noAnswerOutcome();

// The modem lost the call (its NO CARRIER): for status panel 2, and what a
// transfer it cut off adds to its not-completed text.
QString carrierLostStatus(const QString& noCarrierResponse);
QString carrierLostText(char letter);

} // namespace link_notices
