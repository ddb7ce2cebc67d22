/*
 * Connects the program-wide operator state to the program's compound-file store. Each call builds
 * a fresh entry store for the program name and an OperatorStore over Operators(), and neither
 * outlives the call. Loading also supplies product info for a new header, a settings-file lookup
 * for the service login's password, and the system log as its sink.
 */
#include "operators/OperatorSetup.h"

#include "app/SaveFailures.h"
#include "app/TfrmLog.h"
#include "app/VersionInfo.h"
#include "config/entries/CompoundEntryStore.h"
#include "config/store/CompoundStore.h"
#include "operators/OperatorStore.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"


namespace operators {
namespace {

ProductInfo programProductInfo()
{
    const app::VersionInfo& v = app::programVersionInfo();
    return {platform::textToBytes(v.companyName), platform::textToBytes(v.productName),
            platform::textToBytes(v.productVersion)};
}

} // namespace

void LoadUserListFromStore(const QString& programName, const QString& settingsFile)
{
    entries::CompoundEntryStore entries(programName);
    OperatorStore store(Operators(), entries);
    store.setProductInfo(programProductInfo());
    // Each lookup opens the settings file again. An absent key gives nullopt, so the store falls
    // back to its own default.
    store.setSettingLookup([settingsFile](const QString& section, const QString& key) -> std::optional<QByteArray> {
        platform::IniFile ini(settingsFile);
        ini.open(); // read once for both lookups
        if (!ini.valueExists(section, key))
            return std::nullopt;
        return ini.readBytes(section, key);
    });
    store.setLogSink([](const QString& text) { TfrmLog::AddLogEntry(text); });
    // Told in the start-up's box; a program without its store was told so
    // when it would not open. The write may be held for the start's one save.
    store.LoadUserList([](const store::StoreOutcome& written) {
        // A failure without a store is skipped because the user was already told it would not
        // open. Any other failure is reported as a failed save that names the entry.
        if (written.isFailed() && !written.withoutStore())
            app::reportFailedSave(
                store::entryNotWrittenText(QString::fromLatin1(OperatorStore::EntryName), written.reason()));
    });
}

void RereadUserListFromStore(const QString& programName)
{
    entries::CompoundEntryStore entries(programName);
    // The temporary store lives only for the reread; the state it replaces is the program-wide
    // one.
    OperatorStore(Operators(), entries).RereadUserList();
}

store::StoreOutcome SaveUserListToStore(const QString& programName)
{
    entries::CompoundEntryStore entries(programName);
    return OperatorStore(Operators(), entries).SaveUserList();
}

QString CompanyHeading()
{
    // The heading is kept as stored bytes and converted to screen text through the code-page
    // helper.
    return platform::bytesToText(Operators().header.companyName.text());
}

QString ProductHeading()
{
    return platform::bytesToText(Operators().header.productName.text());
}

} // namespace operators
