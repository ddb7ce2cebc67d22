// panel-sim: serves a simulated panel on a pseudo-terminal, so the tool can
// be pointed at it (settings file, section "Ports": COM<n>=<device>).
#include "SimulatedPanel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }

void usage()
{
    std::fprintf(stderr,
                 "usage: panel-sim [--version 1A|1B|1C|<hex>] [--code <digits>|none] [--pace] [--verbose]\n"
                 "                 [--silent] [--fault drop|delay|twice|corrupt|noise[:LETTER[:COUNT]]]\n"
                 "Prints the pseudo-terminal's device name, then serves it until stopped.\n");
}

bool parseFault(const QString& spec, panelsim::Fault& f)
{
    const QStringList parts = spec.split(':');
    static const std::pair<const char*, panelsim::Fault::Kind> kinds[] = {
        {"drop", panelsim::Fault::Kind::Drop},       {"delay", panelsim::Fault::Kind::Delay},
        {"twice", panelsim::Fault::Kind::Duplicate}, {"corrupt", panelsim::Fault::Kind::Corrupt},
        {"noise", panelsim::Fault::Kind::Noise},
    };
    bool known = false;
    for (const auto& [name, kind] : kinds)
        if (parts[0] == QLatin1String(name)) {
            f.kind = kind;
            known = true;
        }
    if (!known)
        return false;
    if (parts.size() > 1 && parts[1].size() == 1)
        f.letter = parts[1][0].toLatin1();
    f.count = parts.size() > 2 ? parts[2].toInt() : 1;
    f.delay = 40;
    return f.count > 0;
}

panelsim::Ticks nowTicks()
{
    using namespace std::chrono;
    const auto ns = duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<panelsim::Ticks>(ns * 18.2 / 1e9);
}

} // namespace

int main(int argc, char** argv)
{
    std::uint8_t version = 0x1B;
    QByteArray code;
    bool pace = false;
    bool verbose = false;
    bool silent = false;
    std::vector<panelsim::Fault> faults;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const bool hasValue = i + 1 < argc;
        if (a == "--version" && hasValue) {
            bool ok = false;
            const int v = QString::fromLocal8Bit(argv[++i]).toInt(&ok, 16);
            if (!ok || v < 0 || v > 0xFF) {
                usage();
                return 2;
            }
            version = static_cast<std::uint8_t>(v);
        } else if (a == "--code" && hasValue) {
            code = argv[++i];
        } else if (a == "--fault" && hasValue) {
            panelsim::Fault f;
            if (!parseFault(QString::fromLocal8Bit(argv[++i]), f)) {
                usage();
                return 2;
            }
            faults.push_back(f);
        } else if (a == "--pace") {
            pace = true;
        } else if (a == "--verbose") {
            verbose = true;
        } else if (a == "--silent") {
            silent = true;
        } else {
            usage();
            return 2;
        }
    }

    panelsim::SimulatedPanel panel(version);
    if (!code.isEmpty()) {
        std::array<std::uint8_t, 8> c;
        c.fill(0xFF);
        // "none": a panel without an access code, which takes the site code.
        for (int i = 0; code != "none" && i < code.size() && i < 8; ++i) {
            if (code[i] < '0' || code[i] > '9') {
                usage();
                return 2;
            }
            c[i] = static_cast<std::uint8_t>(code[i] - '0');
        }
        panel.setAccessCode(c);
    }
    panel.setSilent(silent);
    for (const auto& f : faults)
        panel.addFault(f);

    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::perror("panel-sim: pseudo-terminal");
        return 1;
    }
    const char* name = ptsname(master);
    // Holding the other side open keeps the line up between clients; raw
    // mode keeps the line discipline from echoing replies back.
    const int slave = name ? open(name, O_RDWR | O_NOCTTY) : -1;
    if (slave < 0) {
        std::perror("panel-sim: open pseudo-terminal");
        return 1;
    }
    termios t{};
    tcgetattr(slave, &t);
    cfmakeraw(&t);
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    tcsetattr(slave, TCSANOW, &t);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("%s\n", name);
    std::fflush(stdout);

    std::size_t seen = 0;
    while (!stopRequested) {
        pollfd p{master, POLLIN, 0};
        const int r = poll(&p, 1, 5);
        if (r > 0 && (p.revents & POLLIN)) {
            char buf[256];
            const ssize_t n = read(master, buf, sizeof buf);
            if (n > 0)
                panel.receive(QByteArray(buf, static_cast<int>(n)), nowTicks());
        }
        if (verbose) {
            for (; seen < panel.requests().size(); ++seen) {
                const auto& q = panel.requests()[seen];
                std::fprintf(stderr, "request %c address %04X n %u%s\n", q.letter, q.address, q.n,
                             q.layoutOk ? "" : " (bad layout)");
            }
        }
        const QByteArray out = panel.takeDue(nowTicks());
        for (int i = 0; i < out.size();) {
            // At 9600 baud a byte takes about 1.04 ms on the wire.
            const int chunk = pace ? 1 : static_cast<int>(out.size() - i);
            const ssize_t w = write(master, out.constData() + i, chunk);
            if (w <= 0)
                break;
            i += static_cast<int>(w);
            if (pace)
                std::this_thread::sleep_for(std::chrono::microseconds(1042));
        }
    }
    close(slave);
    close(master);
    return 0;
}
