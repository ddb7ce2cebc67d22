#pragma once
#include "config/entries/HeldEntry.h"
#include "operators/LoginRecord.h"
#include "operators/PreferencesHeader.h"
#include <QByteArray>
#include <QString>
#include <list>
#include <optional>
#include <vector>

namespace operators {

// Names of the two built-in records.
inline constexpr const char* CodeHolderName = "WARDHOLM";
inline constexpr const char* ServiceLoginName = "LYNXORE";

// The operator state the whole program reads: the store header, the login list
// in entry order and the logged-in operator. Records live in a std::list so the
// pointers held in currentLogin and selectedLogin stay valid while the list grows.
struct OperatorState {
    PreferencesHeader header;
    std::list<LoginRecord> loginList;
    LoginRecord* currentLogin = nullptr;
    // The login name typed at currentLogin's login: the audit log names the
    // operator by it, whatever a later, cancelled login dialog held.
    QString currentLoginName;
    LoginRecord* selectedLogin = nullptr;
    // Empty, or the code-holder's hash as four upper-case hex digits; configuration
    // and event files are written and checked with it. Never shown or logged.
    QByteArray filePassword;
    bool filesProtected = false;
    // The store entry the list came from ("preferences").
    entries::HeldEntry preferences{QStringLiteral("preferences")};
    // A logged-in operator's record that a list read again no longer holds:
    // kept for the rest of the session, with no rights, never written.
    std::list<LoginRecord> formerLogins;

    // Whether the logged-in operator holds a right; false before the first login.
    bool currentHas(int right) const { return currentLogin && currentLogin->has(right); }
    // Whether the logged-in operator's record is one of the list's.
    bool currentInList() const;

    // Takes the header and records another store file holds in place of the
    // list held, keeping nothing of the file before: the logged-in operator
    // goes on as the record of the same name, or, when the list has none,
    // with no rights at all; the file password follows this list's
    // code-holder (none without one); no login is selected.
    void replaceList(const PreferencesHeader& newHeader, const std::vector<LoginRecord>& records);

    // The list, its header and the file password as they are now, to put
    // back when a change of them could not be saved: what the store did not
    // take is never carried by the next save of the list.
    struct Kept {
        PreferencesHeader header;
        std::vector<LoginRecord> records;
        std::optional<std::size_t> currentAt; // the logged-in operator's place in records
        QByteArray filePassword;
        bool filesProtected = false;
    };
    Kept keep() const;
    // The logged-in operator goes on as the record at her place; no login is selected.
    void putBack(const Kept& kept);

    void setFilePasswordFromHash(std::uint16_t codeHolderHash);
    void clearFilePassword();
};

// The one program-wide operator state.
OperatorState& Operators();

// Four upper-case hex digits of the hash, or empty for 0.
QByteArray filePasswordFor(std::uint16_t codeHolderHash);

// 'a'-'z' upper-cased, every other byte kept.
QByteArray asciiUpper(const QByteArray& text);
QString asciiUpper(const QString& text);

// Name comparison of the login: letter case does not matter (Western code page).
bool namesEqualIgnoringCase(const QByteArray& a, const QByteArray& b);

bool isCodeHolderName(const QByteArray& name);
// The login name as typed, by the ASCII rule.
bool isServiceLoginName(const QString& typedName);

// How the system log names an operator: "[System] " for the service login,
// else "[" + the upper-cased name + "] ".
QString operatorLogTag(const QString& typedName);

} // namespace operators
