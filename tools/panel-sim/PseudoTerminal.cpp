#include "PseudoTerminal.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace panelsim {
namespace {
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }
} // namespace

std::int64_t PseudoTerminal::nowTicks()
{
    using namespace std::chrono;
    const auto ns = duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<std::int64_t>(ns * 18.2 / 1e9);
}

bool PseudoTerminal::open(const char* program)
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        std::fprintf(stderr, "%s: pseudo-terminal: ", program);
        std::perror("");
        return false;
    }
    const char* name = ptsname(master_);
    // Holding the other side open keeps the line up between clients; raw
    // mode keeps the line discipline from echoing replies back.
    slave_ = name ? ::open(name, O_RDWR | O_NOCTTY) : -1;
    if (slave_ < 0) {
        std::fprintf(stderr, "%s: open pseudo-terminal: ", program);
        std::perror("");
        return false;
    }
    name_ = name;
    termios t{};
    tcgetattr(slave_, &t);
    cfmakeraw(&t);
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    tcsetattr(slave_, TCSANOW, &t);
    return true;
}

PseudoTerminal::~PseudoTerminal()
{
    if (slave_ >= 0)
        close(slave_);
    if (master_ >= 0)
        close(master_);
}

void PseudoTerminal::serve(const Handlers& h, bool pace)
{
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!stopRequested) {
        pollfd p{master_, POLLIN, 0};
        const int r = poll(&p, 1, 5);
        if (r > 0 && (p.revents & POLLIN)) {
            char buf[256];
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n > 0)
                h.received(QByteArray(buf, static_cast<int>(n)), nowTicks());
        }
        if (h.idle)
            h.idle();
        const QByteArray out = h.due(nowTicks());
        for (int i = 0; i < out.size();) {
            // At 9600 baud a byte takes about 1.04 ms on the wire.
            const int chunk = pace ? 1 : static_cast<int>(out.size() - i);
            const ssize_t w = write(master_, out.constData() + i, chunk);
            if (w <= 0)
                break;
            i += static_cast<int>(w);
            if (pace)
                std::this_thread::sleep_for(std::chrono::microseconds(1042));
        }
    }
}

} // namespace panelsim
