/*
 * Opens a pseudo-terminal pair that the tool uses as its serial port, and runs the loop that
 * carries bytes between it and a simulator's Handlers. Each turn waits on the master side, passes
 * what it reads through one LinePacer to received, then asks due for replies on the tick clock and
 * lets a second LinePacer release them toward the tool. serve and serveUntil differ only in what
 * stops the loop.
 */
#include "PseudoTerminal.h"
#include "LinePacer.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace panelsim {
namespace {
// Set only from the signal handler; serveLoop reads it on every turn.
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }
} // namespace

std::int64_t PseudoTerminal::nowTicks()
{
    using namespace std::chrono;
    const auto ns = duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
    // Nanoseconds are scaled to 18.2 ticks per second and truncated: 1 s gives 18 ticks and 10 s
    // gives 182. The steady clock's epoch is arbitrary, so only differences between two calls mean
    // anything.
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
    // cfmakeraw turns off echo, line editing and character translation, so bytes pass both ways
    // unchanged.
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

void PseudoTerminal::serve(const Handlers& h, int baud)
{
    // The handler only sets the flag; a signal that arrives during ppoll ends that wait early, and
    // the next loop test sees it.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    serveLoop(h, baud, [] { return stopRequested != 0; });
}

void PseudoTerminal::serveUntil(const Handlers& h, int baud, const std::atomic<bool>& stop)
{
    serveLoop(h, baud, [&] { return stop.load(); });
}

void PseudoTerminal::serveLoop(const Handlers& h, int baud, const std::function<bool()>& stopped)
{
    using Clock = std::chrono::steady_clock;
    // Replies fall due on the tick clock: look at it at least this often.
    constexpr auto LongestWait = std::chrono::milliseconds(5);
    LinePacer toSimulator(baud), toTool(baud);
    while (!stopped()) {
        // Sleep at most 5 ms, or less when either pacer has a byte falling due sooner.
        Clock::time_point wakeAt = Clock::now() + LongestWait;
        for (const auto& due : {toSimulator.nextDue(), toTool.nextDue()})
            if (due && *due < wakeAt)
                wakeAt = *due;
        const auto wait = std::max(Clock::duration::zero(), wakeAt - Clock::now());
        const timespec timeout{static_cast<time_t>(wait / std::chrono::seconds(1)),
                               static_cast<long>((wait % std::chrono::seconds(1)) / std::chrono::nanoseconds(1))};
        pollfd p{master_, POLLIN, 0};
        if (ppoll(&p, 1, &timeout, nullptr) > 0 && (p.revents & POLLIN)) {
            char buf[256];
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n > 0)
                toSimulator.put(QByteArray(buf, static_cast<int>(n)), Clock::now());
        }
        const QByteArray heard = toSimulator.take(Clock::now());
        if (!heard.isEmpty())
            h.received(heard, nowTicks());
        if (h.idle)
            h.idle();
        // Replies go into the pacer at once and leave only as fast as the line rate allows; with
        // baud 0 they all leave on this turn.
        toTool.put(h.due(nowTicks()), Clock::now());
        const QByteArray out = toTool.take(Clock::now());
        // write may take only part of the buffer, so the loop carries on from where it stopped
        // until everything is written or a write returns 0 or less.
        for (qsizetype i = 0; i < out.size();) {
            const ssize_t w = write(master_, out.constData() + i, static_cast<size_t>(out.size() - i));
            if (w <= 0)
                break;
            i += w;
        }
    }
}

} // namespace panelsim
