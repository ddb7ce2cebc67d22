#pragma once
#include "config/files/ConfigHeader.h"
#include "config/files/FileCommandsHost.h"

#include <QString>

// The configuration file commands of the main window: New (button and menu),
// Load, Save, Export, Save as Defaults and the question before changes are
// discarded, with the store entry "default" that New and the start-up load.
namespace files {

class ConfigFileCommands {
public:
    explicit ConfigFileCommands(FileCommandsHost& host);

    // False means the caller must stop: the question was cancelled, or Yes
    // was answered and the configuration was not saved after all.
    bool ConfirmSaveChanges();

    bool Save();   // btnSaveClick; true when a file was written
    bool Export(); // the same without the file password
    void Load();   // btnLoadClick
    void New();    // btnNewClick
    void NewFromMenu(); // CFGNewClick
    void SaveAsDefaults();

    bool SaveConfigFile(const QString& fileName);
    bool LoadConfigFile(const QString& fileName);

    void SetDefaultConfigHeader();
    // Writes the configuration as a root entry of the store; done, or the store's outcome as it came.
    store::StoreOutcome SaveConfigToStore(const QString& entryName, bool alsoReference);
    // What SaveConfigToStore writes: the entry of the configuration on show.
    QByteArray StoreEntryBytes(bool alsoReference);
    bool LoadConfigFromStream(const QByteArray& entry);
    // Start-up and New: the entry "default", or factory defaults written back as that entry.
    void LoadOrBuildDefaults();

    static constexpr const char* DefaultEntryName = "default";
    static constexpr const char* NoFolderYet = "LastConfigFolder";

private:
    QString message(int n) { return host_.messageText(n); }
    void errorBox(int textNumber);
    std::optional<QString> dialogFolder();
    ConfigHeader headerFromState(const HeaderFields& fields) const;
    void reportDone(const QString& text);

    FileCommandsHost& host_;
    bool exportUnprotected_ = false;
};

// "1C/2" for 1B and 1C configurations (with the revision read), "1A" for 1A.
QString dataVersionLabel(std::uint8_t dataVersion, std::uint8_t revision, bool withRevision);
// The stored panel version (times 100) as shown, "2.10"; empty for 0.
QString panelVersionLabel(float versionTimes100);

} // namespace files
