/*
 * Checks that platform::rawDeflate output inflates back to its input exactly. rawInflate fails
 * outright when the output would pass its cap, while rawInflatePrefix returns the bytes that fit
 * and sets overLimit. A kept RawDeflater must give the same bytes as one-shot calls. Cut or
 * garbled streams give nothing from rawInflate but their readable start from rawInflatePrefix, and
 * bytes after a stream's end are ignored.
 */
#include "platform/RawDeflate.h"

#include <gtest/gtest.h>

namespace {

// Builds 5000 numbers below 1000, each followed by a space, so the text compresses well; for
// example i = 1 gives "919 " and i = 2 gives "838 ".
QByteArray sample()
{
    QByteArray text;
    for (int i = 0; i < 5000; ++i)
        text += QByteArray::number(i * 7919 % 1000) + ' ';
    return text;
}

TEST(RawDeflate, RoundTripsAndHonoursTheOutputCapExactly)
{
    const QByteArray plain = sample();
    const QByteArray packed = platform::rawDeflate(plain);
    ASSERT_FALSE(packed.isEmpty());
    EXPECT_EQ(platform::rawInflate(packed, plain.size()), plain) << "a stream that fills the cap exactly";
    // A cap one byte below the plain size is too small, so the whole inflate fails rather than
    // handing back a shortened result.
    EXPECT_FALSE(platform::rawInflate(packed, plain.size() - 1));

    const platform::RawInflated capped = platform::rawInflatePrefix(packed, plain.size() - 1);
    EXPECT_TRUE(capped.overLimit);
    EXPECT_FALSE(capped.complete);
    EXPECT_EQ(capped.data, plain.left(plain.size() - 1));

    EXPECT_FALSE(platform::rawDeflate(QByteArray()).isEmpty()) << "an empty input still makes a stream";
    EXPECT_EQ(platform::rawInflate(platform::rawDeflate(QByteArray()), 0), QByteArray());
}

// A kept deflater starts every stream afresh: nothing of the one before
// (its window, its dictionary, its end) leaks into the next.
TEST(RawDeflate, AKeptDeflaterMakesEachStreamAsAFreshOneWould)
{
    platform::RawDeflater kept(platform::FastestDeflateLevel);
    // The sizes vary, including an empty input and a long run of 'x' before the sample, so any
    // state carried over from an earlier stream would show up as a byte difference.
    const QByteArray inputs[] = {sample(), QByteArray(), sample().left(700), QByteArray(70000, 'x') + sample()};
    for (const QByteArray& plain : inputs) {
        const QByteArray packed = kept.deflate(plain);
        EXPECT_EQ(packed, platform::rawDeflate(plain, platform::FastestDeflateLevel)) << plain.size();
        EXPECT_EQ(platform::rawInflate(packed, plain.size()), plain) << plain.size();
    }
}

TEST(RawDeflate, DamagedOrShortStreamsGiveNothingButTheirReadableStart)
{
    const QByteArray plain = sample();
    const QByteArray packed = platform::rawDeflate(plain);
    const QByteArray cut = packed.left(packed.size() / 2);
    EXPECT_FALSE(platform::rawInflate(cut, plain.size()));
    const platform::RawInflated start = platform::rawInflatePrefix(cut, plain.size());
    EXPECT_FALSE(start.complete);
    EXPECT_FALSE(start.overLimit);
    EXPECT_TRUE(plain.startsWith(start.data));
    EXPECT_FALSE(platform::rawInflate(QByteArray("\xff\xff\xff\xff", 4), 1000));
    EXPECT_FALSE(platform::rawInflate(QByteArray(), 1000));
    EXPECT_EQ(platform::rawInflate(packed + "trailing", plain.size()), plain) << "bytes after the end marker are ignored";
}

} // namespace
