// The five entry points the installer engine binds by name. They are the only
// symbols the library exports.
#include <cstdint>

#include "IdeFolders.h"
#include "InstallCheck.h"
#include "Placement.h"

#define DEPLOY_EXPORT extern "C" __attribute__((visibility("default")))

DEPLOY_EXPORT int32_t AllowInstallation(void* /*setupWindow*/) { return deploy::allowInstallation(); }

DEPLOY_EXPORT void GetSystemFolders(char* buffer, int32_t size) { deploy::getSystemFolders(buffer, size); }

DEPLOY_EXPORT void GetInstallFolders(char* buffer, int32_t size) { deploy::getInstallFolders(buffer, size); }

DEPLOY_EXPORT void GetComponentSelection(const char* name, int32_t* flag1, int32_t* flag2, int32_t /*flag3*/) {
  deploy::getComponentSelection(name, flag1, flag2);
}

DEPLOY_EXPORT void FinishDeployment(const char* installationLogPath) {
  deploy::finishDeployment(installationLogPath);
}
