/*
 * Simulates the panel end of the serial protocol. receive reassembles request frames byte by byte,
 * handleFrame checks and records each one, and answer builds the reply from the image, event
 * memory, clock and live records. Replies pass through queueReply, where queued faults can drop,
 * delay, duplicate or alter them. They then wait in outbox_, sorted by due tick, until takeDue
 * hands them out. Block checksums in checksums_ change only when recomputeChecksums runs, as it
 * does at construction and on an 's' request.
 */
#include "SimulatedPanel.h"

#include <algorithm>

namespace panelsim {

namespace {

constexpr std::uint8_t Start = 0x1B;
constexpr std::uint8_t ToPanel = 0x6A;
constexpr std::uint8_t ToTool = 0xA6;

// Image size per data version; it equals the end of the last block in blocks(), e.g.
// 508+743+946+360+47 = 2604 for 0x1A.
int imageSizeFor(std::uint8_t dv)
{
    switch (dv) {
    case 0x1A: return 2604;
    case 0x1B: return 2806;
    default: return 2813;
    }
}

// The length byte l and count n must match the letter exactly. For 'e', l = n + 7 means the data
// carries exactly n bytes; for 'r' and 's' the data is 14 and 8 bytes, the sizes answer copies
// into clock_ and accessCode_.
bool layoutOk(char letter, std::uint8_t l, std::uint8_t n, const QByteArray& data)
{
    switch (letter) {
    case 'N': case 'V': case 'R': case 'q': case 'f': case 'M': case 'Y': case 'X': case 'L':
        return l == 7 && n == 0;
    case 'C': return l == 8 && n == 0 && data == QByteArray("T");
    case 'K': return l == 8 && n == 1;
    case 'r': return l == 21 && n == 14;
    case 'E': case 'F': return l == 7 && n >= 1 && n <= 64;
    case 'e': return l == n + 7 && n >= 1 && n <= 32;
    case 's': return l == 15 && n == 8;
    case 'p': return l == 28 && n == 21;
    default: return false;
    }
}

} // namespace

// Reflected CRC-16 with polynomial 0x8408 and initial value 0xFFFF, complemented at the end; each
// byte is folded in least significant bit first.
std::uint16_t SimulatedPanel::frameCheck(const std::uint8_t* data, std::size_t len)
{
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < len; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0x8408) : static_cast<std::uint16_t>(crc >> 1);
    }
    return static_cast<std::uint16_t>(~crc);
}

// Complementing the frame check again leaves the raw register, so this is the same CRC without the
// final complement.
std::uint16_t SimulatedPanel::blockCheck(const std::uint8_t* data, std::size_t len)
{
    return static_cast<std::uint16_t>(~frameCheck(data, len));
}

// The frame is start, direction, length, letter, address low and high, n and data, followed by the
// check over all of those bytes, low byte first. The length byte counts the seven header bytes
// plus the data, so an empty reply has length 7 and is 9 bytes long. n is passed in separately and
// is not taken from the data size.
QByteArray SimulatedPanel::buildReply(char letter, std::uint16_t address, std::uint8_t n, const QByteArray& data)
{
    QByteArray f;
    f.append(char(Start)).append(char(ToTool)).append(char(7 + data.size())).append(letter);
    f.append(char(address & 0xFF)).append(char(address >> 8)).append(char(n));
    f.append(data);
    const std::uint16_t c = frameCheck(reinterpret_cast<const std::uint8_t*>(f.constData()), f.size());
    f.append(char(c & 0xFF)).append(char(c >> 8));
    return f;
}

