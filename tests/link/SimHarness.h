/*
 * Joins a LinkSession to an in-process SimulatedPanel through a serial port double on a virtual
 * clock, so tests move time tick by tick. Bytes the link writes go straight to the panel, and each
 * write longer than three bytes is logged with its tick. Bytes the panel has due are injected into
 * the port, whose bytesArrived signal feeds the link. RecordingHost answers the link's calls to
 * the program, logging most of them by name in order and keeping the values the others pass. A
 * test builds a harness, calls connect or steps, then inspects host, sent and panel.
 */
#pragma once
// The link wired to the in-process simulated panel on a virtual clock.
#include "link/LinkHost.h"
#include "link/LinkSession.h"
#include "link/TraceLog.h"
#include "panel-sim/SimulatedPanel.h"
#include "platform/SerialLink.h"
#include "platform/TickClock.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Records what the link asked of the program, in order.
class RecordingHost : public panellink::LinkHost {
public:
    std::vector<std::string> calls;
    std::function<void()> onApplyUserRights;
    bool keypadOpen = false;
    std::array<int, 6> dls{};
    std::uint8_t optionBits = 0;
    QDateTime now{QDate(2024, 2, 29), QTime(23, 59, 30)}; // a Thursday
    int createdImage = -1;
    int choice = -1;
    int zoneGroups = 20;
    QString firmware, dataVersion, clock;
    std::vector<int> messages;

    // Counts exact name matches. showMessage entries carry their text and caption numbers ("box
    // 3/4"), so each pair is counted on its own.
    int count(const std::string& name) const { return static_cast<int>(std::count(calls.begin(), calls.end(), name)); }

    // Records the call first, then runs the hook if a test set one, letting the test act at that
    // point in the link's sequence.
    void applyUserRights() override { calls.push_back("applyUserRights"); if (onApplyUserRights) onApplyUserRights(); }
    // releaseImage sets createdImage back to -1, so -1 means no image is held. createImage always
    // succeeds and records the data version it was asked for.
    void releaseImage() override { calls.push_back("releaseImage"); createdImage = -1; }
    bool createImage(std::uint8_t dv) override { calls.push_back("createImage"); createdImage = dv; return true; }
    void setDataVersionChoice(int c) override { choice = c; }
    void setZoneGroupCount(int n) override { zoneGroups = n; }
    void showPanelVersion(const QString& f, const QString& d) override { firmware = f; dataVersion = d; }
    void showStatusMessage(int n) override { messages.push_back(n); }
    void showMessage(int text, int caption, int) override { calls.push_back("box " + std::to_string(text) + "/" + std::to_string(caption)); }
    void showClock(const QString& t) override { clock = t; calls.push_back("showClock"); }
    std::array<int, 6> dlsFields() const override { return dls; }
    void raiseDlsWarning() override { calls.push_back("dlsWarning"); }
    std::uint8_t systemOptionBits() const override { return optionBits; }
    void setSystemOptionBits(std::uint8_t b) override { optionBits = b; calls.push_back("setOptionBits"); }
    QDateTime currentDateTime() const override { return now; }
    void showMiscStatus() override { calls.push_back("showMiscStatus"); }
    void showInputStatus() override { calls.push_back("showInputStatus"); }
    void showTamperStatus() override { calls.push_back("showTamperStatus"); }
    bool keypadMonitorOpen() const override { return keypadOpen; }
    void showKeypadStatus() override { calls.push_back("showKeypadStatus"); }
    void showKeyBuffer() override { calls.push_back("showKeyBuffer"); }
    void eventLogRetrieved() override { calls.push_back("eventLogRetrieved"); }
    void callbackAccepted() override { calls.push_back("callbackAccepted"); }
    void closeSessionControls() override { calls.push_back("closeSessionControls"); }
    void modemSessionEnded() override { calls.push_back("modemSessionEnded"); }
    void startModemHangup() override { calls.push_back("startModemHangup"); }
    void directSessionEnded() override { calls.push_back("directSessionEnded"); }
    void offlineControls() override { calls.push_back("offlineControls"); }
    void disableSessionButtons() override { calls.push_back("disableSessionButtons"); }
    void resetOverrides() override { calls.push_back("resetOverrides"); }
    void resetOverridesInputs() override { calls.push_back("resetOverridesInputs"); }
    std::vector<QStringList> confirmedOverrides;
    std::function<void()> onOverrideConfirmed;
    void overrideConfirmed(const QStringList& lines) override
    {
        calls.push_back("overrideConfirmed");
        confirmedOverrides.push_back(lines);
        if (onOverrideConfirmed)
            onOverrideConfirmed();
    }
    // The entry is "notCompleted" plus the letter, with " by Stop" added only when Stop cut the
    // transfer off.
    void transferNotCompleted(char letter, panellink::TransferCutOff by) override
    {
        calls.push_back(std::string("notCompleted ") + letter + (by == panellink::TransferCutOff::Stop ? " by Stop" : ""));
    }
};

struct Sent {
    platform::Ticks at;
    char letter;
};

class SimHarness {
public:
    // Defaults to data version 0x1B on a direct link. Members are built in declaration order, so
    // port, host and trace exist before the link takes them, and the panel exists before the sink
    // can reach it.
    explicit SimHarness(std::uint8_t dataVersion = 0x1B,
                        panellink::ConnectionType type = panellink::ConnectionType::Direct)
        : panel(dataVersion), link(port, clock, host, trace)
    {
        port.open(QStringLiteral("sim"), {});
        port.setSink([this](const QByteArray& b) {
            // Writes of four or more bytes log the byte at index 3 as the sent letter, with the
            // current tick. Shorter writes go unlogged but still reach the panel.
            if (b.size() > 3)
                sent.push_back({clock.now(), b[3]});
            panel.receive(b, clock.now());
        });
        QObject::connect(&port, &platform::SerialLink::bytesArrived, [this] { link.onBytesAvailable(); });
        link.setConnectionType(type);
    }

    // Steps the clock one tick at a time: the panel's due bytes arrive,
    // then the link's triggers run.
    void step(platform::Ticks ticks)
    {
        for (platform::Ticks i = 0; i < ticks; ++i) {
            clock.advance(1);
            const QByteArray due = panel.takeDue(clock.now());
            if (!due.isEmpty())
                port.inject(due);
            link.service();
        }
    }

    // Steps until the condition holds or the limit passes; true if it held.
    bool stepUntil(const std::function<bool()>& done, platform::Ticks limit = 20000)
    {
        // The condition is checked before each step, so one that already holds costs no ticks.
        for (platform::Ticks i = 0; i < limit; ++i) {
            if (done())
                return true;
            step(1);
        }
        return done();
    }

    // Start and run until the identify and clock exchanges are done.
    bool connect()
    {
        // Done once the link is in session and the host has been shown a clock time, both within
        // 200 ticks.
        link.beginDirectSession();
        return stepUntil([this] { return link.state().InSession && !host.clock.isEmpty(); }, 200);
    }

    std::vector<char> sentLetters() const
    {
        std::vector<char> out;
        for (const auto& s : sent)
            out.push_back(s.letter);
        return out;
    }

    platform::VirtualClock clock;
    platform::SerialLinkDouble port;
    RecordingHost host;
    panellink::TraceLog trace;
    panelsim::SimulatedPanel panel;
    panellink::LinkSession link;
    std::vector<Sent> sent;
};
