#include "DeploymentLog.h"

#include "DeployState.h"

namespace deploy {
namespace {

constexpr int kProductLine = 12;
constexpr const char* kAppFolderMarker = "%APPFOLDER%";
// The Windows library read the log through a 4096-byte line buffer.
constexpr std::size_t kMaxLogLine = 4095;

bool readLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (line.size() > kMaxLogLine) line.resize(kMaxLogLine);
  return true;
}

}  // namespace

std::string firstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

DeploymentLogInfo readDeploymentLog(std::istream& log) {
  DeploymentLogInfo info;
  std::string line;
  for (int number = 1; readLine(log, line); ++number) {
    if (number == kProductLine) {
      info.productName = firstLine(line).substr(0, kMaxStateText);
      continue;
    }
    if (line.find(kAppFolderMarker) == std::string::npos) continue;
    std::string skipped, folder;
    if (readLine(log, skipped) && readLine(log, folder)) {
      folder = firstLine(folder);
      // A folder cut to fit would name another folder: refuse it instead.
      if (folder.size() <= kMaxStateText) info.appFolder = folder;
    }
    break;
  }
  return info;
}

}  // namespace deploy
