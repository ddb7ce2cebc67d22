/*
 * Runs the password-manager dialog as the screen side of operators::PasswordManager:
 * ShowPasswordManager builds a fresh model for the mode, shows the dialog modally, applies the
 * name, passwords and rights on OK, and then calls the model's finish() whatever the result. While
 * the dialog is open, fields are validated when the focus leaves them
 * (QApplication::focusChanged), not on key presses. Enter only moves the focus onward, so it
 * reaches the same checks. The flags closing_, boxOnScreen_, inFocusHandler_, pointerOverClose_
 * and errorShown_ keep a message box, a close or a move to Close or Delete from setting off more
 * validation. showBoxes copies the model's state for each right onto the check boxes after
 * anything that may change it.
 */
#include "operators/TfrmPassword.h"

#include "app/FormServices.h"
#include "app/Utility.h"
#include "operators/OperatorState.h"
#include "platform/CodePage.h"
#include "platform/MessageCodes.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using PM = operators::PasswordManager;

// Starts null; nothing in this file assigns it.
TfrmPassword* frmPassword = nullptr;

namespace {

// Message numbers handed to msg().
enum Msg {
    MsgInvalidLogin = 163,
    MsgUpdatingExisting = 182,
    MsgPasswordMaintenance = 214,
    MsgDeleteLogin = 271,
    MsgChecking = 272,
};
// Maximum length of each of the three line edits.
constexpr int NameLength = 100;

// Text and caption of each validation code.
struct CodeMessages { int code, text, caption; };
// showError looks a code up here; a code with no entry shows no box but still gets the focus
// handling. LoginNameExists shares its caption with LoginNameMissing.
constexpr CodeMessages ValidationMessages[] = {
    {PM::PasswordMissing, 265, 266},
    {PM::PasswordsDiffer, 267, 268},
    {PM::LoginNameMissing, 263, 264},
    {PM::NoMatchingLogin, 269, 270},
    {PM::LoginNameExists, 273, 264},
};

// The captions of rights 0 to 30, as the boxes show them.
const char* const RightCaptions[PM::BoxCount] = {
    "Update Defaults", "Initiate Communications", "Upload TO Panel", "Download FROM Panel", "Panel Monitor",
    "Override Outputs", "Override Bypass", "Allow Arm", "Allow Disarm", "Change Product Name",
    "Update Panel Clock", "Get Events", "Allow Events Delete", "Print Events", "Allow Events Save", "Spare",
    "Change Company Name", "View Configuration", "Change Configuration", "Override Event Encryption",
    "Print Configuration", "Export Configuration", "Create/Modify Logins", "Change Comms Configuration",
    "Allow Translation Menu", "Allow Multiple Languages", "View System Log", "Clear System Log",
    "Change Encryption Code", "Encryption Code", "Allow Modem Configuration",
};

// Names follow the right index plus one, e.g. right 4 is CheckBox5, except for the two rights
// named explicitly.
QString boxName(int right)
{
    if (right == operators::EncryptionCode)
        return QStringLiteral("cbEncryptionCode");
    if (right == operators::AllowModemConfiguration)
        return QStringLiteral("CheckBox30");
    return QStringLiteral("CheckBox%1").arg(right + 1);
}

QString msg(int n)
{
    return TUtility::GetMessageText(n);
}

} // namespace

