#include "app/SettingsStore.h"

#include "platform/Paths.h"

SettingsStore::SettingsStore(const QString& name)
{
    setStoreName(name);
}

void SettingsStore::setStoreName(const QString& name)
{
    name_ = name;
    setFileName(platform::paths().storeFile(name));
}
