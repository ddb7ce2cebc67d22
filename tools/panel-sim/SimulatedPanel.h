#pragma once
#include <QByteArray>

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

namespace panelsim {

using Ticks = std::int64_t;

// One request frame the panel received with a good check.
struct ReceivedRequest {
    char letter = 0;
    std::uint16_t address = 0;
    std::uint8_t n = 0;
    QByteArray data;
    bool layoutOk = true; // L, n and data as the request table gives them
};

// One event as the panel keeps it in its event memory.
struct PanelEvent {
    std::uint8_t code = 0; // template row; 0 marks an empty slot
    std::uint8_t e = 0;    // number E (the area letter is E + 64)
    std::uint8_t d = 0;    // number D
    int year = 2025, month = 6, day = 5;
    int hour = 12, minute = 0, second = 0; // seconds are kept in steps of two
};

// A fault to apply to the next reply(s) of one letter (0 = any letter).
struct Fault {
    enum class Kind { Drop, Delay, Duplicate, Corrupt, Noise };
    Kind kind = Kind::Drop;
    char letter = 0;
    int count = 1;     // how many replies it applies to
    Ticks delay = 0;   // Delay: extra ticks before the reply goes out
};

// A panel as seen from its serial line: request frames in, reply frames
// out, on a tick clock the caller supplies. Written from the frame and
// reply layouts alone; it checks every request and keeps them for tests.
class SimulatedPanel {
public:
    static constexpr std::size_t EventLogSize = 1794;

    // dataVersion 0x1A, 0x1B or 0x1C picks the image size and block layout;
    // any other value is reported as it is with a 1C-sized image.
    explicit SimulatedPanel(std::uint8_t dataVersion = 0x1B);

    // Bytes from the tool, arriving at `now`.
    void receive(const QByteArray& bytes, Ticks now);
    // Reply bytes whose time has come by `now`, in order.
    QByteArray takeDue(Ticks now);
    bool hasPending() const { return !outbox_.empty(); }

    // Knobs.
    void addFault(const Fault& f) { faults_.push_back(f); }
    void setSilent(bool silent) { silent_ = silent; }
    void setReplyDelay(Ticks t) { replyDelay_ = t; }
    // Sends a reply nobody asked for (a stray poll reply, a stale chunk).
    void sendUnsolicited(char letter, std::uint16_t address, std::uint8_t n, const QByteArray& data, Ticks now);
    // Sends raw bytes as they are (noise, fragments).
    void sendRaw(const QByteArray& bytes, Ticks now);

    // Panel contents.
    std::uint8_t dataVersion() const { return dataVersion_; }
    void setFirmwareVersion(std::uint16_t v) { firmware_ = v; }
    void setAccessCode(const std::array<std::uint8_t, 8>& code) { accessCode_ = code; }
    const std::array<std::uint8_t, 8>& accessCode() const { return accessCode_; }
    QByteArray& image() { return image_; }
    const QByteArray& image() const { return image_; }
    std::uint16_t imageStart() const { return imageStart_; }
    std::uint16_t eventLogStart() const { return eventLogStart_; }
    QByteArray& eventLog() { return eventLog_; }
    // The event memory: header byte, ring head, 256 slots of 7 bytes. Events
    // are written oldest first from slot 0; more than 256 wrap round.
    static QByteArray buildEventLog(const std::vector<PanelEvent>& oldestFirst, std::uint8_t header = 0);
    // A day of arming, disarming and alarms, which the panel starts with.
    static std::vector<PanelEvent> sampleEvents();
    void setEvents(const std::vector<PanelEvent>& oldestFirst) { eventLog_ = buildEventLog(oldestFirst); }
    const QByteArray& eventLog() const { return eventLog_; }
    std::array<std::uint8_t, 14>& clock() { return clock_; }
    QByteArray& liveRecord(char letter); // 'M', 'Y', 'X', 'L', 'K'
    const QByteArray& lastOverride() const { return override_; }
    // Live state: an override arms, disarms and bypasses as a panel does;
    // a key press enters the key ring.
    void applyOverride(const QByteArray& block);
    void pressKey(std::uint8_t keypad, std::uint8_t keyCode);

    // Block layout of the data version: {offset, size} per block.
    std::vector<std::pair<int, int>> blocks() const;
    // The panel's block checksums as it last computed them.
    const std::vector<std::uint16_t>& blockChecksums() const { return checksums_; }
    void recomputeChecksums();

    // What came in.
    const std::vector<ReceivedRequest>& requests() const { return requests_; }
    std::vector<char> requestLetters() const;
    int badFrames() const { return badFrames_; }
    void clearRecord();

    // The two check routines, kept here apart from the tool's.
    static std::uint16_t frameCheck(const std::uint8_t* data, std::size_t len); // complemented X-25
    static std::uint16_t blockCheck(const std::uint8_t* data, std::size_t len); // MCRF4XX

    static QByteArray buildReply(char letter, std::uint16_t address, std::uint8_t n, const QByteArray& data);

private:
    void setUpLiveState();
    void handleFrame(const QByteArray& f, Ticks now);
    void answer(const ReceivedRequest& r, Ticks now);
    void queueReply(char letter, const QByteArray& frame, Ticks due);
    void insertOutgoing(Ticks due, const QByteArray& bytes);
    bool readMemory(std::uint16_t address, int count, QByteArray& out) const;

    std::uint8_t dataVersion_;
    std::uint16_t firmware_ = 210;
    std::uint16_t imageStart_ = 0x0100;
    std::uint16_t eventLogStart_ = 0x4000;
    std::array<std::uint8_t, 8> accessCode_{1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF};
    QByteArray image_;
    QByteArray eventLog_;
    std::array<std::uint8_t, 14> clock_{};
    QByteArray misc_, inputs_, tampers_, keyRing_, keypad_, override_;
    std::vector<std::uint16_t> checksums_;

    QByteArray inbuf_;
    std::vector<ReceivedRequest> requests_;
    int badFrames_ = 0;

    struct Outgoing {
        Ticks due;
        QByteArray bytes;
    };
    std::deque<Outgoing> outbox_;
    std::vector<Fault> faults_;
    bool silent_ = false;
    Ticks replyDelay_ = 2;
};

} // namespace panelsim
