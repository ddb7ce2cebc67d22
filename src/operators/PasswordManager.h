#pragma once
#include "operators/OperatorState.h"
#include "platform/Outcome.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>

namespace operators {

// The password manager's rules without its window: which login the entries
// name, what the rights boxes show, each field's validation and what OK and
// Delete change. The dialog only moves the focus and shows the boxes; every
// rule that protects the code-holder and the service login is checked here,
// again when the change is applied, whatever the focus did on the way.
class PasswordManager {
public:
    enum Mode { ChangeOwn = 0, CreateNew = 1, EditExisting = 2 };

    // Validation codes; each has its own message box in the dialog.
    enum Code : int {
        NoError = 0,
        PasswordMissing = 0x8001,
        PasswordsDiffer = 0x8002,
        LoginNameMissing = 0x8003,
        NoMatchingLogin = 0x8004,
        LoginNameExists = 0x8005,
    };

    struct Verdict {
        int code = NoError;
        // The name may not be worked on here at all: "Invalid Login", and the
        // dialog closes with Cancel.
        bool refused = false;
        bool ok() const { return code == NoError && !refused; }
    };

    // What leaving the name field tells the operator.
    enum class NameNotice { None, UpdatingExisting, Refused };

    // One box per right 0 to 30 (right 31 has none).
    static constexpr int BoxCount = 31;
    struct Box {
        bool checked = false;
        bool enabled = false;
        bool visible = true;
    };
    using Boxes = std::array<Box, BoxCount>;
    using Checks = std::array<bool, BoxCount>;

    using MessageText = std::function<QString(int number)>;
    // Writes the whole operator list to the store.
    using SaveList = std::function<platform::Outcome()>;
    using LogSink = std::function<void(const QString& text)>;

    PasswordManager(OperatorState& state, int mode, MessageText messages);

    int mode() const { return mode_; }
    const Boxes& boxes() const { return boxes_; }
    bool loginFound() const { return found_; }
    bool passwordConfirmed() const { return confirmed_; }
    // Delete is offered for a found login that is neither the operator's own,
    // nor the code-holder, nor the service login.
    bool canDelete() const;
    // Enter in the repetition field goes to OK rather than the rights boxes.
    bool rightsLocked() const;

    // The operator ticks or clears a box; a box the operator may not change stays.
    void setChecked(int box, bool on);

    // Names and passwords are the field texts in the store's bytes; the
    // passwords already trimmed of leading and trailing blanks.
    NameNotice leaveName(const QByteArray& name) const;
    Verdict validateName(const QByteArray& name);
    int validateNewPassword(const QByteArray& name, const QByteArray& password) const;
    int validateRepeat(const QByteArray& name, const QByteArray& password, const QByteArray& repeat);
    // Every field, as OK does: the first failure.
    Verdict validateAll(const QByteArray& name, const QByteArray& password, const QByteArray& repeat);

    // OK: validates everything again and applies it. False (nothing changed)
    // when a field fails. checks are the boxes' states; a box the operator
    // could not change leaves its right as it was.
    bool apply(const QByteArray& name, const QByteArray& password, const QByteArray& repeat, const Checks& checks);
    // Delete, after the operator confirmed it; false when the login may not go.
    bool deleteSelected(const QByteArray& name);

    // Whether the list differs from what it was when the dialog opened.
    bool changed() const;
    QString logText() const { return logText_; }
    // The end of the dialog: saves the list when it changed and then logs
    // the change. Not done when the store did not take it, or when OK
    // changed the operator's own password while the list read again from the
    // store no longer holds her login (failed, with the reason); nothing is
    // logged then, and the list, its header and the file password are again
    // what they were when the dialog opened.
    platform::Outcome finish(const SaveList& save, const LogSink& log);

private:
    bool isServiceLogin(const QByteArray& name) const;
    bool refusedCodeHolder(const LoginRecord& r) const;
    LoginRecord* exactMatch(const QByteArray& name) const;
    LoginRecord* caseInsensitiveMatch(const QByteArray& name) const;
    void setBoxEnabling();
    void setPassword(LoginRecord& r, const QByteArray& password);
    void setRights(LoginRecord& r, const Checks& checks) const;
    QString logLine(int message, const QByteArray& name) const;

    OperatorState& state_;
    const int mode_;
    MessageText messages_;
    const OperatorState::Kept opening_;
    const QByteArray openingBytes_;
    LoginRecord* selected_ = nullptr;
    bool found_ = false;
    bool confirmed_ = false;
    bool createNameValidated_ = false;
    bool loginGone_ = false;
    QByteArray lastCreateName_;
    Boxes boxes_{};
    QString logText_;
};

} // namespace operators