// Every edit, every right box and Close get the event filter; each box's click writes straight
// into the current model, if one exists.
TfrmPassword::TfrmPassword(QWidget* parent)
    : app::TranslatableDialog(QStringLiteral("Password Manager"), QStringLiteral("Password"),
                              QStringLiteral("TfrmPassword"), QString(), parent)
{
    setObjectName(QStringLiteral("frmPassword"));
    setModal(true);

    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    // All three edits share the NameLength limit and the event filter.
    auto field = [this](const char* name, bool masked) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(NameLength);
        if (masked)
            e->setEchoMode(QLineEdit::Password);
        e->installEventFilter(this);
        return e;
    };
    lblLoginName = label("lblLoginName", "Login Name");
    lblNewPassword = label("lblNewPassword", "New Password");
    lblNewPassword1 = label("lblNewPassword1", "Confirm Password");
    edtLoginName = field("edtLoginName", false);
    edtNewPassword = field("edtNewPassword", true);
    edtNewPassword1 = field("edtNewPassword1", true);

    auto* fields = new QGridLayout;
    fields->addWidget(lblLoginName, 0, 0);
    fields->addWidget(edtLoginName, 0, 1);
    fields->addWidget(lblNewPassword, 1, 0);
    fields->addWidget(edtNewPassword, 1, 1);
    fields->addWidget(lblNewPassword1, 2, 0);
    fields->addWidget(edtNewPassword1, 2, 1);

    auto* rights = new QGridLayout;
    constexpr int Columns = 3;
    // Box k sits at row k / 3 and column k % 3, e.g. right 7 at row 2, column 1.
    for (int k = 0; k < PM::BoxCount; ++k) {
        auto* box = new QCheckBox(QString::fromLatin1(RightCaptions[k]), this);
        box->setObjectName(boxName(k));
        box->installEventFilter(this);
        // Only user clicks reach the model; setChecked in showBoxes does not emit clicked, so
        // refreshes do not echo back.
        connect(box, &QCheckBox::clicked, this, [this, k](bool on) {
            if (model_)
                model_->setChecked(k, on);
        });
        RightBoxes << box;
        rights->addWidget(box, k / Columns, k % Columns);
    }

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Close"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Close is filtered only to track whether the pointer is over it.
    btnCancel->installEventFilter(this);
    btnDelete = new QPushButton(QStringLiteral("Delete"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    // No button is auto-default, so Enter in a field is left to the event filter.
    for (QPushButton* b : {btnOK, btnCancel, btnDelete})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnDelete);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(rights);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TfrmPassword::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmPassword::btnCancelClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmPassword::btnDeleteClick);
    // Validation hangs on application-wide focus changes; focusChanged keeps only those inside
    // this window.
    connect(qApp, &QApplication::focusChanged, this, &TfrmPassword::focusChanged);
}

