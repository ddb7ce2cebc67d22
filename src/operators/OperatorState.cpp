/*
 * Holds the single program-wide operator state and keeps its raw login pointers valid when the
 * list is replaced or restored. replaceList and putBack swap in a new std::list and re-aim
 * currentLogin. keep copies the list with the current login's index so that putBack can re-aim it.
 * The file password is derived from the code-holder's hash. Name helpers give case-insensitive
 * matching and system-log tags.
 */
#include "operators/OperatorState.h"

#include <iterator>

namespace operators {

OperatorState& Operators()
{
    static OperatorState state;
    return state;
}

QByteArray filePasswordFor(std::uint16_t codeHolderHash)
{
    if (codeHolderHash == 0)
        return {};
    // The hex is upper-cased and padded to four digits: hash 0x0A3F gives "0A3F". A zero hash
    // means no password.
    return QByteArray::number(codeHolderHash, 16).toUpper().rightJustified(4, '0');
}

namespace {
LoginRecord* sameLogin(std::list<LoginRecord>& list, const LoginRecord& login)
{
    // An exact byte match is tried first, and only then a case-insensitive one, so of two names
    // that differ only in case the identical one wins.
    for (LoginRecord& r : list)
        if (r.name.text() == login.name.text())
            return &r;
    for (LoginRecord& r : list)
        if (namesEqualIgnoringCase(r.name.text(), login.name.text()))
            return &r;
    return nullptr;
}
} // namespace

void OperatorState::replaceList(const PreferencesHeader& newHeader, const std::vector<LoginRecord>& records)
{
    std::list<LoginRecord> fresh(records.begin(), records.end());
    if (currentLogin) {
        if (LoginRecord* same = sameLogin(fresh, *currentLogin)) {
            currentLogin = same;
        } else {
            // Moved, not copied: the record stays where currentLogin points.
            for (auto it = loginList.begin(); it != loginList.end(); ++it)
                if (&*it == currentLogin) {
                    formerLogins.splice(formerLogins.end(), loginList, it);
                    break;
                }
            // The store as it is now grants this login nothing.
            currentLogin->rights.fill(0);
        }
    }
    header = newHeader;
    // Swapping lets the old nodes be destroyed along with fresh, after currentLogin has been
    // re-aimed or moved out.
    loginList.swap(fresh);
    selectedLogin = nullptr;
    // Cleared first, so a list with no code-holder leaves files unprotected. With several
    // code-holders, the last one's hash wins.
    clearFilePassword();
    for (const LoginRecord& r : loginList)
        if (isCodeHolderName(r.name.text()))
            setFilePasswordFromHash(r.hash);
}

OperatorState::Kept OperatorState::keep() const
{
    // Records are copied into a vector, so the current login is kept by its index; a pointer would
    // not survive the copy.
    Kept kept{header, {loginList.begin(), loginList.end()}, std::nullopt, filePassword, filesProtected};
    std::size_t at = 0;
    for (const LoginRecord& r : loginList) {
        if (&r == currentLogin)
            kept.currentAt = at;
        ++at;
    }
    return kept;
}

void OperatorState::putBack(const Kept& kept)
{
    // A new list is built so currentLogin can be aimed at its node before the swap.
    std::list<LoginRecord> list(kept.records.begin(), kept.records.end());
    if (kept.currentAt && *kept.currentAt < list.size())
        currentLogin = &*std::next(list.begin(), std::ptrdiff_t(*kept.currentAt));
    loginList.swap(list);
    header = kept.header;
    selectedLogin = nullptr;
    filePassword = kept.filePassword;
    filesProtected = kept.filesProtected;
}

bool OperatorState::currentInList() const
{
    for (const LoginRecord& r : loginList)
        if (&r == currentLogin)
            return true;
    return false;
}

void OperatorState::setFilePasswordFromHash(std::uint16_t codeHolderHash)
{
    filePassword = filePasswordFor(codeHolderHash);
    // Protection follows whether a password resulted, so a zero hash leaves files unprotected.
    filesProtected = !filePassword.isEmpty();
}

void OperatorState::clearFilePassword()
{
    filePassword.clear();
    filesProtected = false;
}

QByteArray asciiUpper(const QByteArray& text)
{
    QByteArray out = text;
    // Only ASCII letters change, byte by byte, so code-page letters above 0x7F keep their case.
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

QString asciiUpper(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

bool namesEqualIgnoringCase(const QByteArray& a, const QByteArray& b)
{
    // The letters of the Western code page above 0x7F sit where Latin-1 has them.
    return QString::fromLatin1(a).compare(QString::fromLatin1(b), Qt::CaseInsensitive) == 0;
}

bool isCodeHolderName(const QByteArray& name)
{
    return namesEqualIgnoringCase(name, CodeHolderName);
}

bool isServiceLoginName(const QString& typedName)
{
    // The typed name is upper-cased by the ASCII rule only and must then equal the built-in name
    // exactly.
    return asciiUpper(typedName) == QLatin1String(ServiceLoginName);
}

QString operatorLogTag(const QString& typedName)
{
    if (isServiceLoginName(typedName))
        return QStringLiteral("[System] ");
    // For example, typed "clerk" gives "[CLERK] ".
    return QLatin1Char('[') + asciiUpper(typedName) + QStringLiteral("] ");
}

} // namespace operators
