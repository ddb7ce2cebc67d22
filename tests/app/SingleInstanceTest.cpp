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
