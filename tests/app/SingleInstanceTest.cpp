#include "app/SingleInstance.h"
#include "platform/WaitUntil.h"

#include <QElapsedTimer>
#include <QUuid>
#include <gtest/gtest.h>

TEST(SingleInstance, SecondStartHandsOverToTheFirst)
{
    const QString title = "test " + QUuid::createUuid().toString();
    SingleInstance first(title);
    ASSERT_TRUE(first.tryBecomePrimary());
    int requests = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++requests; });

    SingleInstance second(title);
    EXPECT_FALSE(second.tryBecomePrimary());
    QElapsedTimer t;
    t.start();
    platform::waitUntil([&] { return requests == 1 || t.elapsed() > 5000; });
    EXPECT_EQ(requests, 1);

    // Another title is another program.
    SingleInstance other(title + "x");
    EXPECT_TRUE(other.tryBecomePrimary());
}

TEST(SingleInstance, LeftOverSocketOfACrashedCopyDoesNotBlock)
{
    const QString title = "test " + QUuid::createUuid().toString();
    {
        SingleInstance crashed(title);
        ASSERT_TRUE(crashed.tryBecomePrimary());
    } // its server is gone; a fresh start must become primary
    SingleInstance next(title);
    EXPECT_TRUE(next.tryBecomePrimary());
}

// --- usability: one copy per user and display
TEST(SingleInstance, ACopyOnAnotherDisplayRunsAndAHandOverSaysWhere)
{
    const QString title = "test " + QUuid::createUuid().toString();
    SingleInstance first(title, "xcb :0");
    ASSERT_TRUE(first.tryBecomePrimary());
    SingleInstance elsewhere(title, "xcb :1");
    EXPECT_TRUE(elsewhere.tryBecomePrimary()) << "refused on another display";

    SingleInstance second(title, "xcb :0");
    EXPECT_FALSE(second.tryBecomePrimary());
    EXPECT_EQ(second.handOverNotice(), title + " is already running on this display (xcb :0): it was brought to the front.");
}

TEST(SingleInstance, TheScreenNumberNamesNoOtherDisplay)
{
    const QByteArray saved = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":7.1");
    const QString withScreen = SingleInstance::currentDisplay();
    qputenv("DISPLAY", ":7");
    EXPECT_EQ(withScreen, SingleInstance::currentDisplay());
    qputenv("DISPLAY", ":8");
    EXPECT_NE(withScreen, SingleInstance::currentDisplay());
    qputenv("DISPLAY", saved);
}
// --- end usability
