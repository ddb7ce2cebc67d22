/*
 * Runs the modal login dialog: the typed name and password go to operators::checkLogin, and its
 * outcome decides whether the dialog closes with ResultOk, stays open for another try, closes with
 * ResultListUnusable, or cancels. The event filter carries the keyboard path: Enter or Tab in the
 * name field takes the name and moves on, and Enter in the password runs the check. loginAccepted_
 * is the shared state: once a check succeeds, Done (or focus returning to the name field) only
 * closes with ResultOk, which matters when a translator's login keeps the dialog open. The
 * optional LoginHost receives status text and control states, and done() tells it that Change
 * Login is over.
 */
#include "operators/TfrmLogin.h"

#include "app/DialogPlacement.h"
#include "app/FormServices.h"
#include "app/SaveFailures.h"
#include "app/TfrmLog.h"
#include "app/Utility.h"
#include "operators/LoginCheck.h"
#include "operators/LoginControls.h"
#include "operators/LoginHost.h"
#include "operators/OperatorState.h"
#include "platform/CodePage.h"
#include "platform/MessageCodes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

// Starts null; nothing in this file assigns it.
TfrmLogin* frmLogin = nullptr;

namespace {

// Message numbers handed to TUtility::GetMessageText through msg().
enum Msg {
    MsgLoginIncorrect = 2,
    MsgLoggedOnSuccessfully = 45,
    MsgTranslationActive = 58,
    MsgLoggedIn = 98,
    MsgCfFileNotFound = 211,
};
// Compared with failedAttempts_, which counts over the whole run.
constexpr int MaxFailedAttempts = 3;

QString msg(int n)
{
    return TUtility::GetMessageText(n);
}

} // namespace

// Buttons are not auto-default, so Enter is not taken as a click on a default button; all keys are
// handled by the event filter installed on the two fields and Done at the end.
TfrmLogin::TfrmLogin(QWidget* parent)
    : app::TranslatableDialog(QStringLiteral("Login"), QStringLiteral("Login"), QStringLiteral("TfrmLogin"), QString(), parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);

    EsLabel1 = new QLabel(QStringLiteral("Corvane"), this);
    EsLabel1->setObjectName(QStringLiteral("EsLabel1"));
    QFont banner = EsLabel1->font();
    // Doubles the default point size, e.g. 9 pt becomes 18 pt.
    banner.setPointSize(banner.pointSize() * 2);
    banner.setBold(true);
    EsLabel1->setFont(banner);
    EsLabel1->setAlignment(Qt::AlignCenter);
    Label1 = new QLabel(QStringLiteral("Login Name"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Password"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    edtLogin = new QLineEdit(this);
    edtLogin->setObjectName(QStringLiteral("edtLogin"));
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    btnDone = new QPushButton(QStringLiteral("Done"), this);
    btnDone->setObjectName(QStringLiteral("btnDone"));
    btnDone->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    lblLogin = new QLabel(this);
    lblLogin->setObjectName(QStringLiteral("lblLogin"));
    // Hidden copy of the taken login name, filled by takeLoginName.
    lblLogin->setVisible(false);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setVisible(false);

    auto* fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(edtLogin, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(edtPassword, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnDone);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(EsLabel1);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar);

    // The name field takes upper case only.
    connect(edtLogin, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        // Comparing first avoids a needless setText when the text is already upper case.
        if (upper != text) {
            // setText puts the cursor at the end, so its position is saved and restored to let the
            // operator keep typing in the middle of the name.
            const int cursor = edtLogin->cursorPosition();
            edtLogin->setText(upper);
            edtLogin->setCursorPosition(cursor);
        }
    });
    connect(btnDone, &QPushButton::clicked, this, &TfrmLogin::btnDoneClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmLogin::btnCancelClick);
    edtLogin->installEventFilter(this);
    edtPassword->installEventFilter(this);
    btnDone->installEventFilter(this);
}

void TfrmLogin::FormShow()
{
    app::formServices().restoreTextState(this, captionSection_, hintSection_);
    // It has no title bar to be moved by: it opens in the middle of the screen.
    adjustSize();
    DialogPlacement::centreOnScreen(this);
    // Each showing starts a fresh login: an earlier acceptance is dropped and the translator's
    // status bar is hidden; the failed-attempt count is not reset.
    loginAccepted_ = false;
    StatusBar->setVisible(false);
    emptyFields();
    edtLogin->setFocus();
}

// Focus events keep their side effects but are passed on (false); only key presses are consumed.
// Escape in any watched widget cancels.
bool TfrmLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == edtLogin && loginAccepted_) {
            // Back in the name field after a translator's login: the login stands.
            done(app::ResultOk);
            return false;
        }
        // Entering the password field by mouse also takes the name, so the check sees it
        // normalised even without Tab or Enter.
        if (watched == edtPassword)
            takeLoginName();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return app::TranslatableDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (key == Qt::Key_Escape) {
        btnCancelClick();
        return true;
    }
    // Tab is intercepted so that it too takes the name before moving on.
    if (watched == edtLogin && (enter || key == Qt::Key_Tab)) {
        takeLoginName();
        edtPassword->setFocus();
        return true;
    }
    if (watched == edtPassword && enter) {
        checkLogin();
        return true;
    }
    if (watched == btnDone && enter) {
        // Enter on Done is Done, not only the space bar: a translator's
        // second press must close the dialog from the keyboard too.
        btnDoneClick();
        return true;
    }
    return false;
}

