/*
 * Implements the password manager's rules over one shared OperatorState. As the focus moves, the
 * dialog passes field texts to leaveName, validateName and the password checks; apply or
 * deleteSelected then changes the login list, and finish saves and logs once. The constructor
 * snapshots the list, and both changed() and the undo after a refused save depend on that
 * snapshot. validateName keeps selectedLogin and found_ in step with the name field, and
 * setBoxEnabling derives each box's enabled, checked and visible state from the mode, the selected
 * login and the current operator's rights.
 */
#include "operators/PasswordManager.h"

#include "operators/PasswordHash.h"
#include "operators/PreferencesEntry.h"
#include "operators/Rights.h"
#include "platform/CodePage.h"
#include "platform/MessageTexts.h"
#include "platform/TextFill.h"

namespace operators {
namespace {

// Message numbers looked up through messages_ in logLine, one for each kind of change that apply
// and deleteSelected log.
enum Msg { MsgNewLoginCreated = 176, MsgLoginModified = 177, MsgLoginDeleted = 178 };

// A code-holder is any login holding the EncryptionCode right, whatever its name.
bool isCodeHolder(const LoginRecord& r)
{
    return r.has(EncryptionCode);
}

} // namespace

// opening_ and openingBytes_ are taken before anything here can touch the list: changed() compares
// against the bytes, and finish puts opening_ back after a refused save. Every box starts
// unchecked, disabled and visible.
PasswordManager::PasswordManager(OperatorState& state, int mode, MessageText messages)
    : state_(state)
    , mode_(mode)
    , messages_(std::move(messages))
    , opening_(state.keep())
    , openingBytes_(serializePreferences(state.header, state.loginList))
{
    state_.selectedLogin = nullptr;
    for (Box& b : boxes_)
        b = Box{false, false, true};
}

bool PasswordManager::isServiceLogin(const QByteArray& name) const
{
    return namesEqualIgnoringCase(name, ServiceLoginName);
}

// The code-holder is off limits only to an operator without ChangeEncryptionCode.
bool PasswordManager::refusedCodeHolder(const LoginRecord& r) const
{
    return isCodeHolder(r) && !state_.currentHas(ChangeEncryptionCode);
}

// Byte-exact comparison; with duplicate names the first record in list order wins.
LoginRecord* PasswordManager::exactMatch(const QByteArray& name) const
{
    for (LoginRecord& r : state_.loginList)
        if (r.name.text() == name)
            return &r;
    return nullptr;
}

// Same scan as exactMatch but letter case is ignored, so "BOB" finds a login stored as "bob".
LoginRecord* PasswordManager::caseInsensitiveMatch(const QByteArray& name) const
{
    for (LoginRecord& r : state_.loginList)
        if (namesEqualIgnoringCase(r.name.text(), name))
            return &r;
    return nullptr;
}

bool PasswordManager::canDelete() const
{
    const LoginRecord* s = state_.selectedLogin;
    return mode_ == EditExisting && found_ && s && s != state_.currentLogin && !isCodeHolder(*s)
        && !isServiceLogin(s->name.text());
}

bool PasswordManager::rightsLocked() const
{
    const LoginRecord* s = state_.selectedLogin;
    return mode_ == ChangeOwn || (s && isCodeHolder(*s));
}

void PasswordManager::setChecked(int box, bool on)
{
    if (box >= 0 && box < BoxCount && boxes_[size_t(box)].enabled)
        boxes_[size_t(box)].checked = on;
}

PasswordManager::NameNotice PasswordManager::leaveName(const QByteArray& name) const
{
    // Changing one's own password works on the current login, so the name field says nothing.
    if (mode_ == ChangeOwn)
        return NameNotice::None;
    if (isServiceLogin(name))
        return NameNotice::Refused;
    // Only an exact match gives a notice, while validateName in EditExisting selects
    // case-insensitively; a name differing only in case is therefore selected without an
    // "updating" notice.
    if (const LoginRecord* r = exactMatch(name))
        return refusedCodeHolder(*r) ? NameNotice::Refused : NameNotice::UpdatingExisting;
    return NameNotice::None;
}

PasswordManager::Verdict PasswordManager::validateName(const QByteArray& name)
{
    if (mode_ == ChangeOwn)
        return {};
    if (name.isEmpty())
        return {LoginNameMissing};
    // Refused is returned with NoError, and ok() still fails because of the refused flag.
    if (leaveName(name) == NameNotice::Refused)
        return {NoError, true};

    if (mode_ == CreateNew) {
        if (isCodeHolderName(name))
            return {LoginNameExists};
        // A new name starts with every right the operator may grant; the
        // operator's own choices stay while the name stays.
        if (!createNameValidated_ || name != lastCreateName_) {
            for (Box& b : boxes_)
                b.checked = true;
        }
        createNameValidated_ = true;
        lastCreateName_ = name;
    } else if (!found_ || !state_.selectedLogin || !namesEqualIgnoringCase(state_.selectedLogin->name.text(), name)) {
        // The login is looked up again whenever the name no longer names it,
        // so OK and Delete always act on the login the field shows.
        LoginRecord* r = caseInsensitiveMatch(name);
        state_.selectedLogin = r;
        found_ = r != nullptr;
        if (!r) {
            // With no match the boxes return to the constructor's state and Delete is no longer
            // offered, because found_ is false.
            for (Box& b : boxes_)
                b = Box{false, false, true};
            return {NoMatchingLogin};
        }
        // The boxes first copy the login's rights; setBoxEnabling below then unchecks any box the
        // operator cannot change.
        for (int k = 0; k < BoxCount; ++k)
            boxes_[size_t(k)].checked = r->has(k);
    }
    setBoxEnabling();
    return {};
}

void PasswordManager::setBoxEnabling()
{
    const LoginRecord* s = state_.selectedLogin;
    // Editing the code-holder shows its rights but disables every box, and this early return keeps
    // the checks set by validateName.
    if (mode_ == EditExisting && s && isCodeHolder(*s)) {
        for (Box& b : boxes_)
            b.enabled = false;
        return;
    }
    for (int k = 0; k < BoxCount; ++k) {
        Box& b = boxes_[size_t(k)];
        // A box is enabled only outside ChangeOwn, never for EncryptionCode, and only for a right
        // the operator holds. Example: the operator lacks right 5 and the login has it, so box 5
        // ends disabled, unchecked and visible, and setRights leaves right 5 as it was.
        b.enabled = mode_ != ChangeOwn && k != EncryptionCode && state_.currentHas(k);
        if (!b.enabled)
            b.checked = false;
        // In EditExisting a box the operator cannot change stays visible only when the selected
        // login holds that right; in the other modes every box is visible.
        b.visible = mode_ != EditExisting || b.enabled || (s && s->has(k));
    }
}

int PasswordManager::validateNewPassword(const QByteArray& name, const QByteArray& password) const
{
    // Only the code-holder may be given an empty password (no file password).
    if (password.isEmpty() && !isCodeHolderName(name))
        return PasswordMissing;
    return NoError;
}

int PasswordManager::validateRepeat(const QByteArray& name, const QByteArray& password, const QByteArray& repeat)
{
    // Cleared first, so any failing check leaves the password unconfirmed.
    confirmed_ = false;
    if (repeat.isEmpty() && !isCodeHolderName(name))
        return PasswordMissing;
    // Compared by hash: entries differing only in letter case or blanks agree.
    if (PasswordHash(password) != PasswordHash(repeat) || password.isEmpty() != repeat.isEmpty())
        return PasswordsDiffer;
    confirmed_ = true;
    return NoError;
}

PasswordManager::Verdict PasswordManager::validateAll(const QByteArray& name, const QByteArray& password,
                                                      const QByteArray& repeat)
{
    // ChangeOwn skips the name: it is refused when there is no current login, or when that login
    // is a code-holder the operator may not change.
    if (mode_ == ChangeOwn) {
        // The code-holder's own password follows the rule of editing it.
        if (!state_.currentLogin || refusedCodeHolder(*state_.currentLogin))
            return {NoError, true};
    } else if (const Verdict v = validateName(name); !v.ok()) {
        return v;
    }
    // The first non-zero code is returned, so a missing password is reported before a mismatch.
    if (const int c = validateNewPassword(name, password))
        return {c};
    return {validateRepeat(name, password, repeat)};
}

void PasswordManager::setPassword(LoginRecord& r, const QByteArray& password)
{
    // Ordinary logins always take the hash; the code-holder's password also drives the file
    // password.
    if (!isCodeHolder(r)) {
        r.hash = PasswordHash(password);
        return;
    }
    if (!state_.currentHas(ChangeEncryptionCode))
        return;
    // An empty password leaves the files unprotected.
    r.hash = password.isEmpty() ? 0 : PasswordHash(password);
    state_.setFilePasswordFromHash(r.hash);
}

void PasswordManager::setRights(LoginRecord& r, const Checks& checks) const
{
    // A box the operator could not change keeps the login's right as it was.
    for (int k = 0; k < BoxCount; ++k)
        if (boxes_[size_t(k)].enabled)
            r.rights[size_t(k)] = checks[size_t(k)] ? 1 : 0;
}

bool PasswordManager::apply(const QByteArray& name, const QByteArray& password, const QByteArray& repeat,
                            const Checks& checks)
{
    // Every rule is checked again here, whatever the focus skipped, and nothing in the list
    // changes on failure.
    if (!validateAll(name, password, repeat).ok())
        return false;

    LoginRecord* target = nullptr;
    int message = MsgLoginModified;
    QByteArray before;
    if (mode_ == ChangeOwn) {
        // A login the store no longer holds has no password there to change.
        if (!state_.currentInList()) {
            loginGone_ = true;
            return false;
        }
        target = state_.currentLogin;
    } else if (mode_ == CreateNew) {
        // An exact existing name is updated in place; a name differing only in case adds a new
        // record.
        target = exactMatch(name);
        if (!target) {
            LoginRecord fresh;
            fresh.marker = LoginRecord::ValidMarker;
            // A new record starts with the creator's rights (all zero with nobody logged in);
            // setRights overwrites the enabled boxes and EncryptionCode is cleared below.
            fresh.rights = state_.currentLogin ? state_.currentLogin->rights : decltype(fresh.rights){};
            state_.loginList.push_back(fresh);
            // std::list keeps this address valid across later push_backs, so target and
            // selectedLogin stay usable.
            target = &state_.loginList.back();
            message = MsgNewLoginCreated;
        } else {
            before = target->toBytes();
        }
    } else {
        target = state_.selectedLogin;
    }
    if (!target)
        return false;
    // The before bytes are taken for every modification, but not for a creation, which is always
    // logged.
    if (before.isEmpty() && message == MsgLoginModified)
        before = target->toBytes();

    if (mode_ != ChangeOwn) {
        state_.selectedLogin = target;
        // Without the right to change it, the code-holder keeps even its spelling.
        if (!refusedCodeHolder(*target))
            target->name.setText(name);
    }
    setPassword(*target, password);
    // The code-holder's rights are never changed through the boxes.
    if (mode_ != ChangeOwn && !isCodeHolder(*target))
        setRights(*target, checks);
    if (mode_ == CreateNew)
        target->rights[EncryptionCode] = 0;

    // Logged only when a record was created or its bytes changed; ChangeOwn logs the stored name,
    // the other modes the typed one.
    if (message == MsgNewLoginCreated || target->toBytes() != before)
        logText_ = logLine(message, mode_ == ChangeOwn ? target->name.text() : name);
    return true;
}

bool PasswordManager::deleteSelected(const QByteArray& name)
{
    // validateName reselects by the field's text first, so Delete removes the login the field
    // names, and canDelete is checked against that login.
    if (mode_ != EditExisting || !validateName(name).ok() || !canDelete())
        return false;
    LoginRecord* doomed = state_.selectedLogin;
    // Removal is by address, so only this record goes even when another shares its name.
    state_.loginList.remove_if([doomed](const LoginRecord& r) { return &r == doomed; });
    state_.selectedLogin = nullptr;
    found_ = false;
    logText_ = logLine(MsgLoginDeleted, name);
    return true;
}

bool PasswordManager::changed() const
{
    return serializePreferences(state_.header, state_.loginList) != openingBytes_;
}

platform::Outcome PasswordManager::finish(const SaveList& save, const LogSink& log)
{
    // The reason names the current login; nothing is saved or logged.
    if (loginGone_)
        return platform::Outcome::failed(platform::fillPercentS(messages_(platform::own_text::LoginNotInStore),
                                                                platform::bytesToText(state_.currentLogin->name.text())));
    // An unchanged list is not written at all.
    if (!changed())
        return platform::Outcome::done();
    // Kept to tell afterwards whether the store replaced the list while refusing.
    const QByteArray attempted = serializePreferences(state_.header, state_.loginList);
    const platform::Outcome saved = save();
    if (saved.isDone()) {
        // The log entry is written only after a successful save.
        if (!logText_.isEmpty() && log)
            log(logText_);
    } else if (serializePreferences(state_.header, state_.loginList) == attempted) {
        // Told as not saved, the change is not kept to be written by the next
        // save of the list. A list the store read again while it refused is
        // its file's, and stays.
        state_.putBack(opening_);
    }
    return saved;
}

QString PasswordManager::logLine(int message, const QByteArray& name) const
{
    // The login name is upper-cased before it fills the message's %s.
    return platform::fillPercentS(messages_(message), platform::bytesToText(asciiUpper(name)));
}

} // namespace operators
