#include "platform/SafeFile.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(SafeFile, ReplacesWholeFileAndKeepsOldOnFailure)
{
    TempDir dir;
    const QString path = dir.file("a.bin");
    ASSERT_TRUE(platform::writeFileAtomically(path, "first"));
    ASSERT_TRUE(platform::writeFileAtomically(path, "second"));
    EXPECT_EQ(dir.read("a.bin"), QByteArray("second"));

    // A target in a folder that does not exist cannot be written: reported, nothing created.
    QString err;
    EXPECT_FALSE(platform::writeFileAtomically(dir.file("missing/b.bin"), "x", &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_EQ(dir.read("a.bin"), QByteArray("second"));
}
