// The password manager's rules on the operator list, without its window:
// each scenario ends with the bytes the store holds and the system log lines.
#include "app/MessageTable.h"
#include "config/entries/MemoryEntryStore.h"
#include "operators/OperatorStore.h"
#include "operators/PasswordHash.h"
#include "operators/PasswordManager.h"
#include "operators/PreferencesEntry.h"
#include "platform/TextFill.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using operators::LoginRecord;
using operators::PasswordHash;
using operators::PasswordManager;
using PM = operators::PasswordManager;

namespace {

// Builds a login whose name and hash are taken as given and whose listed right indices are set to
// 1; every other right stays as a default LoginRecord leaves it. Each index must lie inside the
// rights array.
LoginRecord record(const char* name, std::uint16_t hash, std::vector<int> rights)
{
    LoginRecord r;
    r.name.setText(name);
    r.hash = hash;
    for (int k : rights)
        r.rights[size_t(k)] = 1;
    return r;
}

// Sets every right and then clears the two named ones. The same function feeds both the starting
// list and the list-replacement test, so both see an identical record.
LoginRecord serviceLogin()
{
    LoginRecord r = record("LYNXORE", PasswordHash(QByteArray("quimby")), {});
    r.rights.fill(1);
    r.rights[operators::ChangeCompanyName] = 0;
    r.rights[operators::EncryptionCode] = 0;
    return r;
}

// The list every scenario starts from. Clerk may create logins and grant 3,
// 11 and 22; Bob also holds 20, which Clerk cannot grant; Keeper holds the
// right to change the encryption code.
std::list<LoginRecord> startingList()
{
    // Order matters here. The expected bytes are this list serialized with the scenario's change
    // applied, so a created login must end up at the back and an edited one must stay in its
    // place.
    return {
        record("WARDHOLM", 0, {operators::EncryptionCode}),
        serviceLogin(),
        record("Bob", PasswordHash(QByteArray("bobpw")), {3, 11, 20}),
        record("Clerk", PasswordHash(QByteArray("clerk")), {3, 11, 22}),
        record("Keeper", PasswordHash(QByteArray("keep")), {11, 22, 28}),
    };
}

// Matches names exactly, byte for byte, so "Bob" and "BOB" are different records. It throws with
// the missing name instead of returning a reference to nothing, and the test fails there.
LoginRecord& named(std::list<LoginRecord>& list, const char* name)
{
    for (LoginRecord& r : list)
        if (r.name.text() == name)
            return r;
    throw std::runtime_error(name);
}

// This is the message lookup the manager is built with. It indexes the built-in table without a
// range check and reads the entry as Latin-1.
QString builtIn(int n)
{
    return QString::fromLatin1(app::builtInMessages()[size_t(n)]);
}

// Close calls neither apply nor deleteSelected, so only finish runs. Applied means the call
// returned true. Refused means validateAll reported refused. Rejected means the call returned
// false without a refusal.
enum class Action { Ok, Delete, Close };
enum class Expect { Applied, Refused, Rejected };

struct Scenario {
    const char* title;
    // One of PM::ChangeOwn, PM::CreateNew or PM::EditExisting, passed straight to the manager.
    int mode;
    const char* operatorName;
    const char* name; // typed; ignored in Change Own
    const char* password;
    const char* repeat;
    Action action;
    Expect expect;
    int code;                   // the validation code of a rejected OK
    std::vector<int> unchecked; // boxes the operator clears before OK
    std::function<void(std::list<LoginRecord>&)> change; // what the list becomes
    // The lines finish must hand to the log callback, in this order; empty when nothing may be
    // logged.
    QStringList log;
    // The state.filePassword the scenario must end with; only the scenario that edits the
    // code-holder with right 28 sets it.
    QByteArray filePassword = {};
};

// Each Scenario runs on its own fresh state, store and manager, so no scenario sees another's
// changes.
struct PasswordManagerScenarios : ::testing::TestWithParam<Scenario> {};

TEST_P(PasswordManagerScenarios, EndsWithTheStoreBytesAndLogLines)
{
    const Scenario& s = GetParam();
    operators::OperatorState state;
    // The header takes part in serializePreferences, and the expected bytes are built from this
    // same header.
    state.header.companyName.setText("Corvane");
    state.header.productName.setText("QMX 64");
    state.loginList = startingList();
    // The login list is a std::list, so this pointer stays valid while logins are appended or
    // removed.
    state.currentLogin = &named(state.loginList, s.operatorName);
    MemoryEntryStore entries;
    // The store saves into the in-memory entries, which count their writes in entries.writes.
    operators::OperatorStore store(state, entries);

    PasswordManager pm(state, s.mode, builtIn);
    // In Change Own the name comes from the logged-in record, so s.name is never read. For
    // example, Bob's scenario passes "Bob" whatever the table holds.
    const QByteArray name = s.mode == PM::ChangeOwn ? state.currentLogin->name.text() : QByteArray(s.name);
    bool done = false;
    if (s.action == Action::Ok) {
        // The dialog validates on the way; the boxes are then what it shows.
        pm.validateName(name);
        // The checks start as the boxes look after validateName, and then the scenario's boxes are
        // cleared. For example, CreateWithAClearedBox clears 11, so carol gets {3, 22} instead of
        // the creator's {3, 11, 22}.
        PM::Checks checks{};
        for (int k = 0; k < PM::BoxCount; ++k)
            checks[size_t(k)] = pm.boxes()[size_t(k)].checked;
        for (int k : s.unchecked)
            checks[size_t(k)] = false;
        // apply is called whatever the verdict says, so apply must refuse on its own. For a
        // Refused or Rejected scenario, done has to come back false.
        const PM::Verdict v = pm.validateAll(name, s.password, s.repeat);
        EXPECT_EQ(v.refused, s.expect == Expect::Refused);
        EXPECT_EQ(v.code, s.code);
        done = pm.apply(name, s.password, s.repeat, checks);
    } else if (s.action == Action::Delete) {
        // Delete acts on the name alone; the password fields and boxes play no part.
        done = pm.deleteSelected(name);
    }
    EXPECT_EQ(done, s.expect == Expect::Applied);

    QStringList log;
    // finish must report done even when nothing changed, as with Close or a rejected OK. In that
    // case the write count below shows the save callback wrote nothing.
    ASSERT_TRUE(pm.finish([&] { return store.SaveUserList(); }, [&](const QString& line) { log << line; }).isDone());

    // The expected list is rebuilt from scratch and changed by the scenario's lambda. A null
    // change means the store must stay unwritten.
    std::list<LoginRecord> expected = startingList();
    if (s.change)
        s.change(expected);
    const bool changed = s.change != nullptr;
    EXPECT_EQ(entries.writes, changed ? 1 : 0) << "the store is written only when something changed";
    if (changed) {
        // Comparing hex makes a mismatch print readable bytes instead of raw binary.
        EXPECT_EQ(entries.entries.value("preferences").toHex(), serializePreferences(state.header, expected).toHex());
    }
    EXPECT_EQ(log, s.log);
    EXPECT_EQ(state.filePassword, s.filePassword);
}

// Scenarios type "newpw" but repeat it as " NEW PW " or "NEWPW", and they still expect this one
// hash. So the entries are compared without regard to case or spaces, and the stored hash comes
// from the first entry.
const std::uint16_t NewHash = PasswordHash(QByteArray("newpw"));

// Worked cases from the table follow. In CreateExactNameUpdatesKeepingUngrantableRights, Clerk
// grants {3, 11, 22} and Bob held {3, 11, 20}, giving {3, 11, 20, 22}: 20 survives because Clerk
// cannot grant it. In EditKeepsRightsTheEditorCannotGrant, clearing 3 leaves {11, 20}, and the
// record takes the typed "bob". EditCodeHolderOtherCaseWithout28ChangesNothing applies yet writes
// and logs nothing, whereas the exact-case edit is refused. Each test is named after its title.
INSTANTIATE_TEST_SUITE_P(Table, PasswordManagerScenarios, ::testing::Values(
    Scenario{"ChangeOwnTakesHashEqualEntries", PM::ChangeOwn, "Bob", "", "newpw", " NEW PW ", Action::Ok,
             Expect::Applied, 0, {}, [](auto& l) { named(l, "Bob").hash = NewHash; }, {"Login (BOB) Modified"}},
    Scenario{"ChangeOwnEntriesDiffer", PM::ChangeOwn, "Bob", "", "newpw", "newpx", Action::Ok, Expect::Rejected,
             PM::PasswordsDiffer, {}, nullptr, {}},
    Scenario{"ChangeOwnEmpty", PM::ChangeOwn, "Bob", "", "", "", Action::Ok, Expect::Rejected, PM::PasswordMissing,
             {}, nullptr, {}},
    Scenario{"ServiceLoginChangesItsOwn", PM::ChangeOwn, "LYNXORE", "", "newpw", "newpw", Action::Ok,
             Expect::Applied, 0, {}, [](auto& l) { named(l, "LYNXORE").hash = NewHash; },
             {"Login (LYNXORE) Modified"}},
    Scenario{"CodeHolderOwnWithoutRight28", PM::ChangeOwn, "WARDHOLM", "", "newpw", "newpw", Action::Ok,
             Expect::Refused, 0, {}, nullptr, {}},
    Scenario{"CreateGetsTheCreatorsRightsBut29", PM::CreateNew, "Clerk", "carol", "newpw", "newpw", Action::Ok,
             Expect::Applied, 0, {},
             [](auto& l) { l.push_back(record("carol", NewHash, {3, 11, 22})); }, {"New Login (CAROL) Created"}},
    Scenario{"CreateWithAClearedBox", PM::CreateNew, "Clerk", "carol", "newpw", "newpw", Action::Ok,
             Expect::Applied, 0, {11}, [](auto& l) { l.push_back(record("carol", NewHash, {3, 22})); },
             {"New Login (CAROL) Created"}},
    Scenario{"CreateExactNameUpdatesKeepingUngrantableRights", PM::CreateNew, "Clerk", "Bob", "newpw", "newpw",
             Action::Ok, Expect::Applied, 0, {},
             [](auto& l) { named(l, "Bob") = record("Bob", NewHash, {3, 11, 20, 22}); }, {"Login (BOB) Modified"}},
    Scenario{"CreateOtherCaseMakesASecondLogin", PM::CreateNew, "Clerk", "BOB", "newpw", "newpw", Action::Ok,
             Expect::Applied, 0, {}, [](auto& l) { l.push_back(record("BOB", NewHash, {3, 11, 22})); },
             {"New Login (BOB) Created"}},
    Scenario{"CreateCodeHolderName", PM::CreateNew, "Keeper", "wardHolm", "newpw", "newpw", Action::Ok,
             Expect::Rejected, PM::LoginNameExists, {}, nullptr, {}},
    Scenario{"CreateServiceLoginAnyCase", PM::CreateNew, "LYNXORE", "LynXore", "newpw", "newpw", Action::Ok,
             Expect::Refused, 0, {}, nullptr, {}},
    Scenario{"CreateEmptyName", PM::CreateNew, "Clerk", "", "newpw", "newpw", Action::Ok, Expect::Rejected,
             PM::LoginNameMissing, {}, nullptr, {}},
    Scenario{"EditKeepsRightsTheEditorCannotGrant", PM::EditExisting, "Clerk", "bob", "newpw", "newpw", Action::Ok,
             Expect::Applied, 0, {3}, [](auto& l) { named(l, "Bob") = record("bob", NewHash, {11, 20}); },
             {"Login (BOB) Modified"}},
    Scenario{"EditNoMatch", PM::EditExisting, "Clerk", "nobody", "newpw", "newpw", Action::Ok, Expect::Rejected,
             PM::NoMatchingLogin, {}, nullptr, {}},
    Scenario{"EditServiceLogin", PM::EditExisting, "LYNXORE", "lynxore", "newpw", "newpw", Action::Ok,
             Expect::Refused, 0, {}, nullptr, {}},
    Scenario{"EditCodeHolderExactWithout28", PM::EditExisting, "Clerk", "WARDHOLM", "newpw", "newpw", Action::Ok,
             Expect::Refused, 0, {}, nullptr, {}},
    Scenario{"EditCodeHolderOtherCaseWithout28ChangesNothing", PM::EditExisting, "Clerk", "wardholm", "newpw",
             "newpw", Action::Ok, Expect::Applied, 0, {}, nullptr, {}},
    Scenario{"EditCodeHolderWith28SetsTheFilePassword", PM::EditExisting, "Keeper", "Wardholm", "newpw", "NEWPW",
             Action::Ok, Expect::Applied, 0, {},
             [](auto& l) { named(l, "WARDHOLM") = record("Wardholm", NewHash, {operators::EncryptionCode}); },
             {"Login (WARDHOLM) Modified"}, operators::filePasswordFor(NewHash)},
    Scenario{"DeleteAnotherLogin", PM::EditExisting, "Clerk", "BOB", "", "", Action::Delete, Expect::Applied, 0, {},
             [](auto& l) { l.remove_if([](const LoginRecord& r) { return r.name.text() == "Bob"; }); },
             {"Login (BOB) Deleted"}},
    Scenario{"DeleteOwnLogin", PM::EditExisting, "Clerk", "clerk", "", "", Action::Delete, Expect::Rejected, 0, {},
             nullptr, {}},
    Scenario{"DeleteCodeHolder", PM::EditExisting, "Keeper", "wardholm", "", "", Action::Delete, Expect::Rejected,
             0, {}, nullptr, {}},
    Scenario{"DeleteServiceLogin", PM::EditExisting, "Clerk", "LYNXORE", "", "", Action::Delete, Expect::Rejected,
             0, {}, nullptr, {}},
    Scenario{"CloseWritesNothing", PM::EditExisting, "Clerk", "bob", "", "", Action::Close, Expect::Rejected, 0, {},
             nullptr, {}}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.title); });

