#pragma once
// What the library reads from the installer engine's installation log: the
// product name (line 12) and the application folder (two lines after the
// line holding "%APPFOLDER%", where reading stops).
#include <istream>
#include <string>

namespace deploy {

struct DeploymentLogInfo {
  std::string productName;
  std::string appFolder;  // empty when none was found, or when it was too long to be whole
};

DeploymentLogInfo readDeploymentLog(std::istream& log);

// A text as one line: cut at its first line feed or carriage return.
std::string firstLine(const std::string& text);

}  // namespace deploy
