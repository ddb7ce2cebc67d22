/*
 * Implements every FileCommandsHost call the file commands make using plain public fields, so a
 * test can script the user's answers and read back what happened. Box answers and file names are
 * taken from the front of deques, one per call. Header fields, password, session, checksums and
 * the store entry are fields that the commands read through getters and overwrite through setters,
 * so a test sets them before a command and inspects them after. Boxes, errors, log, status and
 * trace lines are appended to string lists in call order, and many window calls do nothing.
 */
#pragma once
#include "config/files/FileCommandsHost.h"
#include "platform/MessageCodes.h"

#include <QDir>
#include <QStringList>
#include <deque>
#include <map>
#include <optional>

// A scripted main window for the file commands: answers boxes and dialogs
// from queues and records what the commands showed and logged.
class FakeFileHost : public files::FileCommandsHost {
public:
    // The one folder serves as the current directory as given and as the program directory with a
    // trailing slash added.
    explicit FakeFileHost(const QString& folder) : folder_(folder) {}

    // Scripted answers.
    std::deque<int> boxAnswers;                   // empty: OK
    // Each save or open dialog takes one entry. A queued nullopt cancels only that dialog, and
    // later entries stay queued.
    std::deque<std::optional<QString>> fileNames; // empty: cancelled
    // State the commands read and write.
    files::HeaderFields fields;
    bool panelVersionLabelShown = false;
    // filePassword returns this value unchanged, and filesProtected is true exactly when it is
    // non-empty.
    QByteArray password;
    bool overrideRight = false;
    // Set to act as if a panel session is open. While it holds nullopt, sessionPanel reports that
    // there is none.
    std::optional<files::SessionPanel> session;
    files::BlockChecksums crc{};
    // On success writeStoreEntry replaces this value. readStoreEntry returns it, possibly nullopt
    // for no entry, unless storeUnread is set.
    std::optional<QByteArray> storeEntry;
    // When true, readStoreEntry reports no content with its second flag set, whatever storeEntry
    // holds.
    bool storeUnread = false; // the store refused the read, or could not read its file
    // When false, writeStoreEntry leaves storeEntry untouched and returns a failure chosen by
    // storeRefusal.
    bool storeWritable = true;
    // Non-empty text becomes the reason of an IoError failure.
    QString storeRefusal = QStringLiteral("the disk is full"); // empty: the store told the user itself, and refused
    QString lastFolder = QStringLiteral("LastConfigFolder");
    // What happened.
    QStringList boxes;   // "text|caption"
    QStringList errors;
    QStringList log;
    QStringList status;
    QStringList trace;
    // Every request is recorded, including those whose dialog is cancelled because the queue is
    // empty.
    std::vector<files::FileDialogRequest> dialogs;
    // Each replaceImageObject call appends one entry, so a load that makes no image object leaves
    // this list empty.
    std::vector<int> imageObjects; // data versions the image object was made for
    int rightsRefreshes = 0;
    bool versionButton = true;
    bool siteCodeAccepted = true;
    bool configFileLoaded = false;
    bool pageChanged = false;
    QString panelVersionLabel, dataVersionLabel;

    // Known codes map to fixed English texts. Any other code gives "M" followed by its number, so
    // 999 becomes "M999" and an unexpected code still shows up in an assertion.
    QString messageText(int n) override
    {
        static const std::map<int, QString> texts = {
            {0, "untitled"}, {1, "Error"}, {28, "Query"}, {37, "Do you want to SAVE the existing data first?"},
            {41, "Loaded"}, {111, "Configuration File (%s) Loaded"}, {112, "Configuration File (%s) Saved"},
            {188, "New Defaults Saved"}, {206, "Config"}, {207, "Password Protected"}, {210, "Defaults Loaded"},
            {256, "Invalid File Format"}, {257, "Invalid File Extension - File not Saved"}};
        const auto it = texts.find(n);
        return it != texts.end() ? it->second : QStringLiteral("M%1").arg(n);
    }
    // The button style argument is ignored, and the answer comes only from the queue.
    int showMessageBox(const QString& text, const QString& caption, int) override
    {
        boxes << text + "|" + caption;
        if (boxAnswers.empty())
            return msgbox::Answer::Ok;
        const int a = boxAnswers.front();
        boxAnswers.pop_front();
        return a;
    }
    void showError(const QString& text) override { errors << text; }
    void addLogEntry(const QString& text) override { log << text; }
    void setStatusText(const QString& text) override { status << text; }
    // Always on, so the commands' trace lines are produced and collected.
    bool tracingOn() override { return true; }
    void writeTraceLog(const QString& line) override { trace << line; }
    // Latin-1 decoding maps each byte to one character.
    QString displayText(const QByteArray& b) override { return QString::fromLatin1(b); }

