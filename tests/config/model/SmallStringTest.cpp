#include "config/model/SmallString.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(SmallString, AssignWritesLengthAndCharactersOnlyAndTruncates)
{
    SmallString<6> s;
    std::memset(&s, 0xEE, sizeof s);

    s = "12";
    EXPECT_EQ(s.length, 2);
    EXPECT_EQ(s.view(), "12");
    // The bytes after the text keep what they held.
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(static_cast<unsigned char>(s.chars[i]), 0xEE) << i;

    s = "123456789";
    EXPECT_EQ(s.length, 6);
    EXPECT_EQ(s.str(), "123456");

    s = "";
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.chars[0], '1'); // still there, just not part of the text
}

TEST(SmallString, DamagedLengthNeverReadsPastTheField)
{
    SmallString<16> s{};
    s.length = 200;
    EXPECT_EQ(s.size(), 16u);
    EXPECT_EQ(s.view().size(), 16u);
    s.clampLength();
    EXPECT_EQ(s.length, 16);
}