// Slots start at byte 2 and take 7 bytes each, so 2 + 256 × 7 = 1794 = EventLogSize. Byte 1 ends
// as the next slot to write: 13 events leave it at 13, and exactly 256 wrap it back to 0.
QByteArray SimulatedPanel::buildEventLog(const std::vector<PanelEvent>& oldestFirst, std::uint8_t header)
{
    constexpr int Slots = 256;
    constexpr int SlotSize = 7;
    QByteArray log(EventLogSize, 0);
    log[0] = char(header);
    int slot = 0;
    for (const PanelEvent& ev : oldestFirst) {
        // Seconds are halved into bits 0–4, with the minute of the day above them: 07:58:10 gives
        // 5 | (478 << 5) = 15301.
        const int time = (ev.second / 2) | ((ev.hour * 60 + ev.minute) << 5);
        // Day goes in bits 0–4, month in 5–8 and the two-digit year from bit 9: day 5, month 6,
        // 2025 gives 5 | 192 | 12800 = 12997.
        const int date = ev.day | (ev.month << 5) | ((ev.year % 100) << 9);
        char* p = log.data() + 2 + SlotSize * slot;
        p[0] = char(ev.code);
        p[1] = char(ev.e);
        p[2] = char(ev.d);
        p[3] = char(time & 0xFF);
        p[4] = char(time >> 8);
        p[5] = char(date & 0xFF);
        p[6] = char(date >> 8);
        slot = (slot + 1) % Slots;
    }
    log[1] = char(slot);
    return log;
}

std::vector<PanelEvent> SimulatedPanel::sampleEvents()
{
    // Codes of the panel's third template list (firmware 2.04 and later).
    auto at = [](std::uint8_t code, std::uint8_t e, std::uint8_t d, int hour, int minute, int second) {
        PanelEvent ev;
        ev.code = code;
        ev.e = e;
        ev.d = d;
        ev.hour = hour;
        ev.minute = minute;
        ev.second = second;
        return ev;
    };
    return {
        at(90, 0, 0, 7, 58, 10),  // PC to Panel Communications Established
        at(42, 1, 12, 8, 0, 4),   // Area A Disarmed by User 12
        at(42, 2, 12, 8, 0, 6),   // Area B Disarmed by User 12
        at(1, 1, 5, 9, 15, 30),   // Zone 5 in Area A Activated
        at(56, 1, 5, 9, 15, 58),  // Zone 5 in Area A Restored
        at(17, 0, 0, 11, 2, 0),   // Mains Power has Failed
        at(85, 0, 0, 11, 40, 20), // Mains Power Restored
        at(3, 2, 17, 17, 29, 44), // Zone 17 in Area B Bypassed
        at(30, 1, 12, 17, 30, 2), // Area A Armed by User 12
        at(30, 2, 12, 17, 30, 4), // Area B Armed by User 12
        at(5, 0, 9, 22, 47, 12),  // Zone 9 Tamper Activated
        at(60, 0, 9, 22, 48, 0),  // Zone 9 Tamper Reset
        at(91, 0, 0, 23, 5, 50),  // PC to Panel Communications Disconnected
    };
}

SimulatedPanel::SimulatedPanel(std::uint8_t dataVersion)
    : dataVersion_(dataVersion), image_(imageSizeFor(dataVersion), 0), eventLog_(EventLogSize, 0),
      misc_(25, 0), inputs_(64, 0), tampers_(64, 0), keyRing_(33, 0), keypad_(42, 0), override_(21, 0)
{
    // A fixed pattern that differs from byte to byte, so reads at different addresses return
    // different data.
    for (int i = 0; i < image_.size(); ++i)
        image_[i] = char((i * 31 + 7) & 0xFF);
    eventLog_ = buildEventLog(sampleEvents());
    setUpLiveState();
    // Thursday 12:34:56 on 05/06/2025, daylight saving last Sunday 3 02h to last Sunday 10 03h.
    clock_ = {5, static_cast<std::uint8_t>((12 * 60 + 34) & 0xFF), static_cast<std::uint8_t>((12 * 60 + 34) >> 8),
              56, 5, 6, 25, 5, 3, 2, 5, 10, 3, 0x81};
    // Comes last because the checksums are taken over the image filled above.
    recomputeChecksums();
}