// Calls the model directly, with no store, and Clerk is logged in unless a test moves
// currentLogin.
struct PasswordManagerModel : ::testing::Test {
    operators::OperatorState state;
    void SetUp() override
    {
        state.loginList = startingList();
        state.currentLogin = &named(state.loginList, "Clerk");
    }
    // With every box ticked, whatever a login ends up without was filtered by apply itself.
    static PM::Checks allChecked()
    {
        PM::Checks c;
        c.fill(true);
        return c;
    }
};

TEST_F(PasswordManagerModel, BoxesFollowTheEditorsRightsAndTheSelectedLogin)
{
    PasswordManager pm(state, PM::EditExisting, builtIn);
    ASSERT_TRUE(pm.validateName("bob").ok());
    EXPECT_TRUE(pm.loginFound());
    EXPECT_TRUE(pm.canDelete());
    for (int k = 0; k < PM::BoxCount; ++k) {
        const PM::Box& b = pm.boxes()[size_t(k)];
        // Clerk holds 3, 11 and 22, so only those boxes are enabled. Of those, Bob holds 3 and 11,
        // so only they are ticked.
        const bool grantable = k == 3 || k == 11 || k == 22;
        EXPECT_EQ(b.enabled, grantable) << k;
        EXPECT_EQ(b.checked, k == 3 || k == 11) << k;
        EXPECT_EQ(b.visible, grantable || k == 20) << k; // Bob's 20 is shown, disabled and clear
    }
    // The code-holder's boxes are all locked and keep its state.
    ASSERT_TRUE(pm.validateName("wardholm").ok());
    // The code-holder can never be deleted, even by an editor who could otherwise delete Bob.
    EXPECT_FALSE(pm.canDelete());
    EXPECT_TRUE(pm.rightsLocked());
    for (int k = 0; k < PM::BoxCount; ++k) {
        EXPECT_FALSE(pm.boxes()[size_t(k)].enabled) << k;
        EXPECT_EQ(pm.boxes()[size_t(k)].checked, k == operators::EncryptionCode) << k;
    }
}

