#pragma once
// A pseudo-terminal that a simulator serves: the device name the tool opens,
// raw mode so the line discipline echoes nothing, and a loop that hands the
// bytes to the simulator and writes its answers back until it is stopped.
#include <QByteArray>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace panelsim {

class PseudoTerminal {
public:
    // Opens the pair; false (with the reason on stderr) when it cannot.
    bool open(const char* program);
    ~PseudoTerminal();
    const std::string& deviceName() const { return name_; }

    struct Handlers {
        std::function<void(const QByteArray&, std::int64_t now)> received;
        std::function<QByteArray(std::int64_t now)> due;
        std::function<void()> idle; // after every turn of the loop
    };
    // The line rate of a paced line: each byte takes 1.04 ms each way.
    static constexpr int PacedBaud = 9600;
    // Serves until SIGINT or SIGTERM. With `baud` not 0 the line is paced
    // both ways at that rate: the simulator hears a byte when its last bit
    // has arrived, and its answers go out no faster than the line carries them.
    void serve(const Handlers& h, int baud);
    // The same until `stop` is set, from another thread.
    void serveUntil(const Handlers& h, int baud, const std::atomic<bool>& stop);

    // The time in ticks of 1/18.2 s.
    static std::int64_t nowTicks();

private:
    void serveLoop(const Handlers& h, int baud, const std::function<bool()>& stopped);
    int master_ = -1;
    int slave_ = -1;
    std::string name_;
};

} // namespace panelsim
