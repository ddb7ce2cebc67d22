/*
 * A modal dialog that drives a DialSequence. Execute shows the number and starts the sequence with
 * the public settings, then keeps the event loop running until the sequence leaves Running or the
 * window is hidden. The attempt label and the modem countdown label follow signals from the
 * sequence and the modem. Cancel calls the sequence's cancel, and finished sets the dialog's
 * result to Accepted only for Connected.
 */
#include "main/TDialProgress.h"

#include "app/Utility.h"
#include "platform/MessageCodes.h"
#include "platform/WaitUntil.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using panellink::DialSequence;

TDialProgress::TDialProgress(DialSequence& sequence, panellink::HayesModem& modem, QWidget* owner)
    : QDialog(owner), sequence_(sequence)
{
    setObjectName(QStringLiteral("Dialer"));
    setWindowTitle(QStringLiteral("Dial Progress"));
    lblNumber = new QLabel(this);
    lblNumber->setObjectName(QStringLiteral("lblNumber"));
    lblAttempt = new QLabel(this);
    lblAttempt->setObjectName(QStringLiteral("lblAttempt"));
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblNumber);
    layout->addWidget(lblAttempt);
    layout->addWidget(lblStatus);
    layout->addLayout(buttons);
    setMinimumWidth(320);

    connect(btnCancel, &QPushButton::clicked, &sequence_, &DialSequence::cancel);
    connect(&sequence_, &DialSequence::attemptStarted, this, [this](int n) {
        // Attempt 2 with MaxAttempts 3 reads "2 / 3".
        lblAttempt->setText(QStringLiteral("%1 / %2").arg(n).arg(MaxAttempts));
    });
    connect(&modem, &panellink::HayesModem::status, this, [this](int status, const QString& data) {
        // Only the DialCount status is shown: its data followed by the seconds-remaining text.
        if (status == int(panellink::ModemStatus::DialCount))
            lblStatus->setText(data + QLatin1Char(' ') + TUtility::GetMessageText(msgtext::SecondsRemaining));
    });
    connect(&sequence_, &DialSequence::finished, this, [this](DialSequence::Result r) {
        setResult(r == DialSequence::Result::Connected ? QDialog::Accepted : QDialog::Rejected);
    });
}

bool TDialProgress::Execute()
{
    lblNumber->setText(PhoneNumber);
    sequence_.start(PhoneNumber, MaxAttempts, RetryWaitSeconds, AbortFlags);
    // If start already left Running, the window is never shown.
    if (sequence_.result() == DialSequence::Result::Running) {
        setWindowModality(Qt::ApplicationModal);
        show();
        // Returns when the sequence stops running or the user closes the window; events keep
        // dispatching in between.
        platform::waitUntil([this] { return sequence_.result() != DialSequence::Result::Running || !isVisible(); });
        hide();
    }
    // Closed by hand while it still ran: that is a cancel.
    if (sequence_.result() == DialSequence::Result::Running)
        sequence_.cancel();
    return sequence_.result() == DialSequence::Result::Connected;
}
