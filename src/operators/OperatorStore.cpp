#include "operators/OperatorStore.h"
#include "operators/PasswordHash.h"
#include "operators/PreferencesEntry.h"
#include "platform/MessageTexts.h"

namespace operators {

QString BuiltInLoginsRecreatedText()
{
    return QStringLiteral("[System] ") + platform::messageText(platform::own_text::BuiltInLoginsRecreated);
}

OperatorStore::OperatorStore(OperatorState& state, entries::EntryStore& store)
    : state_(state), store_(store)
{
}

store::StoreOutcome OperatorStore::LoadUserList()
{
    std::optional<store::StoreOutcome> told;
    loadUserList([this](const QByteArray& bytes, store::WhenWritten then) { then(state_.preferences.write(store_, bytes)); },
                 [&told](const store::StoreOutcome& written) { told = written; });
    return told.value_or(store::StoreOutcome::done());
}

void OperatorStore::LoadUserList(store::WhenWritten written)
{
    loadUserList([this](const QByteArray& bytes, store::WhenWritten then) {
        state_.preferences.writeThen(store_, bytes, std::move(then));
    }, std::move(written));
}

void OperatorStore::loadUserList(const EntryWrite& write, store::WhenWritten written)
{
    if (!state_.loginList.empty())
        return;
    std::optional<PreferencesEntry> entry;
    if (std::optional<QByteArray> bytes = state_.preferences.read(store_))
        entry = parsePreferences(*bytes);
    if (!entry) {
        BuildDefaultUsers();
        // Built-in logins for a read the store refused, or could not make,
        // only stand in for the list: what the file holds is left alone.
        if (!state_.preferences.fromFile())
            return;
        // An entry that is there but cannot be used is kept first, and only then replaced.
        const QString name = QString::fromLatin1(EntryName);
        const KeptEntry kept = store_.keepUnreadable(name);
        if (kept.outcome != KeptEntry::NoEntry && log_)
            log_(kept.logText(name));
        if (kept.outcome == KeptEntry::Failed)
            return;
        // Written back at once, with no message of its own; the log says the
        // logins were recreated only once the store holds them, and a write
        // that failed is the caller's to tell.
        write(userListBytes(), [log = log_, written = std::move(written)](const store::StoreOutcome& outcome) {
            if (outcome.isDone() && log)
                log(BuiltInLoginsRecreatedText());
            written(outcome);
        });
        return;
    }
    state_.header = entry->header;
    // Assigned, not appended: the store may have been opened again, and this
    // list read again, while this read waited for the user.
    state_.loginList.assign(entry->records.begin(), entry->records.end());
}

void OperatorStore::RereadUserList()
{
    if (!state_.preferences.wasRead())
        return; // not read yet: the start-up reads it
    std::optional<PreferencesEntry> entry;
    if (std::optional<QByteArray> bytes = state_.preferences.read(store_))
        entry = parsePreferences(*bytes);
    if (!entry) {
        // The list held stays in use for this run, and never stands in for
        // an entry this file has no readable list in.
        state_.preferences.standIn();
        return;
    }
    state_.replaceList(entry->header, entry->records);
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

QByteArray OperatorStore::userListBytes()
{
    state_.header.count = static_cast<std::int32_t>(state_.loginList.size());
    return serializePreferences(state_.header, state_.loginList);
}

store::StoreOutcome OperatorStore::SaveUserList()
{
    return state_.preferences.write(store_, userListBytes());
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