void SimulatedPanel::setUpLiveState()
{
    // Areas disarmed but C armed, outputs 1 and 3 on, time zones 1 and 2
    // active, 13.50 V on the battery, mains failed on expander 2.
    misc_.fill(0);
    misc_[0] = char(0x05);
    misc_[3] = char(0x20);
    misc_[5] = char(0x03);
    misc_[6] = char(162);
    misc_[20] = char(165);
    misc_[21] = char(150);
    misc_[23] = char(0x01);
    // Zone 3 open, zone 5 in alarm, zone 12 in entry timing; zone 9 tampered,
    // zone 20 with a fault.
    inputs_.fill(0);
    inputs_[2] = char(0x02);
    inputs_[4] = char(0x04);
    inputs_[11] = char(0x08);
    tampers_.fill(0);
    tampers_[8] = char(0x02);
    tampers_[19] = char(0x04);
    keyRing_.fill(0);
    // The ring was just zeroed, so these six presses fill entries 0 to 5 and leave the ring index
    // at 6.
    pressKey(1, 1);
    pressKey(1, 2);
    pressKey(1, 3);
    pressKey(1, 4);
    pressKey(1, 13);
    pressKey(3, 17);
    // Keypad status: alive, buffer "1234", pointer 4.
    keypad_.fill(0);
    keypad_[3] = char(0x01);
    for (int i = 0; i < 4; ++i)
        keypad_[4 + i] = char(1 + i);
    keypad_[20] = char(4);
}

void SimulatedPanel::applyOverride(const QByteArray& block)
{
    // Bytes 0–20 are read below; a shorter block changes nothing.
    if (block.size() < 21)
        return;
    auto bit = [&block](int byte, int b) { return (static_cast<std::uint8_t>(block[byte]) >> b) & 1; };
    // For each area, bytes 0, 1 and 2 each write misc_[1 + a]. When several are set for one area
    // the later byte wins, so byte 2 overrides byte 1, which overrides byte 0.
    for (int a = 0; a < 4; ++a) {
        if (bit(0, a))
            misc_[1 + a] = char(0x00);
        if (bit(1, a))
            misc_[1 + a] = char(0x20);
        if (bit(2, a))
            misc_[1 + a] = char(0x28);
    }
    // Byte 3 sets bits of misc_[0] and byte 4 clears them; clearing comes second, so a bit set in
    // both ends cleared.
    misc_[0] = char((misc_[0] | block[3]) & ~block[4]);
    // Zone z is bit z % 8 of byte z / 8 in each 8-byte field. Zone 10 is bit 2 of block[6] to set,
    // of block[14] to clear, and of misc_[12]. Setting also sets bit 7 of inputs_[z]; clearing
    // runs second and wins.
    for (int z = 0; z < 64; ++z) {
        const int byte = z / 8;
        const char mask = char(1 << (z % 8));
        if (bit(5 + byte, z % 8)) {
            misc_[11 + byte] = char(misc_[11 + byte] | mask);
            inputs_[z] = char(inputs_[z] | 0x80);
        }
        if (bit(13 + byte, z % 8)) {
            misc_[11 + byte] = char(misc_[11 + byte] & ~mask);
            inputs_[z] = char(inputs_[z] & 0x7F);
        }
    }
}

void SimulatedPanel::pressKey(std::uint8_t keypad, std::uint8_t keyCode)
{
    // The ring index names the oldest entry, which the new one replaces.
    const int e = static_cast<std::uint8_t>(keyRing_[0]) % 16;
    keyRing_[1 + e] = char(keyCode);
    keyRing_[17 + e] = char(keypad);
    keyRing_[0] = char((e + 1) % 16);
}

std::vector<std::pair<int, int>> SimulatedPanel::blocks() const
{
    // Blocks are contiguous and end at the image size: 0x1B sums to 681+756+946+384+39 = 2806, and
    // other versions add a sixth 7-byte block to reach 2813.
    if (dataVersion_ == 0x1A)
        return {{0, 508}, {508, 743}, {1251, 946}, {2197, 360}, {2557, 47}};
    std::vector<std::pair<int, int>> b{{0, 681}, {681, 756}, {1437, 946}, {2383, 384}, {2767, 39}};
    if (dataVersion_ != 0x1B)
        b.push_back({2806, 7});
    return b;
}

void SimulatedPanel::recomputeChecksums()
{
    checksums_.clear();
    for (const auto& [offset, size] : blocks())
        checksums_.push_back(blockCheck(reinterpret_cast<const std::uint8_t*>(image_.constData()) + offset, size));
}

// Any letter other than M, Y, X and L maps to the keypad record.
QByteArray& SimulatedPanel::liveRecord(char letter)
{
    switch (letter) {
    case 'M': return misc_;
    case 'Y': return inputs_;
    case 'X': return tampers_;
    case 'L': return keyRing_;
    default: return keypad_;
    }
}

