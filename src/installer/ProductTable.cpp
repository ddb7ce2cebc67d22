/*
 * Decides, from the product name read from the log, whether DEFAULT.RKT and a customer database
 * are placed. applyProductRules runs the fixed rules first, and probeAllProductDatabases then
 * tries each table name in order. Each match calls chooseDatabase, which overwrites the database
 * fields in the shared state, so the last match wins. SourceDir and AppFolder must already be set.
 */
#include "ProductTable.h"

#include <strings.h>

#include "DeployState.h"
#include "FileOps.h"

namespace deploy {
namespace {

bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && strncasecmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

void chooseDatabase(const std::string& fileName) {
  DeployState& s = state();
  // The package and the application folder come from Windows: "qmx64.cf" is the database too.
  const auto source = findIgnoringCase(s.SourceDir, fileName);
  s.DatabaseSource = source.value_or(joinPath(s.SourceDir, fileName));
  s.DatabaseTarget = pathIgnoringCase(s.AppFolder, fileName);
  // Probe 0 means the database file was found in the source folder; finishDeployment places the
  // database only in that case.
  s.DatabaseProbe = source ? 0 : 1;
}

constexpr const char* kDatabaseProducts[] = {"QMX16",   "JKQ",       "VNX",    "Pembrit", "Hestor60", "Mosbry-R",
                                             "Brendal", "Tamsel",    "Quorvanel", "Sivert", "QMX64", "Q7D"};

}  // namespace

ProductFiles applyProductRules(const std::string& productName) {
  ProductFiles files;
  if (startsWithIgnoringCase(productName, "Fennick")) {
    files.databaseRule = false;
    state().DatabaseProbe = 1;
  }
  // Only the exact name "QMX8" gets the file, and this test and the "ZQW" tests are
  // case-sensitive.
  if (productName == "QMX8") files.defaultRkt = true;
  if (startsWith(productName, "ZQW64") || startsWithIgnoringCase(productName, "Vusk")) {
    chooseDatabase("ZQW64i.CF");
    files.databaseRule = true;
  }
  if (startsWith(productName, "ZQW16")) {
    chooseDatabase("ZQW16i.CF");
    files.databaseRule = true;
  }
  return files;
}

bool ProbeProductDatabase(const std::string& name) {
  if (!startsWithIgnoringCase(state().ProductName, name)) return false;
  chooseDatabase(name + ".CF");
  return true;
}

void probeAllProductDatabases(ProductFiles& files) {
  for (const char* name : kDatabaseProducts)
    if (ProbeProductDatabase(name)) files.databaseRule = true;
}

}  // namespace deploy
