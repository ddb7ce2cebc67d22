#pragma once
#include "platform/Outcome.h"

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
// The same for a save of `file`: one that failed is told with its reason
// (failedSaveText); one refused has been told by whoever refused it, and one
// done tells nothing.
void reportFailedSave(const QString& file, const platform::Outcome& saved);

// A failure that follows on from one already told (the next line of a log
// that still cannot be written): told in the box of an operation open now,
// and otherwise not again.
void reportFollowOnFailedSave(const QString& text);

// The same for a settings or language store whose last write failed. A file
// that was not read whole has been told of at its read and is not told again.
void reportFailedStoreSave(const platform::IniFile& store);

// "Cannot write "<file>": <reason>", the text of every refused save.
QString failedSaveText(const QString& file, const QString& reason);

// One user operation (Exit, a dialog's OK, a language switch): the saves that
// fail while it lasts are told together when it ends. An operation begun
// inside another one is part of it, and the outer one tells, unless it is one
// of its own: a button of a dialog that the outer operation holds open, told
// when the button's work ends. Saves outside any operation are told together
// when the event loop next runs.
class SaveOperation {
public:
    enum Kind { PartOfAnyOpen, OfItsOwn };
    explicit SaveOperation(Kind kind = PartOfAnyOpen);
    ~SaveOperation();
    SaveOperation(const SaveOperation&) = delete;
    SaveOperation& operator=(const SaveOperation&) = delete;

    // Ends the operation before the scope does (before a wait or a modal
    // dialog that should not hold back its box); the destructor then does nothing.
    void end();

private:
    bool open_ = true;
    bool tells_ = false; // the one whose box tells what failed while it lasted
};

// While one lives, the saves that fail are a closing box's own (its settings
// and position): they are not told, in whatever operation the box is shown,
// or each box of failed saves would bring the next.
class BoxOwnSaves {
public:
    BoxOwnSaves();
    ~BoxOwnSaves();
    BoxOwnSaves(const BoxOwnSaves&) = delete;
    BoxOwnSaves& operator=(const BoxOwnSaves&) = delete;
};

} // namespace app
