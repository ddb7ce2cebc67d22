/*
 * Constructs the data module's five settings stores, installs the handler for unreadable store
 * files and publishes the first instance as DMod.
 */
#include "app/TDMod.h"

TDMod* DMod = nullptr;

TDMod::TDMod(QObject* parent)
    : QObject(parent), IniFile(QString()), RegFile("QMX64.XXX"), IniFile1("QMX64-H"),
      PosFile("QMX64.POS"), IniFile2("QMX64-P")
{
    setObjectName("DMod");
    platform::IniFile::setReadProblemReporter(reportUnreadableStoreFile);
    if (!DMod)
        DMod = this;
}

TDMod::~TDMod()
{
    if (DMod == this)
        DMod = nullptr;
}