std::vector<char> SimulatedPanel::requestLetters() const
{
    std::vector<char> out;
    for (const auto& r : requests_)
        out.push_back(r.letter);
    return out;
}

void SimulatedPanel::clearRecord()
{
    requests_.clear();
    badFrames_ = 0;
}

void SimulatedPanel::receive(const QByteArray& bytes, Ticks now)
{
    for (const char ch : bytes) {
        const auto b = static_cast<std::uint8_t>(ch);
        // Bytes before a start byte are skipped, which resynchronises after noise.
        if (inbuf_.isEmpty() && b != Start)
            continue;
        inbuf_.append(ch);
        // A wrong direction byte discards the frame; if that byte is itself a start byte, it
        // begins the next frame.
        if (inbuf_.size() == 2 && b != ToPanel) {
            ++badFrames_;
            inbuf_.clear();
            if (b == Start)
                inbuf_.append(ch);
            continue;
        }
        if (inbuf_.size() >= 3) {
            const int l = static_cast<std::uint8_t>(inbuf_[2]);
            // l counts the bytes before the two check bytes, so a frame is l + 2 bytes long and l
            // = 7 is a frame with no data. A length outside 7–78 discards what was gathered.
            if (l < 7 || l > 78) {
                ++badFrames_;
                inbuf_.clear();
                continue;
            }
            if (inbuf_.size() == l + 2) {
                const QByteArray f = inbuf_;
                inbuf_.clear();
                handleFrame(f, now);
            }
        }
    }
}

void SimulatedPanel::handleFrame(const QByteArray& f, Ticks now)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(f.constData());
    const int l = p[2];
    // The check covers the first l bytes and is stored after them, low byte first.
    const std::uint16_t expected = frameCheck(p, l);
    if (p[l] != (expected & 0xFF) || p[l + 1] != (expected >> 8)) {
        ++badFrames_;
        return;
    }
    ReceivedRequest r;
    r.letter = static_cast<char>(p[3]);
    r.address = static_cast<std::uint16_t>(p[4] | (p[5] << 8));
    r.n = p[6];
    r.data = f.mid(7, l - 7);
    r.layoutOk = layoutOk(r.letter, static_cast<std::uint8_t>(l), r.n, r.data);
    // Requests with a bad layout are kept for tests but get no reply.
    requests_.push_back(r);
    if (r.layoutOk)
        answer(r, now);
}

bool SimulatedPanel::readMemory(std::uint16_t address, int count, QByteArray& out) const
{
    if (address >= imageStart_ && address + count <= imageStart_ + image_.size()) {
        out = image_.mid(address - imageStart_, count);
        return true;
    }
    if (address >= eventLogStart_ && address + count <= eventLogStart_ + eventLog_.size()) {
        out = eventLog_.mid(address - eventLogStart_, count);
        return true;
    }
    return false;
}

