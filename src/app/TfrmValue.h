#pragma once
#include "app/TranslatableDialog.h"

class QLineEdit;
class QPushButton;

// Asks for the record to jump to: a number (Value) or, on the Areas page,
// a letter (AValue). The caller shows exactly one of the two fields and
// reads it when the result is OK.
class TfrmValue : public app::TranslatableDialog {
    Q_OBJECT
public:
    explicit TfrmValue(QWidget* parent = nullptr);

    // Shows the number field (true) or the letter field (false).
    void setNumberMode(bool numbers);
    bool numberMode() const;
    int value() const;
    QString letter() const;

    QLineEdit* Value;
    QLineEdit* AValue;
    QPushButton* btnDone;
    QPushButton* btnCancel;

public slots:
    void btnDoneClick();
    void btnCancelClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

inline TfrmValue* frmValue = nullptr;
