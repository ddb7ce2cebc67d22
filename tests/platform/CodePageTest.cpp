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
