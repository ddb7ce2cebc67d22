#include "LinePacer.h"

namespace panelsim {

LinePacer::LinePacer(int baud) : baud_(baud) {}

LinePacer::Time LinePacer::dueOf(Time start, long long n) const
{
    if (baud_ <= 0)
        return start;
    // Whole nanoseconds from the burst's start, so rounding never adds up.
    return start + std::chrono::nanoseconds(n * BitsPerByte * 1'000'000'000LL / baud_);
}

void LinePacer::put(const QByteArray& bytes, Time now)
{
    if (bytes.isEmpty())
        return;
    if (onWire_.isEmpty()) {
        // The line is idle: a new burst starts now.
        burstStart_ = now;
        takenInBurst_ = 0;
    }
    onWire_.append(bytes);
}

QByteArray LinePacer::take(Time now)
{
    long long through = 0;
    while (through < onWire_.size() && dueOf(burstStart_, takenInBurst_ + through + 1) <= now)
        ++through;
    const QByteArray out = onWire_.left(static_cast<qsizetype>(through));
    onWire_.remove(0, static_cast<qsizetype>(through));
    takenInBurst_ += through;
    return out;
}

std::optional<LinePacer::Time> LinePacer::nextDue() const
{
    if (onWire_.isEmpty())
        return std::nullopt;
    return dueOf(burstStart_, takenInBurst_ + 1);
}

} // namespace panelsim
