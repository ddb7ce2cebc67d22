/*
 * Tests the simulated panel by building request frames the way a caller would, handing them in at
 * tick 0 and collecting what is due by tick 1000. The checks cover the check routines against
 * fixed values, how the image splits into blocks for each data version, the identify reply's
 * layout, which frames are ignored, and a write followed by a checksum request.
 */
#include "panel-sim/SimulatedPanel.h"

#include <gtest/gtest.h>

using panelsim::SimulatedPanel;

namespace {

// Layout: two fixed lead bytes, a count of 7 plus the data length (every byte before the check),
// the letter, the address low byte first, n, the data, then frameCheck over all of these, low byte
// first. request('q', 0, 0) is 9 bytes with a count of 7.
QByteArray request(char letter, std::uint16_t address, std::uint8_t n, const QByteArray& data = {})
{
    QByteArray f;
    f.append(char(0x1B)).append(char(0x6A)).append(char(7 + data.size())).append(letter);
    f.append(char(address & 0xFF)).append(char(address >> 8)).append(char(n)).append(data);
    const auto c = SimulatedPanel::frameCheck(reinterpret_cast<const std::uint8_t*>(f.constData()), f.size());
    return f.append(char(c & 0xFF)).append(char(c >> 8));
}

// 1000 ticks after the request is taken as late enough for any reply to be due.
QByteArray ask(SimulatedPanel& p, const QByteArray& frame)
{
    p.receive(frame, 0);
    return p.takeDue(1000);
}

} // namespace

TEST(SimulatedPanel, CheckRoutinesMatchTheDocumentedValues)
{
    const QByteArray v = QByteArray::fromHex("1b6a0756000000");
    EXPECT_EQ(SimulatedPanel::frameCheck(reinterpret_cast<const std::uint8_t*>(v.constData()), v.size()), 0x4FD4);
    EXPECT_EQ(SimulatedPanel::blockCheck(reinterpret_cast<const std::uint8_t*>("123456789"), 9), 0x6F91);
    EXPECT_EQ(request('q', 0, 0), QByteArray::fromHex("1b6a0771000000a697"));
    EXPECT_EQ(SimulatedPanel::buildReply('q', 0, 0, {}), QByteArray::fromHex("1ba6077100000021a1"));
}

TEST(SimulatedPanel, BlocksCoverTheImageForEveryVersion)
{
    for (const auto& [dv, size, count] : {std::tuple{0x1A, 2604, 5}, {0x1B, 2806, 5}, {0x1C, 2813, 6}}) {
        SimulatedPanel p(static_cast<std::uint8_t>(dv));
        EXPECT_EQ(p.image().size(), size);
        const auto b = p.blocks();
        ASSERT_EQ(int(b.size()), count);
        int next = 0;
        // Each block must start where the previous one ended, and the last must end at the image
        // size, so blocks leave no gap and do not overlap.
        for (const auto& [offset, len] : b) {
            EXPECT_EQ(offset, next);
            next += len;
        }
        EXPECT_EQ(next, size);
    }
}

TEST(SimulatedPanel, IdentifyReplyLayout)
{
    SimulatedPanel p(0x1C);
    p.setFirmwareVersion(211);
    p.setAccessCode({1, 2, 3, 4, 5, 6, 7, 8});
    const QByteArray r = ask(p, request('V', 0, 0));
    // 9 bytes of framing around 28 data bytes, with the data starting at offset 7.
    ASSERT_EQ(r.size(), 9 + 28);
    const auto* d = reinterpret_cast<const std::uint8_t*>(r.constData()) + 7;
    // Multi-byte fields are little-endian.
    EXPECT_EQ(d[0] | (d[1] << 8), 211);
    EXPECT_EQ(d[2], 0x1C);
    EXPECT_EQ(d[5] | (d[6] << 8), 2813);
    EXPECT_EQ(d[10] | (d[11] << 8), p.blockChecksums()[0]);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(d + 20), 8), QByteArray::fromHex("0102030405060708"));
}

TEST(SimulatedPanel, ChecksRequestsAndAnswersOnlyGoodOnes)
{
    SimulatedPanel p;
    QByteArray bad = request('N', 0, 0);
    // An address byte is changed after the check was computed, so the check no longer matches.
    bad[4] = 1;
    EXPECT_TRUE(ask(p, bad).isEmpty());
    EXPECT_EQ(p.badFrames(), 1);
    EXPECT_TRUE(ask(p, request('E', p.imageStart(), 65)).isEmpty()); // more than a read may ask
    // The oversized read is still recorded, only flagged as badly laid out.
    EXPECT_FALSE(p.requests().back().layoutOk);
    EXPECT_TRUE(ask(p, request('E', 0xF000, 16)).isEmpty()); // outside its memory
    // Noise and an echoed reply before a request do not hide it.
    EXPECT_EQ(ask(p, QByteArray("\x00\x1b\xa6", 3) + request('N', 0, 0)).size(), 9);
}

TEST(SimulatedPanel, WriteThenForceChecksumsGivesNewChecksums)
{
    SimulatedPanel p;
    const auto before = p.blockChecksums();
    // The address is imageStart plus 700, so the write lands at offset 700 of the image.
    EXPECT_EQ(ask(p, request('e', p.imageStart() + 700, 4, "abcd")).size(), 9);
    EXPECT_EQ(p.image().mid(700, 4), QByteArray("abcd"));
    EXPECT_EQ(p.blockChecksums(), before); // not until asked
    const QByteArray r = ask(p, request('s', 0, 8, QByteArray::fromHex("0909090909090909")));
    ASSERT_EQ(r.size(), 9 + 10);
    EXPECT_NE(p.blockChecksums()[1], before[1]);
    // The reply carries the second block's new checksum in data bytes 2 and 3, low byte first.
    EXPECT_EQ(std::uint8_t(r[7 + 2]) | (std::uint8_t(r[7 + 3]) << 8), p.blockChecksums()[1]);
    // The 8 data bytes of the 's' request become the new access code.
    EXPECT_EQ(p.accessCode()[0], 9);
}