// The name is normalised with operators::asciiUpper, not QString::toUpper as in the live filter.
void TfrmLogin::takeLoginName()
{
    edtLogin->setText(operators::asciiUpper(edtLogin->text()));
    lblLogin->setText(edtLogin->text());
}

void TfrmLogin::btnDoneClick()
{
    app::SaveOperation saves; // the login's line in the system log and the dialog's states: one box
    // A second Done after a translator's login only closes; otherwise Done runs the same check as
    // Enter in the password field.
    if (loginAccepted_) {
        done(app::ResultOk);
        return;
    }
    checkLogin();
}

void TfrmLogin::btnCancelClick()
{
    // Both fields are emptied, then the dialog closes with ResultCancel; Escape, reject() and the
    // last failed attempt all come here.
    emptyFields();
    done(app::ResultCancel);
}

void TfrmLogin::reject()
{
    btnCancelClick();
}

void TfrmLogin::done(int result)
{
    // Change Login is over whichever way the dialog closes.
    if (host_)
        host_->clearChangingLogin();
    app::TranslatableDialog::done(result);
}

void TfrmLogin::setStatus(int panel, const QString& text)
{
    // Without a host the text is dropped.
    if (host_)
        host_->setStatusText(panel, text);
}

void TfrmLogin::emptyFields()
{
    edtLogin->clear();
    edtPassword->clear();
}

void TfrmLogin::checkLogin()
{
    operators::OperatorState& ops = operators::Operators();
    const operators::LoginCheckResult r = operators::checkLogin(
        ops, platform::textToBytes(edtLogin->text()), platform::textToBytes(edtPassword->text()));
    // Cleared before the switch, so a rejected or unusable check never leaves an earlier
    // acceptance standing.
    loginAccepted_ = false;
    switch (r.outcome) {
    case operators::LoginOutcome::Accepted:
        loginAccepted_ = true;
        successfulLogin();
        return;
    case operators::LoginOutcome::ListUnusable:
        TUtility::ShowMessageBox(msg(MsgCfFileNotFound), msg(msgbox::Caption::Error),
                                 msgbox::Buttons::Ok | msgbox::Icon::Warning);
        // ResultListUnusable (3) tells the caller the operator list cannot be used.
        done(ResultListUnusable);
        return;
    case operators::LoginOutcome::Rejected:
        failedAttempt();
        return;
    }
}

void TfrmLogin::failedAttempt()
{
    ++failedAttempts_;
    // The count rises before the test: attempts 1 and 2 show the error and clear the fields;
    // attempt 3, and any later one, cancels with no box.
    if (failedAttempts_ >= MaxFailedAttempts) {
        btnCancelClick();
        return;
    }
    setStatus(2, msg(MsgLoginIncorrect));
    TUtility::ShowMessageBox(msg(MsgLoginIncorrect), msg(msgbox::Caption::Error),
                             msgbox::Buttons::Ok | msgbox::Icon::Warning);
    emptyFields();
    edtLogin->setFocus();
}

void TfrmLogin::successfulLogin()
{
    // ops.currentLogin is dereferenced below; the accepted check is expected to have set it.
    const operators::OperatorState& ops = operators::Operators();
    if (host_)
        host_->applyControlStates(operators::loginControlStates(*ops.currentLogin, host_->connectionType()));
    setStatus(2, msg(MsgLoggedOnSuccessfully));
    if (host_)
        host_->focusAfterLogin();

    const QString name = operators::asciiUpper(edtLogin->text());
    // Panel 4 shows SYSTEM for a service login name, otherwise the upper-cased name.
    setStatus(4, operators::isServiceLoginName(name) ? QStringLiteral("SYSTEM") : name);
    // The login is logged here and nowhere else.
    TfrmLog::AddLogEntry(operators::operatorLogTag(name) + msg(MsgLoggedIn));

    if (ops.currentHas(operators::AllowTranslationMenu)) {
        // A translator may edit this dialog first: it stays open until Done.
        StatusBar->showMessage(msg(MsgTranslationActive));
        // The dialog grows so that the whole message shows, still in the
        // middle of the screen (a grown window keeps its corner, or is put
        // back in one by the window manager).
        StatusBar->setMinimumWidth(StatusBar->fontMetrics().horizontalAdvance(StatusBar->currentMessage()) + 24);
        StatusBar->setVisible(true);
        adjustSize();
        DialogPlacement::centreOnScreen(this);
        // With focus on Done, Enter (handled in eventFilter) closes the dialog.
        btnDone->setFocus();
        return;
    }
    done(app::ResultOk);
}
