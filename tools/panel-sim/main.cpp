// panel-sim: serves a simulated panel on a pseudo-terminal, so the tool can
// be pointed at it (settings file, section "Ports": COM<n>=<device>).
#include "PseudoTerminal.h"
#include "SimulatedModem.h"
#include "SimulatedPanel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Prints the option summary to standard error; every caller then exits with status 2.
void usage()
{
    std::fprintf(stderr,
                 "usage: panel-sim [--version 1A|1B|1C|<hex>] [--code <digits>|none] [--pace] [--reply-delay TICKS]\n"
                 "                 [--verbose]\n"
                 "                 [--silent] [--fault drop|delay|twice|corrupt|noise[:LETTER[:COUNT]]]\n"
                 "                 [--modem [--busy|--no-answer|--no-dialtone] [--fax-defeat]\n"
                 "                          [--call-in SECONDS] [--callback SECONDS]]\n"
                 "--pace carries the line at 9600 baud both ways, byte by byte.\n"
                 "--reply-delay is how many ticks the panel waits before it answers (default 2).\n"
                 "With --modem the panel sits behind a simulated Hayes modem on the line.\n"
                 "Prints the pseudo-terminal's device name, then serves it until stopped.\n");
}

// Parses NAME[:LETTER[:COUNT]] into f and fails for an unknown name or a count below 1; for
// example "noise:R:3" gives Noise, letter 'R', count 3, while "drop" gives count 1 and leaves
// f.letter as it was.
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
    // A letter part that is not exactly one character is ignored, leaving f.letter unchanged.
    if (parts.size() > 1 && parts[1].size() == 1)
        f.letter = parts[1][0].toLatin1();
    // A non-numeric count converts to 0 and so fails the check below.
    f.count = parts.size() > 2 ? parts[2].toInt() : 1;
    f.delay = 40;
    return f.count > 0;
}


} // namespace

int main(int argc, char** argv)
{
    std::uint8_t version = 0x1B;
    QByteArray code;
    bool pace = false;
    // -1 means the option was not given, so the panel keeps its own reply delay.
    int replyDelay = -1;
    bool verbose = false;
    bool silent = false;
    bool modem = false;
    bool faxDefeat = false;
    // -1 means no incoming call is scheduled.
    int callInSeconds = -1;
    int callbackSeconds = 0;
    auto outcome = panelsim::SimulatedModem::DialOutcome::Connect;
    std::vector<panelsim::Fault> faults;
    // Options are read in order, and a later option overrides an earlier one. An option that needs
    // a value but comes last has no value, so it falls through to usage.
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const bool hasValue = i + 1 < argc;
        if (a == "--version" && hasValue) {
            bool ok = false;
            // Read as base 16, so "1C" is 0x1C; anything outside 0 to 0xFF is refused.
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
        } else if (a == "--reply-delay" && hasValue) {
            bool ok = false;
            replyDelay = QString::fromLocal8Bit(argv[++i]).toInt(&ok);
            if (!ok || replyDelay < 0) {
                usage();
                return 2;
            }
        } else if (a == "--verbose") {
            verbose = true;
        } else if (a == "--silent") {
            silent = true;
        } else if (a == "--modem") {
            modem = true;
        } else if (a == "--busy") {
            outcome = panelsim::SimulatedModem::DialOutcome::Busy;
        } else if (a == "--no-answer") {
            outcome = panelsim::SimulatedModem::DialOutcome::NoAnswer;
        } else if (a == "--no-dialtone") {
            outcome = panelsim::SimulatedModem::DialOutcome::NoDialTone;
        } else if (a == "--fax-defeat") {
            faxDefeat = true;
        } else if (a == "--call-in" && hasValue) {
            callInSeconds = std::atoi(argv[++i]);
        } else if (a == "--callback" && hasValue) {
            callbackSeconds = std::atoi(argv[++i]);
        } else {
            usage();
            return 2;
        }
    }

    panelsim::SimulatedPanel panel(version);
    // An empty code leaves the panel's access code as constructed.
    if (!code.isEmpty()) {
        std::array<std::uint8_t, 8> c;
        // Places without a digit stay 0xFF: "123" fills three places and leaves five at 0xFF, and
        // "none" leaves all eight at 0xFF. Digits past the eighth are ignored.
        c.fill(0xFF);
        // "none": a panel without an access code, which takes the site code.
        for (int i = 0; code != "none" && i < code.size() && i < 8; ++i) {
            // A non-digit among the first eight characters rejects the whole command line.
            if (code[i] < '0' || code[i] > '9') {
                usage();
                return 2;
            }
            c[i] = static_cast<std::uint8_t>(code[i] - '0');
        }
        panel.setAccessCode(c);
    }
    panel.setSilent(silent);
    if (replyDelay >= 0)
        panel.setReplyDelay(replyDelay);
    for (const auto& f : faults)
        panel.addFault(f);

    panelsim::PseudoTerminal pty;
    // Failing to open exits with status 1 before anything is printed.
    if (!pty.open("panel-sim"))
        return 1;
    // The device name is the first line on standard output. Flushing sends it at once, since
    // output to a pipe is buffered and a reading process waits for this line.
    std::printf("%s\n", pty.deviceName().c_str());
    std::fflush(stdout);

    panelsim::SimulatedModem line(panel);
    line.setDialOutcome(outcome);
    line.setFaxDefeat(faxDefeat);
    // Seconds become ticks at 18.2 per second, truncated, so 10 seconds gives 182 ticks.
    line.setCallbackDelay(static_cast<panelsim::Ticks>(callbackSeconds * 18.2));
    // An absolute tick, measured from start-up, or -1 for no call-in.
    const panelsim::Ticks callInAt =
        callInSeconds >= 0 ? panelsim::PseudoTerminal::nowTicks() + static_cast<panelsim::Ticks>(callInSeconds * 18.2) : -1;
    bool calledIn = false;

    std::size_t seen = 0;
    panelsim::PseudoTerminal::Handlers h;
    // Incoming bytes go to the modem with --modem, otherwise straight to the panel.
    h.received = [&](const QByteArray& bytes, panelsim::Ticks now) {
        modem ? line.receive(bytes, now) : panel.receive(bytes, now);
    };
    h.due = [&](panelsim::Ticks now) {
        // The call-in fires once, on the first due check at or after callInAt, and only with
        // --modem.
        if (modem && callInAt >= 0 && !calledIn && now >= callInAt) {
            calledIn = true;
            line.callIn(now);
        }
        // Hands back whatever the modem or the panel has ready at now.
        return modem ? line.takeDue(now) : panel.takeDue(now);
    };
    // In verbose mode, prints each request the panel has recorded since the last idle call. seen
    // keeps the position between calls, so no request is printed twice.
    h.idle = [&] {
        if (!verbose)
            return;
        for (; seen < panel.requests().size(); ++seen) {
            const auto& q = panel.requests()[seen];
            std::fprintf(stderr, "request %c address %04X n %u%s\n", q.letter, q.address, q.n,
                         q.layoutOk ? "" : " (bad layout)");
        }
    };
    // PacedBaud with --pace, 0 otherwise; serve runs until the process is stopped.
    pty.serve(h, pace ? panelsim::PseudoTerminal::PacedBaud : 0);
    return 0;
}