void SimulatedPanel::answer(const ReceivedRequest& r, Ticks now)
{
    QByteArray data;
    std::uint16_t address = 0;
    std::uint8_t n = 0;
    switch (r.letter) {
    // 28 data bytes: firmware, data version, image start, image size, event memory start, a zero
    // byte, five block checksums and the access code. With six blocks, only the first five are
    // sent.
    case 'V': {
        auto put16 = [&data](int v) { data.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
        put16(firmware_);
        data.append(char(dataVersion_));
        put16(imageStart_);
        put16(image_.size());
        put16(eventLogStart_);
        data.append(char(0));
        for (int k = 0; k < 5; ++k)
            put16(k < int(checksums_.size()) ? checksums_[k] : 0);
        data.append(reinterpret_cast<const char*>(accessCode_.data()), 8);
        n = static_cast<std::uint8_t>(data.size());
        break;
    }
    case 'R':
        data = QByteArray(reinterpret_cast<const char*>(clock_.data()), 14);
        n = 14;
        break;
    case 'r':
        // layoutOk has fixed this data at 14 bytes, the size of clock_.
        std::copy(r.data.begin(), r.data.end(), clock_.begin());
        break;
    case 'E':
    case 'F':
        // The read must lie wholly in the image or wholly in the event memory.
        if (!readMemory(r.address, r.n, data))
            return; // outside its memory the panel says nothing
        address = r.address;
        n = r.n;
        break;
    case 'e': {
        // Only the image is writable, and its checksums are not refreshed here, so a 'V' reply
        // keeps showing the old ones until recomputeChecksums runs.
        if (r.address < imageStart_ || r.address + r.n > imageStart_ + image_.size())
            return;
        std::copy(r.data.begin(), r.data.end(), image_.begin() + (r.address - imageStart_));
        address = r.address;
        n = r.n;
        break;
    }
    case 's':
        std::copy(r.data.begin(), r.data.end(), accessCode_.begin());
        // The reply reflects the image as it is now, including any 'e' writes since the last
        // recompute.
        recomputeChecksums();
        for (int k = 0; k < 5; ++k)
            data.append(char(checksums_[k] & 0xFF)).append(char(checksums_[k] >> 8));
        n = static_cast<std::uint8_t>(data.size());
        break;
    case 'f':
        eventLog_.fill(0);
        break;
    case 'p':
        override_ = r.data;
        applyOverride(r.data);
        break;
    case 'M': case 'Y': case 'X': case 'L': case 'K':
        // data is a copy, so putting the requested keypad into its first byte leaves keypad_
        // unchanged.
        data = liveRecord(r.letter);
        if (r.letter == 'K' && !r.data.isEmpty())
            data[0] = r.data[0]; // the keypad asked for
        n = static_cast<std::uint8_t>(data.size());
        break;
    default: // N, q, C: the letter alone
        break;
    }
    queueReply(r.letter, buildReply(r.letter, address, n, data), now + replyDelay_);
}

void SimulatedPanel::queueReply(char letter, const QByteArray& frame, Ticks due)
{
    if (silent_)
        return;
    // Raw bytes skip the fault list, but silence still stops them.
    if (letter == 0) { // raw bytes go out as they are
        insertOutgoing(due, frame);
        return;
    }
    QByteArray bytes = frame;
    int copies = 1;
    // Faults are tried in the order they were added. The first that still has a count and matches
    // this letter, or any letter, is used, and its count drops by one.
    for (auto& f : faults_) {
        if (f.count <= 0 || (f.letter != 0 && f.letter != letter))
            continue;
        --f.count;
        switch (f.kind) {
        case Fault::Kind::Drop: copies = 0; break;
        case Fault::Kind::Delay: due += f.delay; break;
        case Fault::Kind::Duplicate: copies = 2; break;
        // XORs the middle byte. In a 9-byte reply that is byte 4, the address low byte, so the
        // frame check no longer matches.
        case Fault::Kind::Corrupt: bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x5A); break;
        case Fault::Kind::Noise: bytes.prepend(QByteArray("\x00\x42\xA6\x6A\xFF", 5)); break;
        }
        break; // one fault per reply
    }
    // A fault added with a count of 0 or less is removed here without ever applying.
    faults_.erase(std::remove_if(faults_.begin(), faults_.end(), [](const Fault& f) { return f.count <= 0; }),
                  faults_.end());
    for (int i = 0; i < copies; ++i)
        insertOutgoing(due, bytes);
}

void SimulatedPanel::insertOutgoing(Ticks due, const QByteArray& bytes)
{
    // upper_bound places a reply after every one with the same due tick, so equal-due replies
    // leave in the order queued.
    auto at = std::upper_bound(outbox_.begin(), outbox_.end(), due,
                               [](Ticks t, const Outgoing& x) { return t < x.due; });
    outbox_.insert(at, Outgoing{due, bytes});
}

void SimulatedPanel::sendUnsolicited(char letter, std::uint16_t address, std::uint8_t n, const QByteArray& data,
                                     Ticks now)
{
    // Unsolicited frames go through queueReply too, so faults and silence apply to them, but no
    // reply delay is added.
    queueReply(letter, buildReply(letter, address, n, data), now);
}

void SimulatedPanel::sendRaw(const QByteArray& bytes, Ticks now)
{
    queueReply(0, bytes, now);
}

QByteArray SimulatedPanel::takeDue(Ticks now)
{
    QByteArray out;
    // outbox_ is sorted by due tick, so the first entry not yet due ends the scan.
    while (!outbox_.empty() && outbox_.front().due <= now) {
        out.append(outbox_.front().bytes);
        outbox_.pop_front();
    }
    return out;
}

} // namespace panelsim
