#pragma once
// The settings a main-window session test starts from: an installer with
// every right but translation logged in, the link of the given type on COM1
// (1 modem, 2 direct) and a configuration of data version 1C. The link is in
// the settings file too, so that a start-up in the test (the window's first
// show) reads the same link whatever the home held before.
#include "config/files/ConfigState.h"
#include "link/CommSettings.h"
#include "operators/OperatorState.h"
#include "operators/Rights.h"

inline void logInInstallerOnCom1(operators::LoginRecord& installer, int connectionType)
{
    installer.rights.fill(1);
    installer.rights[operators::AllowTranslationMenu] = 0;
    operators::Operators().currentLogin = &installer;
    panellink::CommSettings().port.ConnectionType = connectionType;
    panellink::CommSettings().port.PortNumber = 1;
    panellink::SavePortSettings();
    ConfigDataVersion = 0x1C;
}
