#pragma once
#include "config/files/ConfigFileCommands.h"
#include "config/files/FileCommandsHost.h"

#include <functional>
#include <optional>

class QWidget;
class TMainForm;

// What the main window's file commands call in parts that are not on the
// main window itself (pages, events, rights, link, file dialogs). Each has a
// harmless default until its part sets it; tests script them.
struct MainFormFileSeams {
    MainFormFileSeams();

    // File dialogs; nothing when cancelled. The default shows QFileDialog.
    std::function<std::optional<QString>(QWidget* owner, const files::FileDialogRequest&)> AskSaveFileName;
    std::function<std::optional<QString>(QWidget* owner, const files::FileDialogRequest&)> AskOpenFileName;

    // Pages and event table.
    std::function<void()> StoreActivePage;
    std::function<void()> PageChangeFromLoad; // PageChangeFromLoad set, then PageChange
    std::function<void()> ReinitialiseAndShowPages;
    std::function<void()> UpdatePanelModelPages;
    std::function<void()> ClearEventTable; // DecodeEventLog, clear only

    // Rights refresh and access code.
    std::function<void()> ApplyUserRights;
    std::function<void()> SetConfigFileLoaded;
    std::function<void(bool on)> SetSiteCodeAccepted;
    std::function<void()> ClearAccessCodeMark; // modified mark of the access-code dialog's entry

    // Link: the identified panel during a session, and its clock record.
    std::function<std::optional<files::SessionPanel>()> SessionPanel;
    std::function<void()> CopyStoredClockToPanelClock;
};

// The file commands' host: the main window's fields, labels, status bar,
// message boxes, settings and seams.
class MainFormFileHost : public files::FileCommandsHost {
public:
    explicit MainFormFileHost(TMainForm& form) : form_(form) {}

    QString messageText(int number) override;
    int showMessageBox(const QString& text, const QString& caption, int type) override;
    void showError(const QString& text) override;
    void reportFailedSave(const QString& text) override;
    void addLogEntry(const QString& text) override;
    void setStatusText(const QString& text) override;
    bool tracingOn() override;
    void writeTraceLog(const QString& line) override;
    QString displayText(const QByteArray& singleByte) override;

    std::optional<QString> askSaveFileName(const files::FileDialogRequest& request) override;
    std::optional<QString> askOpenFileName(const files::FileDialogRequest& request) override;

    QString programDir() override;
    QString currentDir() override;
    QString lastConfigFolder() override;
    void setLastConfigFolder(const QString& folder) override;

    files::HeaderFields headerFields() override;
    void setHeaderFields(const files::HeaderFields& fields) override;
    void clearModifiedMarks() override;
    void clearDaylightSavingEdited() override;
    void setVersionButtonEnabled(bool on) override;
    void showFilePanelVersionLabel() override;
    void showFileLabels(const QString& panelVersion, const QString& dataVersion) override;
    QString configName() override;
    QString configTitle() override;
    void setConfigTitle(const QString& title) override;

    void storeActivePage() override;
    void showAllPages() override;
    void pageChangeFromLoad() override;
    void reinitialiseAndShowPages() override;
    void updatePanelModelPages() override;
    void clearEventTable() override;
    void setEventButtonsAfterNew() override;
    void clearEventsRetrieved() override;
    void applyUserRights() override;
    void setConfigFileLoaded() override;
    void setSiteCodeAccepted(bool on) override;
    void copyStoredClockToPanelClock() override;

    QByteArray filePassword() override;
    bool filesProtected() override;
    bool mayOverrideFilePassword() override;

    std::optional<files::SessionPanel> sessionPanel() override;
    void packImageIfAny() override;
    files::BlockChecksums pcBlockCrc() override;
    void setPcBlockCrc(const files::BlockChecksums& crc) override;
    void replaceImageObject(std::uint8_t dataVersion) override;

    store::EntryRead readStoreEntry(const QString& name) override;
    store::StoreOutcome writeStoreEntry(const QString& name, const QByteArray& bytes) override;
    void writeStoreEntryThen(const QString& name, const QByteArray& bytes, store::WhenWritten written) override;
    KeptEntry keepUnreadableStoreEntry(const QString& name) override;

private:
    TMainForm& form_;
};

// The file dialog filter as the commands write it ("Config|*.C64R") in Qt's form ("Config (*.C64R)").
QString qtFileFilter(const QString& filter);
