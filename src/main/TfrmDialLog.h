#pragma once
// "Dialler Log": shows ".\DIAL.LOG" and empties it when closed.
#include "app/TranslatableDialog.h"

class QListWidget;
class QPushButton;

class TfrmDialLog : public app::TranslatableDialog {
    Q_OBJECT
public:
    explicit TfrmDialLog(QWidget* owner = nullptr);

    QListWidget* List;
    QPushButton* btnClose;

    // After the port selection and the modem dialog: when the modem did not
    // answer its initialisation and tracing is on, says so and shows the log.
    static void ShowDialLogOnModemFailure(bool modemNotReady, bool tracing, QWidget* owner);

public slots:
    void btnCloseClick();

protected:
    void FormShow() override;
};

inline TfrmDialLog* frmDialLog = nullptr;

// ".\DIAL.LOG" in the current folder.
QString dialLogPath();
