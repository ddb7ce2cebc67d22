#pragma once
// A pseudo-terminal that a simulator serves: the device name the tool opens,
// raw mode so the line discipline echoes nothing, and a loop that hands the
// bytes to the simulator and writes its answers back until a signal stops it.
#include <QByteArray>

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
    // Serves until SIGINT or SIGTERM; `pace` writes one byte per 1.04 ms, as
    // at 9600 baud.
    void serve(const Handlers& h, bool pace);

    // The time in ticks of 1/18.2 s.
    static std::int64_t nowTicks();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string name_;
};

} // namespace panelsim