    std::optional<QString> askSaveFileName(const files::FileDialogRequest& r) override { return nextName(r); }
    std::optional<QString> askOpenFileName(const files::FileDialogRequest& r) override { return nextName(r); }

    QString programDir() override { return folder_ + "/"; }
    QString currentDir() override { return folder_; }
    QString lastConfigFolder() override { return lastFolder; }
    void setLastConfigFolder(const QString& f) override { lastFolder = f; }

    files::HeaderFields headerFields() override { return fields; }
    void setHeaderFields(const files::HeaderFields& f) override { fields = f; }
    void clearModifiedMarks() override {}
    void setVersionButtonEnabled(bool on) override { versionButton = on; }
    // An empty panel text leaves the earlier panel label in place, while the data label is always
    // overwritten, even with an empty string.
    void showFileLabels(const QString& p, const QString& d) override
    {
        if (!p.isEmpty())
            panelVersionLabel = p;
        dataVersionLabel = d;
    }
    void showFilePanelVersionLabel() override { panelVersionLabelShown = true; }
    QString configName() override { return "untitled"; }
    QString configTitle() override { return "untitled"; }
    void setConfigTitle(const QString&) override {}

    void storeActivePage() override {}
    void showAllPages() override {}
    void pageChangeFromLoad() override { pageChanged = true; }
    void reinitialiseAndShowPages() override {}
    void updatePanelModelPages() override {}
    void clearEventTable() override {}
    void setEventButtonsAfterNew() override {}
    void clearEventsRetrieved() override {}
    void applyUserRights() override { ++rightsRefreshes; }
    void setConfigFileLoaded() override { configFileLoaded = true; }
    void setSiteCodeAccepted(bool on) override { siteCodeAccepted = on; }
    void copyStoredClockToPanelClock() override {}

    QByteArray filePassword() override { return password; }
    bool filesProtected() override { return !password.isEmpty(); }
    bool mayOverrideFilePassword() override { return overrideRight; }

    std::optional<files::SessionPanel> sessionPanel() override { return session; }
    void packImageIfAny() override {}
    files::BlockChecksums pcBlockCrc() override { return crc; }
    void setPcBlockCrc(const files::BlockChecksums& c) override { crc = c; }
    void replaceImageObject(std::uint8_t v) override { imageObjects.push_back(v); }

    store::EntryRead readStoreEntry(const QString&) override
    {
        // A successful read returns storeEntry as it stands, so an empty optional reads as a
        // missing entry.
        return storeUnread ? store::EntryRead{std::nullopt, true} : store::EntryRead{storeEntry};
    }
    store::StoreOutcome writeStoreEntry(const QString&, const QByteArray& bytes) override
    {
        if (!storeWritable)
            return storeRefusal.isEmpty() ? store::StoreOutcome::refused(store::Failure::ChangedOutside)
                                          : store::StoreOutcome::failed(store::Failure::IoError, storeRefusal);
        storeEntry = bytes;
        return store::StoreOutcome::done();
    }

private:
    // Both dialog kinds share this queue, so a save followed by an open draws names in call order.
    std::optional<QString> nextName(const files::FileDialogRequest& r)
    {
        dialogs.push_back(r);
        if (fileNames.empty())
            return std::nullopt;
        auto n = fileNames.front();
        fileNames.pop_front();
        return n;
    }

    QString folder_;
};
