#include "InstallCheck.h"

#include <sys/stat.h>
#include <unistd.h>

#include "DeployState.h"
#include "SystemBackend.h"

namespace deploy {
namespace {

constexpr const char* kIdeWindowClass = "TAppBuilder";
constexpr const char* kStillRunning =
    "Setup has detected that Borland is still running.\r"
    "Please close it (and any other open applications) and then click OK\r"
    "To cancel the setup, click Cancel";

// The folder the setup runs from, or empty when it cannot be told whole (a
// folder cut to 255 characters would name some other folder).
std::string currentSourceFolder() {
  char buffer[kMaxStateText + 1];
  if (!getcwd(buffer, sizeof buffer)) return {};
  struct stat st {};
  if (stat(buffer, &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  return buffer;
}

}  // namespace

int32_t allowInstallation() {
  state().SourceDir = currentSourceFolder();
  int32_t result = 1;
  while (result == 1 && backend().topLevelWindowOfClassExists(kIdeWindowClass))
    result = backend().messageBox(kStillRunning, "Setup", BoxButtons::OkCancel, BoxIcon::Error) == IdOk ? 1 : 0;
  return result;
}

}  // namespace deploy
