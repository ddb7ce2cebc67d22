#pragma once
#include "app/TranslatableDialog.h"
#include "operators/PasswordManager.h"

#include <QList>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The password manager: change the logged-in operator's password, create a
// login or edit one (password and rights), and delete a login. The rules
// live in operators::PasswordManager; this window moves the focus, shows
// the validation boxes and the rights boxes.
class TfrmPassword : public app::TranslatableDialog {
    Q_OBJECT
public:
    explicit TfrmPassword(QWidget* parent = nullptr);
    ~TfrmPassword() override;

    // Shows the dialog in mode 0 (Change Own), 1 (Create New) or 2 (Edit
    // Existing), applies what OK confirmed, saves the list when it changed
    // and logs the change; what became of the save (PasswordManager::finish).
    platform::Outcome ShowPasswordManager(int mode, const operators::PasswordManager::SaveList& save,
                                          const operators::PasswordManager::LogSink& log);

    QLabel* lblLoginName;
    QLabel* lblNewPassword;
    QLabel* lblNewPassword1;
    QLineEdit* edtLoginName;
    QLineEdit* edtNewPassword;
    QLineEdit* edtNewPassword1;
    // The boxes of rights 0 to 30: CheckBox1 to CheckBox29, cbEncryptionCode, CheckBox30.
    QList<QCheckBox*> RightBoxes;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnDelete;

    const operators::PasswordManager* model() const { return model_.get(); }

public slots:
    void btnOKClick();
    void btnCancelClick();
    void btnDeleteClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void prepare(int mode);
    void focusChanged(QWidget* old, QWidget* now);
    bool leaveNameField(); // false when the dialog closed
    void validateNameField();
    void validateNewPasswordField();
    void validateRepeatField();
    void showError(int code);
    void refuse();
    void showBoxes();
    bool isPasswordField(const QWidget* w) const;
    QByteArray nameBytes() const;
    QByteArray passwordBytes(const QLineEdit* field) const;

    std::unique_ptr<operators::PasswordManager> model_;
    bool errorShown_ = false;
    bool pointerOverClose_ = false;
    bool inFocusHandler_ = false;
    bool closing_ = false;
    bool boxOnScreen_ = false;
};

// Made at start-up like every window and shown by the menu items.
extern TfrmPassword* frmPassword;
