#pragma once
// The legend of the characters a telephone number may hold.
#include "app/TranslatableDialog.h"

class QPushButton;

class TfrmHelp : public app::TranslatableDialog {
    Q_OBJECT
public:
    explicit TfrmHelp(QWidget* owner = nullptr);
    QPushButton* btnClose;

protected:
    void FormShow() override;
};

inline TfrmHelp* frmHelp = nullptr;
