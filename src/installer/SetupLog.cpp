#include "SetupLog.h"

#include <cstdio>
#include <ctime>

#include "DeployState.h"
#include "FileOps.h"

namespace deploy {

std::string setupLogPath(const std::string& appFolder, const std::string& productName) {
  // The product name comes from the engine's log: it names a file in the
  // application folder and nothing else.
  std::string name = productName;
  for (char& c : name)
    if (c == '/' || c == '\\') c = '_';
  return joinPath(appFolder, "SETUP_" + name + ".LOG");
}

void WriteSetupLog(const std::string& message) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::FILE* f = std::fopen(setupLogPath(state().AppFolder, state().ProductName).c_str(), "a");
  if (!f) return;
  std::fprintf(f, "%04d%02d%02d %02d:%02d %s\n", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
               local.tm_hour, local.tm_min, message.c_str());
  std::fclose(f);
}

}  // namespace deploy