TEST_F(PasswordManagerModel, ANameChangedWhileChecksWereSuspendedIsCheckedAtOk)
{
    // Bob is found, then the name becomes the service login's while the
    // pointer rests over Close (no check runs); OK must still refuse it.
    PasswordManager pm(state, PM::EditExisting, builtIn);
    ASSERT_TRUE(pm.validateName("bob").ok());
    // apply and deleteSelected look up the name they are given, not the one validateName last
    // found.
    EXPECT_FALSE(pm.apply("LYNXORE", "newpw", "newpw", allChecked()));
    EXPECT_FALSE(pm.deleteSelected("lynxore"));
    // Renaming onto another login looks that login up instead of renaming Bob.
    ASSERT_TRUE(pm.apply("clerk", "newpw", "newpw", allChecked()));
    // Bob's hash is untouched. Instead the Clerk record matched "clerk" without regard to case and
    // took the typed lower-case name, so named finds it only as "clerk".
    EXPECT_EQ(named(state.loginList, "Bob").hash, PasswordHash(QByteArray("bobpw")));
    EXPECT_EQ(state.selectedLogin, &named(state.loginList, "clerk"));
    // Without any validation before, OK on the code-holder's exact name is refused.
    PasswordManager again(state, PM::EditExisting, builtIn);
    EXPECT_FALSE(again.apply("WARDHOLM", "", "", allChecked()));
}

