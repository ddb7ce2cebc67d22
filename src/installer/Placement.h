#pragma once
// What happens after the engine has installed a product: the texts, the
// defaults file, the customer database and the user's own files are placed
// in the application folder, each step written to the setup log.
#include <string>

namespace deploy {

void finishDeployment(const char* installationLogPath);

void CopyUserIniFiles();
void CopyUserBmpFiles();
void CopyUserMdiFiles();

}  // namespace deploy
