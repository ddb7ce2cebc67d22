#include "operators/OperatorStore.h"
#include "operators/PasswordHash.h"
#include "operators/PreferencesEntry.h"
#include "platform/MessageTexts.h"

namespace operators {

QString BuiltInLoginsRecreatedText()
{
    return QStringLiteral("[System] ") + platform::messageText(platform::own_text::BuiltInLoginsRecreated);
}

OperatorStore::OperatorStore(OperatorState& state, EntryStore& store)
    : state_(state), store_(store)
{
}

void OperatorStore::LoadUserList()
{
    if (!state_.loginList.empty())
        return;
    std::optional<PreferencesEntry> entry;
    if (std::optional<QByteArray> bytes = store_.readEntry(EntryName))
        entry = parsePreferences(*bytes);
    if (!entry) {
        BuildDefaultUsers();
        // An entry that is there but cannot be read is kept first, and only then replaced.
        const QString name = QString::fromLatin1(EntryName);
        const KeptEntry kept = store_.keepUnreadable(name);
        if (kept.outcome != KeptEntry::NoEntry && log_)
            log_(kept.logText(name));
        if (kept.outcome == KeptEntry::Failed)
            return;
        SaveUserList();
        if (log_)
            log_(BuiltInLoginsRecreatedText());
        return;
    }
    state_.header = entry->header;
    for (const LoginRecord& r : entry->records)
        state_.loginList.push_back(r);
}

void OperatorStore::BuildDefaultUsers()
{
    state_.header = PreferencesHeader{};
    state_.header.companyName.setText(product_.companyName);
    state_.header.productName.setText(product_.productName);
    state_.header.productVersion.setText(product_.productVersion);
    state_.header.count = 2;
    state_.clearFilePassword();
    state_.currentLogin = nullptr;
    state_.currentLoginName.clear();
    state_.selectedLogin = nullptr;
    state_.loginList.clear();

    LoginRecord codeHolder;
    codeHolder.name.setText(CodeHolderName);
    codeHolder.hash = 0;
    codeHolder.rights[EncryptionCode] = 1;

    LoginRecord service;
    service.name.setText(ServiceLoginName);
    service.hash = PasswordHash(serviceInitialPassword());
    service.rights.fill(1);
    service.rights[ChangeCompanyName] = 0;
    service.rights[EncryptionCode] = 0;

    state_.loginList.push_back(codeHolder);
    state_.loginList.push_back(service);
    state_.selectedLogin = &state_.loginList.back();
}

bool OperatorStore::SaveUserList(QString* error)
{
    state_.header.count = static_cast<std::int32_t>(state_.loginList.size());
    return store_.replaceEntry(EntryName, serializePreferences(state_.header, state_.loginList), error);
}

QByteArray OperatorStore::serviceInitialPassword() const
{
    if (settings_) {
        if (std::optional<QByteArray> v = settings_(ServicePasswordSection, ServicePasswordKey); v && !v->isEmpty())
            return *v;
    }
    return DefaultServicePassword;
}

} // namespace operators
