#pragma once
#include "config/files/ConfigHeader.h"
#include "config/store/EntryRead.h"
#include "config/store/KeptEntry.h"
#include "config/store/StoreFailure.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// What the configuration file commands need from the program around them: the
// main window's fields and labels, its dialogs and message boxes, the logs,
// the pages, the operator, the session and the image object. The main window
// implements it; tests script it.
namespace files {

// The header texts as the main window's fields hold them, in single-byte form.
struct HeaderFields {
    QByteArray location;     // edtLocation
    QByteArray phone;        // edtPhone
    QByteArray areaLetters;  // edtAreaLetters
    QByteArray keypadName;   // edtKeypadName
    QByteArray account;      // edtAccount
    bool namesFromAccount = false; // rbAccount chosen (else rbLocation)
    QByteArray siteCodeText; // edtSiteCode
};

struct SessionPanel {
    float versionTimes100 = 0; // the panel's firmware version times 100
    std::uint8_t dataVersion = 0;
};

struct FileDialogRequest {
    QString folder;
    QString defaultName;
    QString defaultExtension; // without the dot
    QString filter;
};

class FileCommandsHost {
public:
    virtual ~FileCommandsHost() = default;

    // Texts and boxes.
    virtual QString messageText(int number) = 0;
    virtual int showMessageBox(const QString& text, const QString& caption, int type) = 0;
    // An error of the kind the class library would raise and show.
    virtual void showError(const QString& text) = 0;
    // A file or store entry that could not be written: told with the other
    // files the command could not write, in one error box.
    virtual void reportFailedSave(const QString& text) { showError(text); }
    virtual void addLogEntry(const QString& text) = 0;
    virtual void setStatusText(const QString& text) = 0; // status panel 2
    virtual bool tracingOn() = 0;
    virtual void writeTraceLog(const QString& line) = 0;
    virtual QString displayText(const QByteArray& singleByte) = 0; // code-page conversion

    // File dialogs; nothing when cancelled.
    virtual std::optional<QString> askSaveFileName(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> askOpenFileName(const FileDialogRequest& request) = 0;

    // Folders and settings.
    virtual QString programDir() = 0;    // with a trailing separator
    virtual QString currentDir() = 0;
    virtual QString lastConfigFolder() = 0; // the literal "LastConfigFolder" means none yet
    virtual void setLastConfigFolder(const QString& folder) = 0;

    // Main window fields.
    virtual HeaderFields headerFields() = 0;
    virtual void setHeaderFields(const HeaderFields& fields) = 0;
    virtual void clearModifiedMarks() = 0; // edtPhone and the access-code dialog's entry
    // A new configuration forgets that daylight-saving fields were typed in.
    virtual void clearDaylightSavingEdited() {}
    virtual void setVersionButtonEnabled(bool on) = 0; // btnVersion
    // Sets and shows the file's data version label, and the panel version
    // label when a panel version is given (empty: that label stays as it is).
    virtual void showFileLabels(const QString& panelVersion, const QString& dataVersion) = 0;
    // Shows the panel version label with the text it holds (New).
    virtual void showFilePanelVersionLabel() = 0;
    virtual QString configName() = 0;
    virtual QString configTitle() = 0;
    virtual void setConfigTitle(const QString& title) = 0;

    // Pages, event table and rights.
    virtual void storeActivePage() = 0;
    virtual void showAllPages() = 0;
    virtual void pageChangeFromLoad() = 0;       // PageChangeFromLoad set, then PageChange
    virtual void reinitialiseAndShowPages() = 0; // every section Initialise(false) with its page
    virtual void updatePanelModelPages() = 0;
    virtual void clearEventTable() = 0;          // DecodeEventLog, clear only
    virtual void setEventButtonsAfterNew() = 0;  // btnEVLoad by "Get Events"; btnEVSave, btnEVPrint off
    virtual void clearEventsRetrieved() = 0;
    virtual void applyUserRights() = 0;
    virtual void setConfigFileLoaded() = 0;
    virtual void setSiteCodeAccepted(bool on) = 0;
    virtual void copyStoredClockToPanelClock() = 0;

    // Operator.
    virtual QByteArray filePassword() = 0;
    virtual bool filesProtected() = 0;
    virtual bool mayOverrideFilePassword() = 0; // right "Override Event Encryption"

    // Session and image object.
    virtual std::optional<SessionPanel> sessionPanel() = 0; // nothing outside a session
    virtual void packImageIfAny() = 0;
    virtual BlockChecksums pcBlockCrc() = 0;
    virtual void setPcBlockCrc(const BlockChecksums& crc) = 0;
    // Frees the image object and makes one for the data version (none for an unknown one).
    virtual void replaceImageObject(std::uint8_t dataVersion) = 0;

    // The compound-file store's root folder (see store::readRootEntry).
    virtual store::EntryRead readStoreEntry(const QString& name) = 0;
    // What became of the entry's write (see store::replaceRootEntry).
    virtual store::StoreOutcome writeStoreEntry(const QString& name, const QByteArray& bytes) = 0;
    // The same, told to `written` once made: at once, or with the other
    // entries of one save (see store::HeldRootEntries).
    virtual void writeStoreEntryThen(const QString& name, const QByteArray& bytes, store::WhenWritten written)
    {
        written(writeStoreEntry(name, bytes));
    }
    // Keeps an entry that could not be used, before defaults are written over it.
    virtual KeptEntry keepUnreadableStoreEntry(const QString& name) { (void)name; return {}; }
};

} // namespace files
