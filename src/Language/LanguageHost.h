#pragma once
#include "Language/LanguageState.h"
#include "Language/LanguageTable.h"

#include <QString>
#include <array>

class ComponentState;
class QAction;
class QListWidget;
class QMainWindow;
class QMenu;
class QWidget;

namespace language {

// What the language manager and the translator's editors need of the main
// window: the language state it holds, the two settings that carry the
// language to the next start, its menus, caption states and fonts, and the
// few things it does when the language changes.
class LanguageHost {
public:
    virtual ~LanguageHost() = default;

    virtual LanguageState& languageState() = 0;

    // The saved language id as the settings keep it (the caption of the
    // hidden label lblLocaleID), and the file each language store is to use
    // at the next start (the texts of the hidden edits edtINIFile,
    // edtHINTFile and edtPRINTFile).
    virtual QString savedLanguageId() const = 0;
    virtual void setSavedLanguageId(const QString& text) = 0;
    virtual QString storeFileName(FileKind kind) const = 0;
    virtual void setStoreFileName(FileKind kind, const QString& name) = 0;

    // The window whose font, character set and caption follow the language;
    // its menu bar is what the main-menu editor lists.
    virtual QMainWindow* mainWindow() = 0;
    virtual QString programName() const = 0;
    // The Language menu; each item built into it is handed to
    // connectLanguageItem, whose click switches to the item's "Tag".
    virtual QMenu* languageMenu() = 0;
    virtual void connectLanguageItem(QAction* item) = 0;
    // The main window's caption and hint states.
    virtual ComponentState* captionState() = 0;
    virtual ComponentState* hintState() = 0;
    // The event log's four text lists; null where there is no events page.
    virtual std::array<QListWidget*, 4> eventTextLists() = 0;
    // The store browser's hidden lists FileLst and XFileLst, which the
    // internal-strings editor edits too; null where the program has none.
    virtual std::array<QListWidget*, 2> storeBrowserLists() { return {}; }
    // The print-label editor the text editor opens; null where there is none.
    virtual QWidget* printLabelEditor() { return nullptr; }

    virtual void setStatusText(int panel, const QString& text) = 0;
    virtual void addLogEntry(const QString& text) = 0;
    // The notice shown while language files are written (the caller deletes it); may be null.
    virtual QWidget* createSavingNotice() = 0;
    // A logged-in operator with the right "Allow Translation Menu".
    virtual bool translatorLoggedIn() = 0;

    // The main window's font size and "Arial" on form; when an operator is
    // logged in, captionState is active only for translators.
    virtual void applyFormFont(QWidget* form, ComponentState* captionState) = 0;
    // The current language's fonts on the main window's buttons, status bar and notebook.
    virtual void translateButtons() = 0;
    // The main window's run-time texts from the message table.
    virtual void refreshMainWindowTexts() = 0;
};

} // namespace language
