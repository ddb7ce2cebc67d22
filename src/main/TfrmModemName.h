#pragma once
// "Modem Name": picks a name for a new or replaced entry of the modem table.
#include "app/TranslatableDialog.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace panellink {
class ModemTable;
}

class TfrmModemName : public app::TranslatableDialog {
    Q_OBJECT
public:
    explicit TfrmModemName(QWidget* owner = nullptr);

    QListWidget* lstModems;
    QLineEdit* edtName;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Shows the picker with the table's names and an empty name; true when
    // it closed with OK, the name then in `name`.
    static bool pickName(QWidget* owner, const panellink::ModemTable& table, QString& name);

public slots:
    void btnOKClick();

protected:
    void FormShow() override;
};

inline TfrmModemName* frmModemName = nullptr;
