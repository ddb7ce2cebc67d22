/*
 * Tests checkLogin on a three-record list. Names match regardless of case, and passwords match
 * regardless of case and blanks. The file password and the protected flag come from the WARDHOLM
 * record, whose hash is fixed at 0x0C0D instead of being derived from a password, and only when
 * the walk reaches that record. Empty fields are rejected before the list is walked, and a list
 * with a changed marker or with no records is reported unusable. operatorLogTag is checked as
 * well.
 */
#include "operators/LoginCheck.h"
#include "operators/PasswordHash.h"
#include <gtest/gtest.h>

using namespace operators;

namespace {

LoginRecord record(const QByteArray& name, const QByteArray& password, std::uint16_t hash = 0)
{
    LoginRecord r;
    r.name.setText(name);
    // An empty password lets the caller give the hash directly, as WARDHOLM's 0x0C0D.
    r.hash = password.isEmpty() ? hash : PasswordHash(password);
    return r;
}

struct LoginCheckTest : ::testing::Test {
    OperatorState state;
    void SetUp() override
    {
        // The order matters: Alice lies before WARDHOLM and Bob after it, which the file-password
        // test relies on.
        state.loginList.push_back(record("Alice", "rabbit"));
        state.loginList.push_back(record("WARDHOLM", {}, 0x0C0D));
        state.loginList.push_back(record("Bob", "Builder 1"));
    }
};

} // namespace

TEST_F(LoginCheckTest, NameIgnoresCaseAndPasswordIgnoresCaseAndBlanks)
{
    struct Case { const char* name; const char* password; const char* expected; };
    // For example, "RAB BIT" matches "rabbit" and "builder1" matches "Builder 1". "rabbi" is
    // rejected, so a shorter password is not taken as a prefix match.
    const Case cases[] = {
        {"ALICE", "rabbit", "Alice"}, {"alice", "RAB BIT", "Alice"}, {"BOB", "builder1", "Bob"},
        {"BOB", "rabbit", nullptr}, {"CAROL", "rabbit", nullptr}, {"ALICE", "rabbi", nullptr},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the currentLogin checks show only this case's effect.
        state.currentLogin = nullptr;
        LoginCheckResult r = checkLogin(state, c.name, c.password);
        if (c.expected) {
            ASSERT_EQ(r.outcome, LoginOutcome::Accepted) << c.name << "/" << c.password;
            EXPECT_EQ(r.record->name.text(), QByteArray(c.expected));
            EXPECT_EQ(state.currentLogin, r.record);
        } else {
            EXPECT_EQ(r.outcome, LoginOutcome::Rejected) << c.name << "/" << c.password;
            EXPECT_EQ(state.currentLogin, nullptr);
        }
    }
}

TEST_F(LoginCheckTest, FilePasswordTakenOnlyFromCodeHolderPassedBeforeTheMatch)
{
    // Alice matches before the code-holder is reached: nothing changes.
    state.filePassword = "KEEP";
    checkLogin(state, "ALICE", "rabbit");
    EXPECT_EQ(state.filePassword, QByteArray("KEEP"));

    // Bob lies after it; a failed attempt passes every record.
    for (const char* pw : {"builder1", "wrong"}) {
        // Cleared first, so the value seen can only come from this call.
        state.clearFilePassword();
        checkLogin(state, "BOB", pw);
        // "0C0D" is WARDHOLM's hash written as four upper-case hex digits. It is set on success
        // and on failure alike, since both walk past WARDHOLM.
        EXPECT_EQ(state.filePassword, QByteArray("0C0D")) << pw;
        EXPECT_TRUE(state.filesProtected);
    }
}

TEST_F(LoginCheckTest, EmptyFieldFailsWithoutWalkingTheList)
{
    state.filePassword = "KEEP";
    EXPECT_EQ(checkLogin(state, "", "rabbit").outcome, LoginOutcome::Rejected);
    EXPECT_EQ(checkLogin(state, "ALICE", "").outcome, LoginOutcome::Rejected);
    // KEEP survives, which shows that neither call reached the code-holder record.
    EXPECT_EQ(state.filePassword, QByteArray("KEEP"));
}

TEST_F(LoginCheckTest, ListWithoutMarkerOrWithoutRecordsIsUnusable)
{
    // Changing only the front record's marker from its default makes the whole list unusable.
    state.loginList.front().marker = 99;
    EXPECT_EQ(checkLogin(state, "ALICE", "rabbit").outcome, LoginOutcome::ListUnusable);
    EXPECT_EQ(state.currentLogin, nullptr);
    state.loginList.clear();
    EXPECT_EQ(checkLogin(state, "ALICE", "rabbit").outcome, LoginOutcome::ListUnusable);
}

TEST(OperatorLogTag, ServiceLoginIsSystemOthersUpperCasedInBrackets)
{
    // The service name is matched regardless of case. Any other name is upper-cased inside
    // brackets, followed by a space.
    EXPECT_EQ(operatorLogTag("lynxore"), "[System] ");
    EXPECT_EQ(operatorLogTag("LynXore"), "[System] ");
    EXPECT_EQ(operatorLogTag("bob"), "[BOB] ");
}
