#pragma once
#include <QString>

namespace panellink {

// The modem's statuses, numbered as the dial log shows them.
enum class ModemStatus : int {
    ModemOK = 0,
    ModemConnect = 1,
    ModemBusy = 2,
    ModemVoice = 3,
    ModemNoCarrier = 4,
    ModemNoDialTone = 5,
    ModemError = 6,
    GotLineSpeed = 7,
    GotErrCorrection = 8,
    GotDataCompression = 9,
    CmdTimeout = 10,
    DialTimeout = 11,
    AnswerTimeout = 12,
    DialCount = 13,
    AnswerCount = 14,
    ModemRing = 15,
    ModemIsConnected = 16,
    ConnectFailed = 17,
};

struct ModemInfo;

// The configured response string of a response status (OK to ERROR); empty
// for any other status.
QString responseString(ModemStatus status, const ModemInfo& info);

// The modem component's notation for commands: "^M" is a carriage return.
QByteArray modemCommandBytes(const QString& text);

// Whether a telephone number holds only what a dial string may: digits and
// the dialling characters "#", "*", "-", "W", "=" (with "," and blanks).
// Anything else could carry modem commands and is never dialled.
bool isDialString(const QString& number);

} // namespace panellink
