#include "app/SaveFailures.h"
#include "app/SystemLog.h"
#include "app/TfrmLog.h"
#include "app/TfrmMessageBox.h"
#include "app/Utility.h"
#include "config/store/CompoundStore.h"
#include "operators/OperatorSetup.h"
#include "operators/OperatorState.h"
#include "operators/OperatorStore.h"
#include "operators/PasswordHash.h"
#include "support/FileFaults.h"
#include "support/TempDir.h"
#include <QCoreApplication>
#include <QFileInfo>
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

// A store that cannot take the built-in logins at the start (a full disk):
// they stand in for the run, the start-up's box says they were not written,
// and the log does not call them recreated.
TEST(OperatorSetup, BuiltInLoginsTheStoreCannotTakeAreToldAndNotLoggedAsRecreated)
{
    TempDir dir;
    Operators() = OperatorState{};
    TfrmLog::SetLogFileName(dir.file("QMXSYSTEM.LOG"));
    ASSERT_TRUE(store::openCompoundStore(dir.path()).isDone());
    QStringList boxes;
    TUtility::setMessageBoxAnswerer([&boxes](TfrmMessageBox& box) {
        boxes << box.Lines().join('\n');
        return QStringLiteral("btnOK");
    });
    {
        // The store as it stands fits, a store that holds more does not; a log line does.
        FileSizeLimit limit(std::max<qint64>(QFileInfo(dir.file("QMX64.CF")).size(), 512));
        app::SaveOperation startUp;
        LoadUserListFromStore("QMX64", dir.file("QMX64.XXX"));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(Operators().loginList.size(), 2u);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Cannot write the store entry preferences: ")) << boxes[0].toStdString();
    EXPECT_EQ(app::SystemLog(dir.file("QMXSYSTEM.LOG")).load(), QStringList());
    TUtility::setMessageBoxAnswerer({});
    Operators() = OperatorState{};
}
