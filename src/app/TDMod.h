#pragma once
#include "app/SettingsStore.h"

#include <QObject>

// The data module with the five settings stores that every window binds its
// state objects to. Created first at start-up and kept for the whole run.
class TDMod : public QObject {
    Q_OBJECT
public:
    explicit TDMod(QObject* parent = nullptr);
    ~TDMod() override;

    SettingsStore IniFile;  // captions, list texts, messages of the current language
    SettingsStore RegFile;  // persisted settings ("QMX64.XXX")
    SettingsStore IniFile1; // hints of the current language
    SettingsStore PosFile;  // window positions ("QMX64.POS")
    SettingsStore IniFile2; // print labels of the current language
};

extern TDMod* DMod;
