#pragma once
#include "config/store/StoreFailure.h"

#include <QString>

namespace operators {

// Reads the operator list from the program's compound-file store, once per
// run. The service login's initial password, used when the built-in logins
// have to be made, is read from settingsFile (section "Operators", key
// "ServiceLoginPassword"); recreating them is noted in the system log once
// the store holds them, and a write of them that failed is told.
void LoadUserListFromStore(const QString& programName, const QString& settingsFile);

// Once the store has opened its file again, reads the list it holds in place
// of the one held.
void RereadUserListFromStore(const QString& programName);

// Writes the operator list back to the store; a write that is not done
// leaves the previous list in the store.
store::StoreOutcome SaveUserListToStore(const QString& programName);

// The two headings and the version kept with the operators, as screen text.
QString CompanyHeading();
QString ProductHeading();

} // namespace operators
