/*
 * Resets the main window's texts from the message table: the start and stop captions, the untitled
 * configuration name and the fax-defeat label. While an operator is logged in, it also shows the
 * store's company and product headings again, and has the modem window show its stored names.
 */
#include "main/MainForm.h"

#include "app/ControlProperty.h"
#include "app/Utility.h"
#include "main/TfrmModem.h"
#include "platform/MessageCodes.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int ModemLink = 1;
} // namespace

void TMainForm::RefreshMainFormTexts()
{
    // An unset ConnectionType hook counts as no modem link, so the buttons read Start and Stop.
    ShowLinkButtonTexts(Hooks.ConnectionType && Hooks.ConnectionType() == ModemLink);
    ConfigName = TUtility::GetMessageText(msgtext::Untitled);
    control_property::setRunTimeCaption(lblFaxDefeat, TUtility::GetMessageText(msgtext::FaxDefeatEnabled));
    // The texts the store keeps as bytes, shown in the code page of the language now.
    if (Hooks.IsLoggedIn && Hooks.IsLoggedIn()) {
        SetCompanyNameCaption(Hooks.CompanyHeading());
        SetProductNameCaption(Hooks.ProductHeading());
    }
    // The modem window may not exist yet during start-up, so it is skipped then.
    if (frmModem)
        frmModem->ShowStoredNames();
}

void TMainForm::ShowLinkButtonTexts(bool modem)
{
    control_property::setRunTimeCaption(btnStart, TUtility::GetMessageText(modem ? msgtext::Dial : msgtext::Start));
    control_property::setRunTimeCaption(btnStop, TUtility::GetMessageText(modem ? msgtext::Hangup : msgtext::Stop));
}
