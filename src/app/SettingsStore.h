#pragma once
#include "platform/IniFile.h"

#include <QString>

// One INI-format settings store. Whatever folder its name carries, the file
// is in the program folder; a name without "." gets ".INI"; an empty name is
// the program name with ".INI" (platform::Paths::storeFile).
class SettingsStore : public platform::IniFile {
public:
    explicit SettingsStore(const QString& name = {});
    // The name as set (such as ".\ENG.INI"); fileName() is the resolved path.
    QString storeName() const { return name_; }
    void setStoreName(const QString& name);

private:
    QString name_;
};

// Tells the user, once a run for each, of a settings or language file that is
// not used because it could not be read whole: a line in the system log and
// an error box, both after the read that found it has finished.
void reportUnreadableStoreFile(const QString& text);
