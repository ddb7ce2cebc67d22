/*
 * Checks the little-endian StreamWriter and StreamReader. A read that would run past the end
 * copies nothing, does not advance, and leaves the reader failed, so later reads also fail. Values
 * written are read back in the same order, and stepBack moves the position back within what has
 * already been read.
 */
#include "config/model/StreamIo.h"

#include <gtest/gtest.h>

using config::StreamReader;
using config::StreamWriter;

TEST(StreamIo, ReadPastTheEndTakesNothingAndIsReported)
{
    const std::vector<std::uint8_t> data = {1, 2, 3};
    StreamReader in(data);
    std::uint8_t buf[4] = {9, 9, 9, 9};

    EXPECT_FALSE(in.read(buf, 4));
    EXPECT_TRUE(in.failed());
    EXPECT_EQ(in.position(), 0u);
    // The buffer keeps its 9s because a short read copies nothing.
    EXPECT_EQ(buf[0], 9); // nothing copied

    // Once failed, the reader stays failed: a chunk is checked once at its end.
    EXPECT_FALSE(in.read(buf, 1));
    EXPECT_TRUE(in.take(1).empty());
}

TEST(StreamIo, LittleEndianFieldsRoundTripAndStepBack)
{
    StreamWriter out;
    out.writeU16(0x1C01);
    out.writeI32(-2);
    out.writeU8(7);
    // The sizes add up as 2 + 4 + 1 = 7 bytes.
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out.bytes()[0], 0x01);
    EXPECT_EQ(out.bytes()[1], 0x1C);

    const QByteArray bytes = out.toByteArray();
    StreamReader in(bytes);
    std::uint16_t v = 0;
    std::int32_t i = 0;
    ASSERT_TRUE(in.readU16(v));
    ASSERT_TRUE(in.readI32(i));
    EXPECT_EQ(v, 0x1C01);
    EXPECT_EQ(i, -2);
    // After 6 bytes have been read, stepping back 4 leaves position 2.
    ASSERT_TRUE(in.stepBack(4));
    EXPECT_EQ(in.position(), 2u);
    EXPECT_FALSE(StreamReader(bytes).stepBack(1));
    // After stepping back to position 2, 7 - 2 = 5 bytes remain.
    EXPECT_EQ(in.takeRest().size(), 5u);
    EXPECT_TRUE(in.atEnd());
    EXPECT_TRUE(in.ok());
}
