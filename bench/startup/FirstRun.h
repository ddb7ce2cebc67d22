#pragma once
// The folder a user's first run leaves: the program's start in a folder of
// its own (which writes the English files and the store's root entries), a
// login, then Exit, which saves every window's state. For the start-up
// benches, which time the starts after it.
#include "ProgramFolder.h"

#include <QString>

#include <vector>

namespace startupbench {

// Runs the program's windows in this process (a QApplication must exist),
// on a copy of the store given (none: a new one), and copies the files the
// run left into each folder, but the user settings, which each folder has
// of its own. False when the run did not reach its login or its Exit did
// not end, or a file could not be copied.
bool firstRunInto(const std::vector<const ProgramFolder*>& folders, const QString& store = QString());

} // namespace startupbench
