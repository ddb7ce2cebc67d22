#include "Placement.h"

#include <fstream>

#include "DeployState.h"
#include "DeploymentLog.h"
#include "FileOps.h"
#include "ProductTable.h"
#include "SetupLog.h"
#include "SystemBackend.h"

namespace deploy {
namespace {

std::string copiedLine(const std::string& source, const std::string& target) {
  return source + " Copied to " + target;
}

// Copies a file of the setup package, logged only when it succeeded.
void placePackageFile(const std::string& name) {
  const DeployState& s = state();
  const auto source = findIgnoringCase(s.SourceDir, name);
  if (!source) return;
  const std::string target = pathIgnoringCase(s.AppFolder, name);
  if (copyFileOver(*source, target)) WriteSetupLog(copiedLine(*source, target));
}

void placeDatabase() {
  DeployState& s = state();
  s.CopyDatabase = true;
  if (isPlainFile(s.DatabaseTarget)) {
    s.CopyDatabase = false;
    const std::string question = "The Customer Database\n\n[" + s.DatabaseTarget +
                                 "] already exists on your system\nIf you Overwrite this file you will lose ALL your "
                                 "Defaults,Customer Data and Passwords.\n\nDo you want to Overwrite??";
    s.CopyDatabase = backend().messageBox(question, "Setup", BoxButtons::YesNo, BoxIcon::Error) == IdYes;
  }
  if (s.CopyDatabase && copyFileOver(s.DatabaseSource, s.DatabaseTarget))
    WriteSetupLog(copiedLine(s.DatabaseSource, s.DatabaseTarget));
}

// The user's own files replace those of an earlier installation, which are
// kept beside them as "<name>.BAK" so nothing of the user's is lost.
void copyUserFiles(const std::string& ext) {
  const DeployState& s = state();
  for (const std::string& name : filesWithExtension(s.SourceDir, ext)) {
    const std::string source = joinPath(s.SourceDir, name);
    const std::string target = joinPath(s.AppFolder, name);
    if (isPlainFile(target)) {
      const std::string backup = target + ".BAK";
      if (!keepAsBackup(target, backup)) {
        WriteSetupLog(source + " Not Copied to " + target + " (its backup could not be made)");
        continue;
      }
      WriteSetupLog(target + " Kept as " + backup);
    }
    WriteSetupLog(copyFileOver(source, target) ? copiedLine(source, target)
                                               : source + " Not Copied to " + target);
  }
  WriteSetupLog("User Copy *" + ext + " Done");
}

}  // namespace

void CopyUserIniFiles() { copyUserFiles(".INI"); }
void CopyUserBmpFiles() { copyUserFiles(".BMP"); }
void CopyUserMdiFiles() { copyUserFiles(".MDI"); }

void finishDeployment(const char* installationLogPath) {
  DeployState& s = state();
  s.AppFolder.clear();
  const std::string logPath = installationLogPath ? installationLogPath : "";
  // A folder opens as a stream on Linux but is no log: it is refused as Windows would.
  std::ifstream log;
  if (isPlainFile(logPath)) log.open(logPath);
  if (!log.is_open() || !log) {
    backend().messageBox("Deploy.Log = [" + logPath + "]", "DeployMaster", BoxButtons::OkCancel, BoxIcon::Error);
    return;
  }
  const DeploymentLogInfo info = readDeploymentLog(log);
  log.close();
  s.ProductName = info.productName;
  s.AppFolder = info.appFolder;
  if (s.AppFolder.empty()) return;

  WriteSetupLog("Starting Cleanup ...");
  if (s.SourceDir.empty() || !isFolder(s.SourceDir)) {
    // Nothing can be placed from a folder the setup does not know.
    WriteSetupLog("Source Folder [" + s.SourceDir + "] Not Found");
    WriteSetupLog("Cleanup Done");
    return;
  }
  placePackageFile("README.TXT");
  placePackageFile("LICENSE.TXT");

  ProductFiles files = applyProductRules(s.ProductName);
  if (files.defaultRkt) placePackageFile("DEFAULT.RKT");
  probeAllProductDatabases(files);
  if (files.databaseRule && s.DatabaseProbe == 0) placeDatabase();

  CopyUserIniFiles();
  CopyUserBmpFiles();
  CopyUserMdiFiles();
  WriteSetupLog("Cleanup Done");
}

}  // namespace deploy
