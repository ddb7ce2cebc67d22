#pragma once
// One direction of a serial line between a simulator and the tool: bytes
// handed in leave one by one, each when its last bit is through at the line
// rate, the way a byte crosses a real cable. A burst's due times are counted
// from its start (start + n byte times), so a late turn of the caller sends
// the overdue bytes together instead of pushing every later byte back.
#include <QByteArray>

#include <chrono>
#include <optional>

namespace panelsim {

class LinePacer {
public:
    using Time = std::chrono::steady_clock::time_point;
    static constexpr int BitsPerByte = 10; // start, 8 data, stop

    // baud 0: no pacing, bytes are due as soon as they are handed in.
    explicit LinePacer(int baud);

    // Bytes that start their way at `now`, or behind the ones still on the wire.
    void put(const QByteArray& bytes, Time now);
    // The bytes whose last bit is through by `now`, in order.
    QByteArray take(Time now);
    // When the next byte is through; none when nothing is on the wire.
    std::optional<Time> nextDue() const;
    // When the n-th byte (from 1) of a burst started at `start` is through.
    Time dueOf(Time start, long long n) const;

private:
    int baud_;
    QByteArray onWire_;
    Time burstStart_{};
    long long takenInBurst_ = 0; // bytes of the burst already through
};

} // namespace panelsim
