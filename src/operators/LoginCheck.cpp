/*
 * Matches a typed login name and password against the shared operator list, by the password's
 * 16-bit hash and a case-insensitive name, and makes the match the current login. A code-holder
 * record met on the way sets the file password.
 */
#include "operators/LoginCheck.h"
#include "operators/PasswordHash.h"
#include "platform/CodePage.h"

namespace operators {

LoginCheckResult checkLogin(OperatorState& state, const QByteArray& loginName, const QByteArray& password)
{
    if (loginName.isEmpty() || password.isEmpty())
        return {LoginOutcome::Rejected, nullptr};
    const std::uint16_t hash = PasswordHash(password);
    // The first record's marker decides whether the whole list can be used. Empty fields are
    // rejected before this check, even when the list is empty.
    if (state.loginList.empty() || state.loginList.front().marker != LoginRecord::ValidMarker)
        return {LoginOutcome::ListUnusable, nullptr};
    for (LoginRecord& r : state.loginList) {
        const QByteArray name = r.name.text();
        if (r.hash == hash && namesEqualIgnoringCase(name, loginName)) {
            state.currentLogin = &r;
            state.currentLoginName = platform::bytesToText(loginName);
            return {LoginOutcome::Accepted, &r};
        }
        // This runs only after the match test fails, so a code-holder record that itself matches
        // returns before it sets the file password.
        if (isCodeHolderName(name))
            state.setFilePasswordFromHash(r.hash);
    }
    return {LoginOutcome::Rejected, nullptr};
}

} // namespace operators
