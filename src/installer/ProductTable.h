#pragma once
// Which files a product gets besides those the engine installs: the rules are
// applied in order, a later match overriding an earlier one.
#include <string>

namespace deploy {

struct ProductFiles {
  bool defaultRkt = false;      // place "DEFAULT.RKT"
  bool databaseRule = false;    // a customer database was chosen
};

// Rules 1 to 4; a database rule fills the state's database names and probe.
ProductFiles applyProductRules(const std::string& productName);
// Rule 5 for one name: a product whose name begins with it (ignoring case)
// gets the database name + ".CF". True when it matched.
bool ProbeProductDatabase(const std::string& name);
// Every name of rule 5, in the table's order.
void probeAllProductDatabases(ProductFiles& files);

}  // namespace deploy
