#pragma once
#include "operators/OperatorState.h"
#include <QByteArray>

namespace operators {

enum class LoginOutcome {
    Accepted,     // currentLogin is the matching record
    Rejected,     // empty field, or no record of that name and password
    ListUnusable, // the list is empty or its first record lacks the marker
};

struct LoginCheckResult {
    LoginOutcome outcome = LoginOutcome::Rejected;
    LoginRecord* record = nullptr;
};

// Checks a login name and password against the list. The walk passes the
// code-holder record before the match (all records when none matches) and
// takes the file password from it on the way.
LoginCheckResult checkLogin(OperatorState& state, const QByteArray& loginName, const QByteArray& password);

} // namespace operators