TfrmPassword::~TfrmPassword()
{
    // The focus moves while the widgets go; this window must not hear of it then.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

platform::Outcome TfrmPassword::ShowPasswordManager(int mode, const PM::SaveList& save, const PM::LogSink& log)
{
    // Only ResultOk applies the entries, but finish() runs on every result, including the
    // ResultCancel that follows a delete.
    prepare(mode);
    const int result = exec();
    if (result == app::ResultOk) {
        PM::Checks checks{};
        for (int k = 0; k < PM::BoxCount; ++k)
            checks[size_t(k)] = RightBoxes[k]->isChecked();
        model_->apply(nameBytes(), passwordBytes(edtNewPassword), passwordBytes(edtNewPassword1), checks);
    }
    return model_->finish(save, log);
}

void TfrmPassword::prepare(int mode)
{
    operators::OperatorState& ops = operators::Operators();
    // A new model for each showing drops the previous session's state; its text callback reaches
    // msg().
    model_ = std::make_unique<PM>(ops, mode, [](int n) { return msg(n); });
    errorShown_ = false;
    pointerOverClose_ = false;
    closing_ = false;
    btnDelete->setEnabled(false);
    btnDelete->setVisible(false);
    for (QLineEdit* e : {edtLoginName, edtNewPassword, edtNewPassword1})
        e->clear();
    // In Change Own mode the name is the logged-in operator's and the name row is hidden and
    // disabled; with no current login the name stays empty.
    const bool own = mode == PM::ChangeOwn;
    if (own && ops.currentLogin)
        edtLoginName->setText(platform::bytesToText(ops.currentLogin->name.text()));
    for (QWidget* w : {static_cast<QWidget*>(edtLoginName), static_cast<QWidget*>(lblLoginName)}) {
        w->setVisible(!own);
        w->setEnabled(!own);
    }
    showBoxes();
}

void TfrmPassword::FormShow()
{
    app::takeMainWindowColour(this);
    app::formServices().restoreTextState(this, captionSection_, hintSection_);
    // The focus starts on the first field the mode lets the user edit.
    if (model_ && model_->mode() == PM::ChangeOwn)
        edtNewPassword->setFocus();
    else
        edtLoginName->setFocus();
}

// Without a model every box takes a default Box. The modem right's box stays hidden whatever the
// model says, and Delete shows only when the model allows it.
void TfrmPassword::showBoxes()
{
    for (int k = 0; k < PM::BoxCount; ++k) {
        const PM::Box& b = model_ ? model_->boxes()[size_t(k)] : PM::Box{};
        QCheckBox* box = RightBoxes[k];
        box->setChecked(b.checked);
        box->setEnabled(b.enabled);
        box->setVisible(b.visible && k != operators::AllowModemConfiguration);
    }
    const bool deletable = model_ && model_->canDelete();
    btnDelete->setEnabled(deletable);
    btnDelete->setVisible(deletable);
}

QByteArray TfrmPassword::nameBytes() const
{
    return platform::textToBytes(edtLoginName->text());
}

QByteArray TfrmPassword::passwordBytes(const QLineEdit* field) const
{
    // Passwords are trimmed before conversion, so leading and trailing spaces never count; the
    // name is not trimmed.
    return platform::textToBytes(field->text().trimmed());
}

bool TfrmPassword::isPasswordField(const QWidget* w) const
{
    return w == edtNewPassword || w == edtNewPassword1;
}

// Enter walks name, password, confirmation, then the first usable right box, or OK when rights are
// locked or none is usable; each move sets off focusChanged validation.
bool TfrmPassword::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == btnCancel) {
        if (event->type() == QEvent::Enter)
            pointerOverClose_ = true;
        else if (event->type() == QEvent::Leave)
            pointerOverClose_ = false;
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return app::TranslatableDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Keys other than Enter pass through unchanged.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (watched == edtLoginName) {
        edtNewPassword->setFocus();
        return true;
    }
    if (watched == edtNewPassword) {
        edtNewPassword1->setFocus();
        return true;
    }
    if (watched == edtNewPassword1) {
        QWidget* next = btnOK;
        if (model_ && !model_->rightsLocked()) {
            for (QCheckBox* box : RightBoxes)
                if (box->isEnabled() && box->isVisible()) {
                    next = box;
                    break;
                }
        }
        next->setFocus();
        return true;
    }
    return false;
}

void TfrmPassword::focusChanged(QWidget* old, QWidget* now)
{
    // Closing, or the focus going to another window, validates nothing.
    if (!model_ || closing_ || !isVisible() || inFocusHandler_ || boxOnScreen_ || !old || !now
        || old->window() != this || now->window() != this)
        return;
    // Blocks re-entry: the setFocus calls made during validation raise focusChanged again.
    inFocusHandler_ = true;
    // Moving to Close or Delete validates nothing, so either can always be reached.
    const bool toButtonThatSkips = now == btnCancel || now == btnDelete;
    // Leaving the name while the pointer is over Close skips the check, so a click on Close is not
    // interrupted by a box.
    if (old == edtLoginName && !toButtonThatSkips && !pointerOverClose_) {
        if (leaveNameField())
            validateNameField();
    } else if (old == edtNewPassword && !toButtonThatSkips && now != edtNewPassword1 && now != edtLoginName) {
        validateNewPasswordField();
    } else if (old == edtNewPassword1 && !toButtonThatSkips && now != edtNewPassword && now != edtLoginName) {
        // After an error box the confirmation is not checked again until focus returns to the
        // first password, which clears errorShown_ below.
        if (!errorShown_)
            validateRepeatField();
    }
    // Validation may have closed the dialog (refuse), so the focus fix-up runs only while it is
    // still visible.
    if (isVisible()) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == edtNewPassword)
            errorShown_ = false;
        // A right box cannot keep the focus until the model reports the passwords confirmed; the
        // focus goes back to the first password.
        if (RightBoxes.contains(qobject_cast<QCheckBox*>(focus)) && !model_->passwordConfirmed())
            edtNewPassword->setFocus();
    }
    inFocusHandler_ = false;
}