// Even with every box ticked at apply, the boxes cleared here and the rights the creator lacks
// must stay off the new login.
TEST_F(PasswordManagerModel, CreateKeepsTheOperatorsChoicesWhileTheNameStays)
{
    PasswordManager pm(state, PM::CreateNew, builtIn);
    ASSERT_TRUE(pm.validateName("carol").ok());
    EXPECT_TRUE(pm.boxes()[11].checked);
    PM::Checks checks = allChecked();
    checks[11] = false;
    ASSERT_TRUE(pm.apply("carol", "newpw", "newpw", checks));
    EXPECT_FALSE(named(state.loginList, "carol").has(11)) << "OK must not tick the cleared box again";
    EXPECT_FALSE(named(state.loginList, "carol").has(20)) << "a right the creator lacks is never granted";
}

TEST_F(PasswordManagerModel, AnEmptyPasswordLeavesTheCodeHolderWithoutOne)
{
    // The assertion pins that hash 0x0ABC gives the file password "0ABC". The later checks then
    // show that an empty password clears it.
    named(state.loginList, "WARDHOLM").hash = 0x0ABC;
    state.setFilePasswordFromHash(0x0ABC);
    ASSERT_EQ(state.filePassword, QByteArray("0ABC"));
    state.currentLogin = &named(state.loginList, "Keeper");
    PasswordManager pm(state, PM::EditExisting, builtIn);
    // Keeper holds 28, so an empty password is accepted for the code-holder. Its hash becomes 0,
    // its own right is kept, and files are no longer protected.
    ASSERT_TRUE(pm.apply("WARDHOLM", "", "", allChecked()));
    EXPECT_EQ(named(state.loginList, "WARDHOLM").hash, 0);
    EXPECT_TRUE(state.filePassword.isEmpty());
    EXPECT_FALSE(state.filesProtected);
    EXPECT_TRUE(named(state.loginList, "WARDHOLM").has(operators::EncryptionCode));
    EXPECT_EQ(pm.logText(), QStringLiteral("Login (WARDHOLM) Modified"));
}

