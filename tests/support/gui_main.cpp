#include "support/ModalGuard.h"
#include "support/TestHome.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    TestHome home(argv[0]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A death test starts this program again rather than fork a process that runs Qt's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    guardModalWindows();
    const int failed = RUN_ALL_TESTS();
    return home.userSettingsUntouched() ? failed : 1;
}
