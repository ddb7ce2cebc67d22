#include "app/SystemLog.h"
#include "app/TfrmLog.h"
#include "config/store/CompoundStore.h"
#include "operators/OperatorSetup.h"
#include "operators/OperatorState.h"
#include "operators/OperatorStore.h"
#include "operators/PasswordHash.h"
#include "support/TempDir.h"
#include <gtest/gtest.h>

using namespace operators;

TEST(OperatorSetup, FirstRunTakesServicePasswordFromSettingsAndLogsTheRebuild)
{
    TempDir dir;
    Operators() = OperatorState{};
    TfrmLog::SetLogFileName(dir.file("QMXSYSTEM.LOG"));
    dir.write("QMX64.XXX", "[Operators]\r\nServiceLoginPassword = marge \r\n");
    ASSERT_TRUE(store::openCompoundStore(dir.path()).isDone());

    LoadUserListFromStore("QMX64", dir.file("QMX64.XXX"));
    ASSERT_EQ(Operators().loginList.size(), 2u);
    EXPECT_EQ(Operators().loginList.back().hash, PasswordHash("marge"));
    QStringList lines = app::SystemLog(dir.file("QMXSYSTEM.LOG")).load();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(BuiltInLoginsRecreatedText()));
    // The headings of the main window come from the program's version information.
    EXPECT_EQ(CompanyHeading(), "Corvane");
    EXPECT_EQ(ProductHeading(), "64 Zone Corvane");

    // The next run finds the list and rebuilds nothing.
    Operators() = OperatorState{};
    ASSERT_TRUE(store::openCompoundStore(dir.path()).isDone());
    LoadUserListFromStore("QMX64", dir.file("QMX64.XXX"));
    EXPECT_EQ(Operators().loginList.size(), 2u);
    EXPECT_EQ(app::SystemLog(dir.file("QMXSYSTEM.LOG")).load().size(), 1);
    EXPECT_EQ(CompanyHeading(), "Corvane") << "kept in the stored preferences";
    Operators() = OperatorState{};
}
