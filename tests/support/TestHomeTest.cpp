// A test process and what it starts run in a home of their own, never in
// the user's; built once with each test main.
#include "platform/Paths.h"
#include "platform/UserRegistry.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(TestHome, SettingsAndFoldersAreTheTestsOwnAndAStartedProcessHasThemToo)
{
    const QString home = TestHome::path();
    ASSERT_FALSE(home.isEmpty());
    EXPECT_EQ(QDir::homePath(), home);
    // getpwuid gives the account's home without reading HOME, so this holds even if the process
    // started with HOME already changed.
    EXPECT_NE(home, TestHome::userHome());
    if (const passwd* user = getpwuid(getuid())) {
        EXPECT_NE(home, QFile::decodeName(user->pw_dir));
    }

    const QString settings = platform::UserRegistry::defaultFileName();
    EXPECT_TRUE(settings.startsWith(home + '/')) << settings.toStdString();
    // Settings live under the fresh home, so nothing a test wrote earlier, and nothing of the
    // user's, is there.
    EXPECT_FALSE(QFileInfo::exists(settings)) << "a fresh home holds no settings";
    for (const QString& folder : {QDir::tempPath(), QDir::currentPath(), platform::paths().programDir()})
        EXPECT_TRUE(folder.startsWith(home + '/')) << folder.toStdString();
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat st{};
    ASSERT_EQ(::stat(runtime.constData(), &st), 0) << runtime.constData();
    EXPECT_TRUE(QFile::decodeName(runtime).startsWith(home + '/'));
    // Only the owner may use the runtime folder, which matches the 0700 that TestHome gives it.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, getuid());

    QProcess child;
    // The shell prints the four variables it inherited, separated by spaces, and the expected
    // string joins the same values in the same order.
    child.start("/bin/sh", {"-c", "printf %s \"$HOME $XDG_CONFIG_HOME $XDG_RUNTIME_DIR $TMPDIR\""});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(QString::fromLocal8Bit(child.readAllStandardOutput()),
              QStringList({home, qEnvironmentVariable("XDG_CONFIG_HOME"), QFile::decodeName(runtime),
                           qEnvironmentVariable("TMPDIR")})
                  .join(' '));
}
