#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace panellink {

// Stored setting values of the connection type.
enum class ConnectionType { None = 0, Modem = 1, Direct = 2 };

// Any stored value other than 1 and 2 means no connection.
inline ConnectionType connectionTypeFromSetting(int value)
{
    return value == 1 ? ConnectionType::Modem : value == 2 ? ConnectionType::Direct : ConnectionType::None;
}

// Data versions that have an image layout.
constexpr std::uint8_t DataVersion1A = 0x1A;
constexpr std::uint8_t DataVersion1B = 0x1B;
constexpr std::uint8_t DataVersion1C = 0x1C;
inline bool isKnownDataVersion(std::uint8_t v) { return v >= DataVersion1A && v <= DataVersion1C; }
inline int blockCountFor(std::uint8_t v) { return v == DataVersion1C ? 6 : 5; }

// What the identify reply reported.
struct PanelIdentity {
    static constexpr std::size_t ReplySize = 28; // wire bytes the reply must carry
    static constexpr std::size_t ChecksumCount = 5;

    std::uint16_t panelVersion = 0; // firmware version times 100
    std::uint8_t dataVersion = 0;
    std::uint16_t imageStart = 0;
    std::uint16_t imageSize = 0;
    std::uint16_t eventLogStart = 0;
    std::array<std::uint16_t, ChecksumCount> blockCrc{};
    std::array<std::uint8_t, 8> Sec_Code{};
};

// The 14-byte panel clock record, kept in its wire form.
struct ClockRecord {
    static constexpr std::size_t Size = 14;
    std::array<std::uint8_t, Size> bytes{};

    int dayOfWeek() const { return bytes[0]; }
    int minutes() const { return bytes[1] | (bytes[2] << 8); }
    int seconds() const { return bytes[3]; }
    int day() const { return bytes[4]; }
    int month() const { return bytes[5]; }
    int year() const { return bytes[6]; } // modulo 100
    std::uint8_t dls(int i) const { return bytes[7 + i]; } // six daylight-saving bytes
    std::uint8_t optionBits() const { return bytes[13]; }
};

using MiscStatusRecord = std::array<std::uint8_t, 25>;
using InputStatusRecord = std::array<std::uint8_t, 64>;
using TamperStatusRecord = std::array<std::uint8_t, 64>;
using KeyRingRecord = std::array<std::uint8_t, 33>;
using KeypadStatusRecord = std::array<std::uint8_t, 42>;
using OverrideBlockRecord = std::array<std::uint8_t, 21>;
constexpr std::size_t EventLogSize = 1794;
using EventLogImage = std::array<std::uint8_t, EventLogSize>;

// Position of the running image or event-log transfer. Offsets rather than
// pointers, so that a reply can be checked against the buffer it would fill.
struct TransferCursor {
    char kind = 0;             // 'E', 'F' or 'e' while such a transfer is prepared, else 0
    std::uint16_t address = 0; // panel address of the next byte
    std::uint16_t total = 0;
    std::uint16_t done = 0;
    std::size_t dataOffset = 0; // into panelImage or EventLog
    std::size_t maskOffset = 0; // into the mask copy (image transfers)
    std::uint8_t asked = 0;     // bytes asked for (or sent) by the last request

    void clear() { *this = TransferCursor{}; }

    // A transfer reply belongs to this cursor only when it is of the
    // prepared kind, for the address asked and for no more than was asked.
    bool accepts(char letter, std::uint16_t replyAddress, std::uint8_t n) const
    {
        return kind != 0 && letter == kind && replyAddress == address && n >= 1 && n <= asked
            && n <= total - done;
    }
};

// The link's program-wide state, named as the rest of the program knows it.
struct LinkState {
    ConnectionType connectionType = ConnectionType::None;
    char PendingCommand = 0;
    char ActiveCommand = 0;
    bool InSession = false;
    bool SessionEnded = false;
    bool CallbackRequested = false;
    bool CallbackArmed = false;
    std::int32_t IdleReplyCount = 0;
    bool SiteCodeAccepted = false;
    // The panel called in (wait for call, call-back): until the operator
    // confirms it, a caller without an access code is not taken at its word.
    bool CallerUnverified = false;
    std::int32_t RealTimeMode = 0;
    std::int32_t InputPollCount = 0;
    std::uint8_t SelectedKeypad = 0;
    bool ImageExchanged = false;
    bool ForceCrcOutstanding = false; // the write's closing 's' waits for its reply
    PanelIdentity Identity;
    ClockRecord PanelClock;
    MiscStatusRecord MiscStatus{};
    InputStatusRecord InputStatus{};
    TamperStatusRecord TamperStatus{};
    KeyRingRecord KeyRing{};
    KeypadStatusRecord KeypadStatus{};
    OverrideBlockRecord OverrideBlock{};
    EventLogImage EventLog{};
    TransferCursor Cursor;
};

} // namespace panellink
