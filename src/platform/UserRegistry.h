#pragma once
#include "platform/IniFile.h"

#include <QString>

namespace platform {

// The current user's registry groups ("Software\Security\Port" and the
// others), kept in one INI file of the user's configuration folder, one
// section per key path. Tests point it at a scratch file.
class UserRegistry {
public:
    // $XDG_CONFIG_HOME (default ~/.config) + "/qmx64/Registry.ini".
    static QString defaultFileName();
    static IniFile& file();
    static void setFileName(const QString& path);
};

// One group of the registry opened by its key path, with the read and write
// operations of the settings class the link was written for.
class RegistryGroup {
public:
    explicit RegistryGroup(QString keyPath, IniFile& file = UserRegistry::file());

    // False when the settings file exists but cannot be read whole; the
    // caller then writes the group from the values it holds, which the file
    // refuses (it is never replaced by what was read of it).
    bool readable() const;

    int readInteger(const QString& key, int def) const { return file_.readInteger(keyPath_, key, def); }
    QString readString(const QString& key, const QString& def) const { return file_.readString(keyPath_, key, def); }
    bool readBool(const QString& key, bool def) const { return file_.readBool(keyPath_, key, def); }
    void writeInteger(const QString& key, int value) { file_.writeInteger(keyPath_, key, value); }
    void writeString(const QString& key, const QString& value) { file_.writeString(keyPath_, key, value); }
    void writeBool(const QString& key, bool value) { file_.writeBool(keyPath_, key, value); }

    IniFile& file() { return file_; }

private:
    QString keyPath_;
    IniFile& file_;
};

} // namespace platform
