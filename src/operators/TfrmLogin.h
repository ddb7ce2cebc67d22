#pragma once
#include "app/TranslatableDialog.h"

class LoginHost;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

// The login dialog: checks a login name and password against the operator
// list, makes the match the logged-in operator, enables the main window by
// its rights and writes the login to the system log. Results: app::ResultOk
// after a successful login, app::ResultCancel otherwise, and
// ResultListUnusable when the operator list cannot be used (the program ends).
class TfrmLogin : public app::TranslatableDialog {
    Q_OBJECT
public:
    static constexpr int ResultListUnusable = 3;

    explicit TfrmLogin(QWidget* parent = nullptr);

    // The main window's side of a login; none before it exists.
    void setHost(LoginHost* host) { host_ = host; }
    int failedAttempts() const { return failedAttempts_; }

    QLabel* Label1;
    QLabel* Label2;
    QLabel* EsLabel1;
    QLineEdit* edtLogin;
    QLineEdit* edtPassword;
    QPushButton* btnDone;
    QPushButton* btnCancel;
    QLabel* lblLogin;
    QStatusBar* StatusBar;

public slots:
    void btnDoneClick();
    void btnCancelClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    void done(int result) override;

private:
    void takeLoginName();
    void checkLogin();
    void successfulLogin();
    void failedAttempt();
    void emptyFields();
    void setStatus(int panel, const QString& text);

    LoginHost* host_ = nullptr;
    bool loginAccepted_ = false;
    int failedAttempts_ = 0; // for the whole run, never reset
};

extern TfrmLogin* frmLogin;
