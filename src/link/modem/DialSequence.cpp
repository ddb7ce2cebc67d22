/*
 * Runs a dial-and-retry loop over the modem. start() dials at once; each failed dial reported by
 * the modem either ends the run or starts a pause, and tick() dials again once that pause is over.
 * Every end goes through finish(), which clears the pause and emits finished. The checks for
 * Running keep a late modem signal from ending a run a second time.
 */
#include "link/modem/DialSequence.h"

#include <cmath>

namespace panellink {

DialSequence::DialSequence(HayesModem& modem, const platform::TickClock& clock, QObject* parent)
    : QObject(parent), modem_(modem), clock_(clock)
{
    connect(&modem_, &HayesModem::connected, this, [this] {
        if (result_ == Result::Running)
            finish(Result::Connected);
    });
    connect(&modem_, &HayesModem::dialFailed, this, &DialSequence::onDialEnded);
    connect(&modem_, &HayesModem::dialTimedOut, this,
            [this] { onDialEnded(static_cast<int>(ModemStatus::DialTimeout)); });
}

void DialSequence::start(const QString& number, int tries, int retryWaitSeconds, std::uint8_t abortFlags)
{
    number_ = number;
    // Fewer than one try is taken as one and a negative wait as zero, so a started sequence always
    // dials at least once.
    tries_ = tries < 1 ? 1 : tries;
    retryWaitSeconds_ = retryWaitSeconds < 0 ? 0 : retryWaitSeconds;
    abortFlags_ = abortFlags;
    attempt_ = 0;
    pausing_ = false;
    lastOutcome_ = -1;
    result_ = Result::Running;
    dialNext();
}

void DialSequence::dialNext()
{
    pausing_ = false;
    ++attempt_;
    emit attemptStarted(attempt_);
    if (!modem_.dial(number_))
        finish(Result::Failed);
}

bool DialSequence::aborts(int status) const
{
    switch (static_cast<ModemStatus>(status)) {
    case ModemStatus::ModemVoice: return abortFlags_ & dial_abort::OnVoice;
    case ModemStatus::ModemBusy: return abortFlags_ & dial_abort::OnBusy;
    case ModemStatus::ModemNoCarrier: return abortFlags_ & dial_abort::OnNoCarrier;
    case ModemStatus::ModemNoDialTone: return abortFlags_ & dial_abort::OnNoDialTone;
    case ModemStatus::ModemError: return abortFlags_ & dial_abort::OnError;
    default: return false;
    }
}

void DialSequence::onDialEnded(int status)
{
    if (result_ != Result::Running)
        return;
    lastOutcome_ = status;
    // With tries 3, the ending of the third attempt fails the run. An ending whose abort bit is
    // set fails it on any attempt.
    if (aborts(status) || attempt_ >= tries_) {
        finish(Result::Failed);
        return;
    }
    pausing_ = true;
    // A 5-second wait puts the end of the pause 5 * TicksPerSecond ticks from now, rounded to a
    // whole tick.
    pauseEnds_ = clock_.now() + static_cast<platform::Ticks>(std::lround(retryWaitSeconds_ * platform::TicksPerSecond));
}

void DialSequence::tick()
{
    if (result_ == Result::Running && pausing_ && clock_.now() >= pauseEnds_)
        dialNext();
}

int DialSequence::pauseLeft() const
{
    if (!pausing_)
        return 0;
    const double left = (pauseEnds_ - clock_.now()) / platform::TicksPerSecond;
    // Rounds up, so 0.2 seconds left shows as 1, and the count shows 0 only once the pause is
    // over.
    return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
}

void DialSequence::cancel()
{
    if (result_ != Result::Running)
        return;
    modem_.cancel();
    finish(Result::Cancelled);
}

void DialSequence::finish(Result r)
{
    result_ = r;
    pausing_ = false;
    emit finished(r);
}

} // namespace panellink
