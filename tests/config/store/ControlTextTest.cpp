/*
 * Checks that control texts are stored one after another, each ending at a NUL. A read returns the
 * text and whether a NUL ended it, and it stops at the end of the buffer or after 65535 bytes
 * without a NUL. A write refuses any text that a read could not give back unchanged, and writes
 * nothing in that case.
 */
#include "config/store/ControlText.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <memory>

using store::readControlText;
using store::writeControlText;

namespace {
// Opens the buffer read-write with its data already in place, so a read starts at position 0.
std::unique_ptr<QBuffer> bufferOf(const QByteArray& bytes)
{
    auto b = std::make_unique<QBuffer>();
    b->setData(bytes);
    b->open(QIODevice::ReadWrite);
    return b;
}
} // namespace

TEST(ControlText, TextsFollowEachOtherEachEndingAtItsNul)
{
    QBuffer b;
    b.open(QIODevice::ReadWrite);
    ASSERT_TRUE(writeControlText("", b));
    ASSERT_TRUE(writeControlText("Site \xE9", b));
    ASSERT_TRUE(writeControlText("next", b));
    // The texts take 1, 7 and 5 bytes, for 13 in all, so the second text starts at position 1 and
    // the third at position 8.
    EXPECT_EQ(b.data(), QByteArray("\0Site \xE9\0next\0", 13));
    b.seek(0);
    auto first = readControlText(b);
    EXPECT_TRUE(first.complete);
    EXPECT_EQ(first.text, "");
    EXPECT_EQ(b.pos(), 1);
    EXPECT_EQ(readControlText(b).text, "Site \xE9");
    EXPECT_EQ(b.pos(), 8);
    EXPECT_EQ(readControlText(b).text, "next");
    EXPECT_TRUE(b.atEnd());
}

TEST(ControlText, ReadsStopAtTheBufferAndTheStreamEnd)
{
    auto unterminated = bufferOf("abc");
    auto r = readControlText(*unterminated);
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.text, "abc");

    auto endless = bufferOf(QByteArray(70000, 'x'));
    r = readControlText(*endless);
    EXPECT_FALSE(r.complete);
    // With no NUL, the read stops at 65535 bytes and leaves the position there.
    EXPECT_EQ(r.text.size(), 65535);
    EXPECT_EQ(endless->pos(), 65535);

    auto longest = bufferOf(QByteArray(65534, 'y') + '\0');
    r = readControlText(*longest);
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.text.size(), 65534);
}

TEST(ControlText, WritesOnlyWhatCanBeReadBack)
{
    QBuffer b;
    b.open(QIODevice::ReadWrite);
    // A 65535-byte text, or one holding a NUL, could not be read back whole, so both are refused
    // and nothing is written.
    EXPECT_FALSE(writeControlText(QByteArray(65535, 'z'), b));
    EXPECT_FALSE(writeControlText(QByteArray("a\0b", 3), b));
    EXPECT_EQ(b.size(), 0);
    EXPECT_TRUE(writeControlText(QByteArray(65534, 'z'), b));
}
