#include "operators/OperatorSetup.h"

#include "app/TfrmLog.h"
#include "operators/CompoundEntryStore.h"
#include "operators/OperatorStore.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"

#include <QCoreApplication>

namespace operators {
namespace {

ProductInfo programProductInfo()
{
    return {platform::textToBytes(QCoreApplication::organizationName()),
            platform::textToBytes(QCoreApplication::applicationName()),
            platform::textToBytes(QCoreApplication::applicationVersion())};
}

} // namespace

void LoadUserListFromStore(const QString& programName, const QString& settingsFile)
{
    CompoundEntryStore entries(programName);
    OperatorStore store(Operators(), entries);
    store.setProductInfo(programProductInfo());
    store.setSettingLookup([settingsFile](const QString& section, const QString& key) -> std::optional<QByteArray> {
        platform::IniFile ini(settingsFile);
        if (!ini.valueExists(section, key))
            return std::nullopt;
        return ini.readBytes(section, key);
    });
    store.setLogSink([](const QString& text) { TfrmLog::AddLogEntry(text); });
    store.LoadUserList();
}

bool SaveUserListToStore(const QString& programName, QString* error)
{
    CompoundEntryStore entries(programName);
    return OperatorStore(Operators(), entries).SaveUserList(error);
}

QString CompanyHeading()
{
    return platform::bytesToText(Operators().header.companyName.text());
}

QString ProductHeading()
{
    return platform::bytesToText(Operators().header.productName.text());
}

} // namespace operators
