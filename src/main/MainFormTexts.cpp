#include "main/MainForm.h"

#include "app/ControlProperty.h"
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
    ShowLinkButtonTexts(Hooks.ConnectionType && Hooks.ConnectionType() == ModemLink);
    ConfigName = TUtility::GetMessageText(MsgUntitled);
    control_property::setRunTimeCaption(lblFaxDefeat, TUtility::GetMessageText(MsgFaxDefeatEnabled));
}

void TMainForm::ShowLinkButtonTexts(bool modem)
{
    control_property::setRunTimeCaption(btnStart, TUtility::GetMessageText(modem ? MsgDial : MsgStart));
    control_property::setRunTimeCaption(btnStop, TUtility::GetMessageText(modem ? MsgHangup : MsgStop));
}
