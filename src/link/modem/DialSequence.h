#pragma once
// The dial-progress dialog's work without its window: up to `tries` dials of
// one number, a pause between them, and the abort options of the dialling
// settings (a dial ending in a response whose abort bit is set ends the
// sequence at once).
#include "link/modem/HayesModem.h"

#include <QObject>

namespace panellink {

class DialSequence : public QObject {
    Q_OBJECT
public:
    enum class Result { Running, Connected, Failed, Cancelled };

    DialSequence(HayesModem& modem, const platform::TickClock& clock, QObject* parent = nullptr);

    // tries: at most this many dials; retryWaitSeconds between them;
    // abortFlags: the dial_abort bits.
    void start(const QString& number, int tries, int retryWaitSeconds, std::uint8_t abortFlags);
    void cancel();
    // Steps the pause between tries; the program calls it with the modem's tick.
    void tick();

    Result result() const { return result_; }
    int attempt() const { return attempt_; }
    // What ended the last try that did not connect (a ModemStatus: busy,
    // no dial tone, no carrier, voice, error or the dial time-out); -1 when
    // no try has ended that way.
    int lastOutcome() const { return lastOutcome_; }
    int tries() const { return tries_; }
    // Seconds until the next try while pausing, else 0.
    int pauseLeft() const;

signals:
    void attemptStarted(int attempt);
    void finished(panellink::DialSequence::Result result);

private:
    void onDialEnded(int status);
    void dialNext();
    void finish(Result r);
    bool aborts(int status) const;

    HayesModem& modem_;
    const platform::TickClock& clock_;
    QString number_;
    int tries_ = 3;
    int attempt_ = 0;
    int retryWaitSeconds_ = 5;
    std::uint8_t abortFlags_ = 0;
    bool pausing_ = false;
    platform::Ticks pauseEnds_ = 0;
    Result result_ = Result::Failed;
    int lastOutcome_ = -1;
};

} // namespace panellink
