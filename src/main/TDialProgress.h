#pragma once
// "Dial Progress": dials a number with its tries and the pause between them,
// shows which try runs and what the modem says, and waits modally until the
// call is up, given up or cancelled.
#include "link/modem/DialSequence.h"

#include <QDialog>

class QLabel;
class QPushButton;

class TDialProgress : public QDialog {
    Q_OBJECT
public:
    TDialProgress(panellink::DialSequence& sequence, panellink::HayesModem& modem, QWidget* owner = nullptr);

    QString PhoneNumber;
    int MaxAttempts = 3;
    int RetryWaitSeconds = 5;
    std::uint8_t AbortFlags = 0;

    QLabel* lblNumber;
    QLabel* lblAttempt;
    QLabel* lblStatus;
    QPushButton* btnCancel;

    // Dials and waits, the window shown modally, dispatching (the port's
    // and the timers' events go on); true when the call is up.
    bool Execute();

private:
    panellink::DialSequence& sequence_;
};
