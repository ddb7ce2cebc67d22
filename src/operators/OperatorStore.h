#pragma once
#include "config/entries/EntryStore.h"
#include "operators/OperatorState.h"
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace operators {

// Company, product name and version of the program, for a new store header.
struct ProductInfo {
    QByteArray companyName;
    QByteArray productName;
    QByteArray productVersion;
};

// Reads one value of the settings file (section, key); nullopt when absent.
using SettingLookup = std::function<std::optional<QByteArray>(const QString& section, const QString& key)>;
// Appends one entry to the system log.
using LogSink = std::function<void(const QString& text)>;

// Where the service login's initial password is set, and its default.
inline constexpr const char* ServicePasswordSection = "Operators";
inline constexpr const char* ServicePasswordKey = "ServiceLoginPassword";
inline constexpr const char* DefaultServicePassword = "quimby";

// Text logged when the built-in logins had to be made again, as the
// built-in service login's entries are: "[System] " and the message.
QString BuiltInLoginsRecreatedText();

// Keeps the operator list in the store entry "preferences".
class OperatorStore {
public:
    static constexpr const char* EntryName = "preferences";

    OperatorStore(OperatorState& state, entries::EntryStore& store);

    void setProductInfo(ProductInfo info) { product_ = std::move(info); }
    void setSettingLookup(SettingLookup lookup) { settings_ = std::move(lookup); }
    void setLogSink(LogSink log) { log_ = std::move(log); }

    // Reads the list once per run; a missing or unreadable entry gives the two
    // built-in records, written back at once and, once written, noted in the
    // system log. What became of that write: done when none was made.
    store::StoreOutcome LoadUserList();
    // The same, its write made through EntryStore::replaceEntryThen (with
    // the other entries of one save, where they are held) and told to
    // `written`; nothing is told when no write was made.
    void LoadUserList(store::WhenWritten written);
    // Once the store has opened its file again: the list that file holds
    // replaces the one read before (see OperatorState::replaceList). A file
    // with no readable list leaves the one held, which is then never written
    // into it. Nothing while the entry was never read: a list the program
    // holds without having read it is not the store's.
    void RereadUserList();
    // The code-holder and the service login, with a header from the product info.
    void BuildDefaultUsers();
    // Writes the header and every record. On failure the store keeps the
    // previous list; built-in logins that stand in for a list the store
    // refused to read are never written.
    store::StoreOutcome SaveUserList();

    QByteArray serviceInitialPassword() const;

private:
    using EntryWrite = std::function<void(const QByteArray& bytes, store::WhenWritten then)>;
    void loadUserList(const EntryWrite& write, store::WhenWritten written);
    // The header, counted, and every record, as the entry holds them.
    QByteArray userListBytes();

    OperatorState& state_;
    entries::EntryStore& store_;
    ProductInfo product_;
    SettingLookup settings_;
    LogSink log_;
};

} // namespace operators
