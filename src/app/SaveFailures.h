#pragma once
#include <QString>

namespace platform {
class IniFile;
}

namespace app {

// Tells the user of a save that did not reach its file: an error box with
// the file and the reason, after the handler that saved has finished (a
// save may run in the middle of a window's close). Each text is told once a
// run: an Exit that saves twenty windows into one full disk shows one box.
void reportFailedSave(const QString& text);

// The same for a settings or language store whose last write failed. A file
// that was not read whole has been told of at its read and is not told again.
void reportFailedStoreSave(const platform::IniFile& store);

// "Cannot write "<file>": <reason>", the text of every refused save.
QString failedSaveText(const QString& file, const QString& reason);

} // namespace app
