#include "main/MainForm.h"

#include "app/Utility.h"

#include <QLabel>
#include <QPushButton>

namespace {
enum Message {
    MsgUntitled = 0,
    MsgStart = 15,
    MsgStop = 16,
    MsgDial = 17,
    MsgHangup = 18,
    MsgFaxDefeatEnabled = 150,
};
constexpr int ModemLink = 1;
} // namespace

void TMainForm::RefreshMainFormTexts()
{
    const bool modem = Hooks.ConnectionType && Hooks.ConnectionType() == ModemLink;
    btnStart->setText(TUtility::GetMessageText(modem ? MsgDial : MsgStart));
    btnStop->setText(TUtility::GetMessageText(modem ? MsgHangup : MsgStop));
    ConfigName = TUtility::GetMessageText(MsgUntitled);
    lblFaxDefeat->setText(TUtility::GetMessageText(MsgFaxDefeatEnabled));
}
