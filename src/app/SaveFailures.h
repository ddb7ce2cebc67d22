#pragma once
#include <QString>

namespace platform {
class IniFile;
}

namespace app {

// Tells the user of a save that did not reach its file: an error box with
// the file and the reason, after the handler that saved has finished (a
// save may run in the middle of a window's close). Every operation that fails
// is told, each time it fails, in one box that names each file once: an Exit
// that saves twenty windows into one full disk shows one box.
void reportFailedSave(const QString& text);

// The same for a settings or language store whose last write failed. A file
// that was not read whole has been told of at its read and is not told again.
void reportFailedStoreSave(const platform::IniFile& store);

// "Cannot write "<file>": <reason>", the text of every refused save.
QString failedSaveText(const QString& file, const QString& reason);

// One user operation (Exit, a dialog's OK, a language switch): the saves that
// fail while it lasts are told together when it ends. Operations may nest;
// the outermost one tells. Saves outside any operation are told together
// when the event loop next runs.
class SaveOperation {
public:
    SaveOperation();
    ~SaveOperation();
    SaveOperation(const SaveOperation&) = delete;
    SaveOperation& operator=(const SaveOperation&) = delete;

    // Ends the operation before the scope does (before a wait or a modal
    // dialog that should not hold back its box); the destructor then does nothing.
    void end();

private:
    bool open_ = true;
};

} // namespace app
