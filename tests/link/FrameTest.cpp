/*
 * Tests the 16-bit frame check, how request frames are built, and how replies are put together one
 * byte at a time. A frame is a start byte, a direction byte, a length that counts every byte
 * except the two check bytes, the command letter, a little-endian address and a count, then data
 * and the complemented check, low byte first. Run over a whole correct frame, the check gives
 * FrameCrcGoodResidue. The receiver is fed single bytes together with the carrier state; each step
 * says whether a frame completed and whether the byte belonged to a frame, and the receiver can
 * say how many bytes are still to come.
 */
#include "link/Frame.h"
#include "link/FrameCrc.h"
#include "link/FrameReceiver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace panellink;
using Bytes = std::vector<std::uint8_t>;

namespace {

// set() fills the fields and finish() writes the header and check and returns the frame length.
Bytes request(char command, std::uint16_t address, std::uint8_t n, const Bytes& data = {})
{
    TransmitFrame f;
    f.set(command, address, n, data.data(), data.size());
    const std::size_t len = f.finish();
    return Bytes(f.bytes(), f.bytes() + len);
}

// A reply frame with a correct check, built independently of TransmitFrame.
Bytes reply(char command, const Bytes& data = {}, std::uint16_t address = 0, int n = -1)
{
    // Reply header: length 7 + data count (the two check bytes are not counted), address low byte
    // first, and n defaulting to the data count.
    Bytes b{0x1B, 0xA6, static_cast<std::uint8_t>(7 + data.size()), static_cast<std::uint8_t>(command),
            static_cast<std::uint8_t>(address & 0xFF), static_cast<std::uint8_t>(address >> 8),
            static_cast<std::uint8_t>(n < 0 ? data.size() : n)};
    b.insert(b.end(), data.begin(), data.end());
    // The check is the complemented register, appended low byte first.
    const std::uint16_t c = static_cast<std::uint16_t>(~FrameCrc(b.data(), static_cast<std::uint16_t>(b.size())));
    b.push_back(c & 0xFF);
    b.push_back(c >> 8);
    return b;
}

// Joins byte runs, to build reads that hold noise and several frames.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(FrameCrc, CheckValuesOfTheRegister)
{
    const std::string digits = "123456789";
    const auto* p = reinterpret_cast<const std::uint8_t*>(digits.data());
    // "123456789" leaves the register at 0x6F91, which complemented is 0x906E; with no bytes it
    // keeps its starting value 0xFFFF.
    EXPECT_EQ(FrameCrc(p, 9), 0x6F91);
    EXPECT_EQ(static_cast<std::uint16_t>(~FrameCrc(p, 9)), 0x906E);
    EXPECT_EQ(FrameCrc(p, 0), 0xFFFF);
}

TEST(TransmitFrame, BuildsTheDocumentedRequestsByteForByte)
{
    struct Case { const char* name; Bytes built; Bytes expected; };
    const Case cases[] = {
        {"V", request('V', 0, 0), {0x1B, 0x6A, 0x07, 0x56, 0x00, 0x00, 0x00, 0xD4, 0x4F}},
        {"N", request('N', 0, 0), {0x1B, 0x6A, 0x07, 0x4E, 0x00, 0x00, 0x00, 0xAD, 0x69}},
        {"R", request('R', 0, 0), {0x1B, 0x6A, 0x07, 0x52, 0x00, 0x00, 0x00, 0x38, 0x3D}},
        {"q", request('q', 0, 0), {0x1B, 0x6A, 0x07, 0x71, 0x00, 0x00, 0x00, 0xA6, 0x97}},
        {"E", request('E', 0x1234, 64), {0x1B, 0x6A, 0x07, 0x45, 0x34, 0x12, 0x40, 0x52, 0xA8}},
        {"C", request('C', 0, 0, {'T'}), {0x1B, 0x6A, 0x08, 0x43, 0x00, 0x00, 0x00, 0x54, 0xA2, 0xDB}},
        {"K", request('K', 0, 1, {3}), {0x1B, 0x6A, 0x08, 0x4B, 0x00, 0x00, 0x01, 0x03, 0x60, 0xBE}},
        {"q reply", reply('q'), {0x1B, 0xA6, 0x07, 0x71, 0x00, 0x00, 0x00, 0x21, 0xA1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.built, c.expected) << c.name;
        // For every correct frame, a check run over all bytes, the check bytes included, must give
        // the good residue.
        EXPECT_EQ(FrameCrc(c.expected.data(), static_cast<std::uint16_t>(c.expected.size())), FrameCrcGoodResidue) << c.name;
    }
}

TEST(TransmitFrame, RewritesHeaderAndKeepsFieldsOfTheLastRequest)
{
    TransmitFrame f;
    const std::uint8_t code[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    f.set('s', 0, 8, code, 8);
    const Bytes first(f.bytes(), f.bytes() + f.finish());
    // 8 data bytes give 9 + 8 = 17 bytes, and the length byte holds 17 - 2 = 15.
    ASSERT_EQ(first.size(), 17u);
    EXPECT_EQ(first[2], 15);
    // Finishing again without a new set() sends the same request.
    const Bytes again(f.bytes(), f.bytes() + f.finish());
    EXPECT_EQ(first, again);
}

namespace {

struct Outcome {
    std::vector<char> letters; // letters of frames that completed with a good check
    int frameBytes = 0;        // bytes that would re-arm the timers
    std::size_t endPosition = 0;
};

// Feeds every byte of every read in turn, counts the bytes marked as frame bytes, and records the
// letter each time a frame completes.
Outcome run(const std::vector<Bytes>& reads, bool carrier = true)
{
    FrameReceiver r;
    Outcome o;
    for (const auto& read : reads)
        for (auto b : read) {
            const auto step = r.feed(b, carrier);
            o.frameBytes += step.frameByte ? 1 : 0;
            if (step.complete)
                o.letters.push_back(r.frame().letter);
        }
    o.endPosition = r.position();
    return o;
}

Bytes corrupted(Bytes b, std::size_t at)
{
    // Flipping the lowest bit is enough to break the check.
    b[at] ^= 0x01;
    return b;
}

} // namespace

TEST(FrameReceiver, AssemblyRules)
{
    const Bytes q = reply('q');
    const Bytes clock = reply('R', Bytes(14, 0x11));
    // 71 data bytes give 9 + 71 = 80 bytes with length 78, the longest frame that fits; 72 give
    // 81.
    const Bytes longest = reply('M', Bytes(71, 0x22));  // 80 bytes, L = 78
    const Bytes tooLong = reply('M', Bytes(72, 0x22));  // 81 bytes
    struct Case {
        const char* name;
        std::vector<Bytes> reads;
        bool carrier;
        std::vector<char> expected;
    };
    const Case cases[] = {
        {"plain reply", {q}, true, {'q'}},
        {"noise before a reply", {Bytes{0x00, 0xFF, 0x42, 0xA6} + q}, true, {'q'}},
        {"stray start byte costs the frame, next one is received", {Bytes{0x1B} + q + clock}, true, {'R'}},
        {"bad check is dropped", {corrupted(q, 4), clock}, true, {'R'}},
        {"reply split over several reads", {Bytes(clock.begin(), clock.begin() + 3),
                                            Bytes(clock.begin() + 3, clock.begin() + 10),
                                            Bytes(clock.begin() + 10, clock.end())}, true, {'R'}},
        {"longest frame completes", {longest}, true, {'M'}},
        {"a frame one byte longer is lost", {tooLong, q}, true, {'q'}},
        {"echoed request is not a reply", {request('V', 0, 0), q}, true, {'q'}},
        {"length above the buffer resets", {Bytes{0x1B, 0xA6, 0xFF, 'M', 0, 0, 0, 0, 0, 0}, q}, true, {'q'}},
        {"carrier absent ignores everything", {q, clock}, false, {}},
    };
    for (const auto& c : cases) {
        const Outcome o = run(c.reads, c.carrier);
        EXPECT_EQ(o.letters, c.expected) << c.name;
        // Every case must leave the receiver back at position 0, ready for the next frame.
        EXPECT_EQ(o.endPosition, 0u) << c.name;
    }
    EXPECT_EQ(longest.size(), 80u);
    EXPECT_EQ(tooLong.size(), 81u);
}

TEST(FrameReceiver, FrameBytesFromTheNinthOnAndNoneWithoutCarrier)
{
    // Only bytes from the ninth on count: a 9-byte reply gives 1, and a 23-byte one gives 15.
    EXPECT_EQ(run({reply('q')}).frameBytes, 1);
    EXPECT_EQ(run({reply('R', Bytes(14, 0))}).frameBytes, 15);
    EXPECT_EQ(run({reply('q')}, false).frameBytes, 0);
}

TEST(FrameReceiver, ExposesFieldsAndWhatTheFrameCarries)
{
    FrameReceiver r;
    // n is set to 64 while only 3 data bytes are carried, so the two fields can be told apart.
    const Bytes f = reply('F', Bytes{9, 8, 7}, 0x0102, 64);
    ReceiveStep step;
    for (auto b : f)
        step = r.feed(b);
    ASSERT_TRUE(step.complete);
    const ReplyFrame rf = r.frame();
    EXPECT_EQ(rf.letter, 'F');
    EXPECT_EQ(rf.address, 0x0102);
    EXPECT_EQ(rf.n, 64);
    EXPECT_EQ(rf.carried, 3u);
    EXPECT_EQ(rf.data[0], 9);
    // Terminating far beyond the data stays inside the buffer.
    r.terminateData(255);
    r.terminateData(3);
    EXPECT_EQ(rf.data[3], 0);
}

// What the receiver tells the port of the frame under way.
TEST(FrameReceiver, BytesToComeFollowTheLengthByteOnceItCame)
{
    const Bytes clock = reply('R', Bytes(14, 0x11)); // 23 bytes
    struct Case {
        const char* name;
        Bytes fed;
        std::size_t toCome;
    };
    // Before the length byte, the shortest frame of 9 bytes counts: 9 - 1 = 8, then 7; the clock
    // reply's length 21 plus two check bytes makes 23, so 20 remain after 3 bytes; a length of
    // 0xFF counts to the 80-byte buffer end, 80 - 4 = 76; a length of 2 counts as 9 - 4 = 5.
    const Case cases[] = {
        {"between frames", {}, 0},
        {"after noise", {0x00, 0x42}, 0},
        {"the start byte: at least the shortest frame", {0x1B}, 8},
        {"start and direction", {0x1B, 0xA6}, 7},
        {"the length byte names the rest", Bytes(clock.begin(), clock.begin() + 3), 20},
        {"all but the last", Bytes(clock.begin(), clock.end() - 1), 1},
        {"a whole frame", clock, 0},
        {"a length past the buffer counts to its end", {0x1B, 0xA6, 0xFF, 'M'}, 76},
        {"a length under the shortest frame", {0x1B, 0xA6, 0x02, 'M'}, 5},
    };
    for (const auto& c : cases) {
        FrameReceiver r;
        for (auto b : c.fed)
            r.feed(b);
        EXPECT_EQ(r.bytesToCome(), c.toCome) << c.name;
    }
}
