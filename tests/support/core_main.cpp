#include "support/TestHome.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// A core application exists so that code that dispatches events or uses
// Qt's file and text classes behaves as it does in the program.
int main(int argc, char** argv)
{
    TestHome home(argv[0]);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    return home.userSettingsUntouched() ? failed : 1;
}
