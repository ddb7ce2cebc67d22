#include "platform/CodePage.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(CodePage, ConvertsByCodePageAndNeverFails)
{
    EXPECT_EQ(bytesToText("\x80\xE9", 1252), QString::fromUtf8("€é"));
    EXPECT_EQ(textToBytes(QString::fromUtf8("€é"), 1252), QByteArray("\x80\xE9"));
    EXPECT_EQ(bytesToText("\xC0", 1251), QString::fromUtf8("А")); // Cyrillic A
    EXPECT_EQ(textToBytes(QString::fromUtf8("ж"), 1252), QByteArray("?"));
    EXPECT_EQ(bytesToText("\x81", 1252).size(), 1); // undefined in 1252: one substitute
    // A code page the system does not know falls back to 1252.
    setCurrentCodePage(99999);
    EXPECT_EQ(currentCodePage(), 1252);
    setCurrentCodePage(1250);
    EXPECT_EQ(textToBytes(QString::fromUtf8("ł")), QByteArray("\xB3"));
    setCurrentCodePage(DefaultCodePage);
}

// Every code page a language can choose gives back every byte it maps, the
// last one included: Hebrew and Vietnamese hold a letter back to see whether
// a combining mark follows, and the end of the text must release it. A
// letter and a mark after it come back as they were, not joined into a
// letter of their own (Vietnamese "A" and acute is not byte 0xC1).
TEST(CodePage, EveryMappedByteRoundTripsToTheLastOne)
{
    const QChar substitute(0xFFFD);
    for (int codePage : {874, 936, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
        SCOPED_TRACE(codePage);
        QByteArray mapped;
        for (int b = 0; b < 256; ++b) {
            const QString one = bytesToText(QByteArray(1, char(b)), codePage);
            if (one.size() == 1 && one[0] != substitute)
                mapped += char(b);
        }
        EXPECT_GE(mapped.size(), 128); // at least the ASCII half
        for (qsizetype n = 1; n <= mapped.size(); ++n) {
            const QByteArray text = mapped.left(n);
            ASSERT_EQ(textToBytes(bytesToText(text, codePage), codePage), text) << "prefix of " << n << " bytes";
        }
        // Every mapped byte before and after every other.
        for (char first : mapped) {
            QByteArray pairs;
            for (char next : mapped)
                pairs += QByteArray(1, first) + next;
            ASSERT_EQ(textToBytes(bytesToText(pairs, codePage), codePage), pairs) << "pairs with " << int(uchar(first));
        }
    }
    EXPECT_EQ(bytesToText("\xF9\xEC\xE5\xED", 1255).size(), 4); // four Hebrew letters, the final mem too
}