// The model is Change Own for Clerk, but validateRepeat and validateNewPassword take the name they
// check as an argument.
TEST_F(PasswordManagerModel, RepetitionRules)
{
    PasswordManager pm(state, PM::ChangeOwn, builtIn);
    EXPECT_EQ(pm.validateRepeat("Clerk", "abc", ""), PM::PasswordMissing);
    EXPECT_EQ(pm.validateRepeat("Clerk", "abc", "abd"), PM::PasswordsDiffer);
    EXPECT_FALSE(pm.passwordConfirmed());
    // Whitespace is dropped and case ignored: "a b\tC" and "ABC" both reduce to the same text.
    // Only a NoError result marks the password as confirmed.
    EXPECT_EQ(pm.validateRepeat("Clerk", "a b\tC", "ABC"), PM::NoError);
    EXPECT_TRUE(pm.passwordConfirmed());
    // The code-holder may be left without a password, but not with two different entries.
    EXPECT_EQ(pm.validateRepeat("WARDHOLM", "", ""), PM::NoError);
    EXPECT_EQ(pm.validateRepeat("WARDHOLM", "", "x"), PM::PasswordsDiffer);
    // The code-holder's name is matched without regard to case here, so "wardholm" may also stay
    // without a password, whereas Clerk may not.
    EXPECT_EQ(pm.validateNewPassword("wardholm", ""), PM::NoError);
    EXPECT_EQ(pm.validateNewPassword("Clerk", ""), PM::PasswordMissing);
}

