#include <QCoreApplication>
#include <gtest/gtest.h>

// A core application exists so that code that dispatches events or uses
// Qt's file and text classes behaves as it does in the program.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