bool TfrmPassword::leaveNameField()
{
    // Refused closes the dialog through refuse(); an existing name brings up a warning that it
    // will be updated. In the other two cases the focus goes to the first password.
    switch (model_->leaveName(nameBytes())) {
    case PM::NameNotice::Refused:
        refuse();
        return false;
    case PM::NameNotice::UpdatingExisting:
        // While set, focusChanged and showError do nothing, so the box's own focus moves start no
        // validation.
        boxOnScreen_ = true;
        TUtility::ShowMessageBox(msg(MsgUpdatingExisting), msg(MsgPasswordMaintenance),
                                 msgbox::Buttons::Ok | msgbox::Icon::Warning);
        boxOnScreen_ = false;
        break;
    case PM::NameNotice::None:
        break;
    }
    edtNewPassword->setFocus();
    return true;
}

void TfrmPassword::validateNameField()
{
    const PM::Verdict v = model_->validateName(nameBytes());
    // Runs before any error box, so the right boxes already show what the model holds for this
    // name.
    showBoxes();
    if (v.refused)
        refuse();
    else if (v.code)
        showError(v.code);
}

void TfrmPassword::validateNewPasswordField()
{
    if (const int code = model_->validateNewPassword(nameBytes(), passwordBytes(edtNewPassword)))
        showError(code);
}

void TfrmPassword::validateRepeatField()
{
    if (const int code =
            model_->validateRepeat(nameBytes(), passwordBytes(edtNewPassword), passwordBytes(edtNewPassword1)))
        showError(code);
}

void TfrmPassword::showError(int code)
{
    // Another box is already up; this error is dropped.
    if (boxOnScreen_)
        return;
    for (const CodeMessages& m : ValidationMessages) {
        if (m.code != code)
            continue;
        boxOnScreen_ = true;
        TUtility::ShowMessageBox(msg(m.text), msg(m.caption), msgbox::Buttons::Ok | msgbox::Icon::Error);
        boxOnScreen_ = false;
    }
    errorShown_ = true;
    // Password errors clear both password fields and send the focus to the first; name errors send
    // it to the name field.
    if (code == PM::PasswordMissing || code == PM::PasswordsDiffer) {
        edtNewPassword->clear();
        edtNewPassword1->clear();
        edtNewPassword->setFocus();
    } else if (code == PM::LoginNameMissing || code == PM::NoMatchingLogin) {
        edtLoginName->setFocus();
    }
}

void TfrmPassword::refuse()
{
    boxOnScreen_ = true;
    TUtility::ShowMessageBox(msg(MsgInvalidLogin), msg(MsgPasswordMaintenance),
                             msgbox::Buttons::Ok | msgbox::Icon::Warning);
    boxOnScreen_ = false;
    // done() sets closing_, so the focus moves of the closing dialog validate nothing.
    done(app::ResultCancel);
}

void TfrmPassword::done(int result)
{
    closing_ = true;
    app::TranslatableDialog::done(result);
}

void TfrmPassword::btnOKClick()
{
    // Checks everything together, because a field that never had the focus was never validated by
    // focusChanged.
    const PM::Verdict v =
        model_->validateAll(nameBytes(), passwordBytes(edtNewPassword), passwordBytes(edtNewPassword1));
    showBoxes();
    if (v.refused) {
        refuse();
        return;
    }
    if (v.code) {
        showError(v.code);
        return;
    }
    done(app::ResultOk);
}

void TfrmPassword::btnCancelClick()
{
    done(app::ResultCancel);
}

void TfrmPassword::btnDeleteClick()
{
    if (!model_->canDelete())
        return;
    // On Yes, a successful delete closes with ResultCancel so nothing is applied on top of it;
    // otherwise the boxes are refreshed and the dialog stays open.
    if (TUtility::ShowMessageBox(msg(MsgDeleteLogin), msg(MsgChecking),
                                 msgbox::Buttons::YesNo | msgbox::Icon::Question) != msgbox::Answer::Yes)
        return;
    if (model_->deleteSelected(nameBytes()))
        done(app::ResultCancel);
    else
        showBoxes();
}