// The same manager reads state.currentLogin on each call. Moving the login to Keeper turns the
// code-holder's refusal into an update notice.
TEST_F(PasswordManagerModel, LeavingTheName)
{
    PasswordManager create(state, PM::CreateNew, builtIn);
    EXPECT_EQ(create.leaveName("Bob"), PasswordManager::NameNotice::UpdatingExisting);
    // Only an exact-case match counts as the existing login, which agrees with
    // CreateOtherCaseMakesASecondLogin.
    EXPECT_EQ(create.leaveName("bob"), PasswordManager::NameNotice::None);
    EXPECT_EQ(create.leaveName("lynXORE"), PasswordManager::NameNotice::Refused);
    EXPECT_EQ(create.leaveName("WARDHOLM"), PasswordManager::NameNotice::Refused);
    state.currentLogin = &named(state.loginList, "Keeper");
    EXPECT_EQ(create.leaveName("WARDHOLM"), PasswordManager::NameNotice::UpdatingExisting);
}

TEST_F(PasswordManagerModel, ARefusedSaveLogsNothingAndSaysWhy)
{
    MemoryEntryStore entries;
    entries.refuseWrites = true;
    operators::OperatorStore store(state, entries);
    // A snapshot taken before apply, to show that the refused save rolls the list back byte for
    // byte.
    const QByteArray before = operators::serializePreferences(state.header, state.loginList);
    const QByteArray own = state.currentLogin->name.text();
    PasswordManager pm(state, PM::ChangeOwn, builtIn);
    ASSERT_TRUE(pm.apply("Clerk", "newpw", "newpw", allChecked()));
    QStringList log;
    const platform::Outcome saved = pm.finish([&] { return store.SaveUserList(); }, [&](const QString& line) { log << line; });
    EXPECT_FALSE(saved.isDone());
    // The reason is whatever the store reports for the refused write. finish passes it on instead
    // of its own text.
    EXPECT_EQ(saved.reason(), QStringLiteral("refused"));
    EXPECT_TRUE(log.isEmpty());
    // Nothing of it is left for the next save of the list to carry.
    EXPECT_EQ(operators::serializePreferences(state.header, state.loginList), before);
    // After the rollback the current-login pointer must still point into the list and at the same
    // name, not at a record that was thrown away.
    ASSERT_TRUE(state.currentInList());
    EXPECT_EQ(state.currentLogin->name.text(), own);
}

// Yes at the store's box opened a file whose list lacks the logged-in
// operator: nothing of the file before stays in force. She has no rights
// there, the file password is that list's (none without a code-holder), and
// her own password change is told as not saved: nothing is written or logged.
TEST_F(PasswordManagerModel, AListReadAgainWithoutTheOperatorLeavesHerNothingOfTheFileBefore)
{
    // A file password is set first, so the test can show that replacing the list clears it.
    state.setFilePasswordFromHash(0x0ABC);
    const std::uint16_t hash = state.currentLogin->hash;
    // Clerk is missing from the new list, yet currentLogin stays non-null with her name while
    // every right reads as absent.
    state.replaceList(state.header, {serviceLogin(), record("Ben", PasswordHash(QByteArray("ben")), {3, 11, 22})});
    ASSERT_NE(state.currentLogin, nullptr);
    EXPECT_EQ(state.currentLogin->name.text(), QByteArray("Clerk"));
    for (int k = 0; k < operators::RightCount; ++k)
        EXPECT_FALSE(state.currentHas(k)) << k;
    EXPECT_TRUE(state.filePassword.isEmpty());
    EXPECT_FALSE(state.filesProtected);

    MemoryEntryStore entries;
    operators::OperatorStore store(state, entries);
    PasswordManager own(state, PM::ChangeOwn, builtIn);
    // Her own change is refused because the list holds no record of her. The reason below is the
    // LoginNotInStore message with her name filled in for %s.
    EXPECT_FALSE(own.apply("Clerk", "newpw", "newpw", allChecked()));
    QStringList log;
    const platform::Outcome saved = own.finish([&] { return store.SaveUserList(); }, [&](const QString& line) { log << line; });
    EXPECT_FALSE(saved.isDone());
    EXPECT_EQ(saved.reason(), platform::fillPercentS(builtIn(platform::own_text::LoginNotInStore), "Clerk"));
    EXPECT_EQ(entries.writes, 0);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(state.currentLogin->hash, hash);

    // A login she may still create takes none of her former rights.
    PasswordManager create(state, PM::CreateNew, builtIn);
    // She now holds no rights, so none of them can be offered to a new login.
    ASSERT_TRUE(create.validateName("carol").ok());
    for (const PM::Box& b : create.boxes())
        EXPECT_FALSE(b.enabled);
}

} // namespace
