// The saves that fail are told each time an operation fails, in one box per
// operation naming each file once; a box's own saves bring no box, and what
// fails while a box is open is told after it.
#include "support/QStringPrinter.h"
#include "app/SaveFailures.h"
#include "app/TfrmMessageBox.h"
#include "app/Utility.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <functional>

namespace {

struct SaveFailures : ::testing::Test {
    QStringList boxes; // each box's lines, joined by " + "
    // Runs while the next box is open, as a timer or a closing window would.
    std::function<void()> whileOpen;

    void SetUp() override
    {
        TUtility::setMessageBoxAnswerer([this](TfrmMessageBox& box) {
            boxes << box.Lines().join(" + ");
            if (auto step = std::exchange(whileOpen, {}))
                step();
            return QStringLiteral("btnOK");
        });
    }
    void TearDown() override { TUtility::setMessageBoxAnswerer({}); }
    QStringList told()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return std::exchange(boxes, {});
    }
};

} // namespace

TEST_F(SaveFailures, EachOperationTellsItsFilesOnceInOneBox)
{
    using app::reportFailedSave;
    using app::SaveOperation;
    struct Case {
        const char* what;
        std::function<void()> run;
        QStringList boxes;
    };
    const Case cases[] = {
        {"one operation, a file failing twice and another",
         [] {
             SaveOperation exit;
             reportFailedSave("A");
             reportFailedSave("B");
             reportFailedSave("A");
         },
         {"A + B"}},
        {"the same operation again: told again",
         [] {
             SaveOperation exit;
             reportFailedSave("A");
         },
         {"A"}},
        {"an operation inside another is part of it",
         [] {
             SaveOperation menu;
             reportFailedSave("A");
             {
                 SaveOperation ok;
                 reportFailedSave("B");
             }
             reportFailedSave("C");
         },
         {"A + B + C"}},
        {"a button of a dialog the operation holds open tells when it is done",
         [] {
             SaveOperation menu;
             {
                 SaveOperation add(SaveOperation::OfItsOwn);
                 reportFailedSave("table");
             }
             QCoreApplication::processEvents(); // the dialog's loop runs on
             reportFailedSave("settings");
         },
         {"table", "settings"}},
        {"saves outside any operation, in one turn of the event loop",
         [] {
             reportFailedSave("A");
             reportFailedSave("A");
             reportFailedSave("B");
         },
         {"A + B"}},
        {"a follow-on failure: only in an operation's box",
         [] {
             app::reportFollowOnFailedSave("log");
             QCoreApplication::processEvents();
             SaveOperation ok;
             app::reportFollowOnFailedSave("log");
         },
         {"log"}},
        {"a box's own saves: never told, even inside an operation",
         [] {
             SaveOperation exit;
             app::BoxOwnSaves own;
             reportFailedSave("position");
         },
         {}},
    };
    for (const Case& c : cases) {
        c.run();
        EXPECT_EQ(told(), c.boxes) << c.what;
    }
}

TEST_F(SaveFailures, WhatFailsWhileABoxIsOpenIsToldAfterItAndTheBoxsOwnSavesAreNot)
{
    struct Case {
        const char* what;
        bool insideAnOperation; // the box shown in an operation's wait
        QStringList boxes;
    };
    const Case cases[] = {
        {"a window closing while the box is open", false, {"A", "window"}},
        {"the same, the box shown inside an operation's wait", true, {"A", "window"}},
    };
    for (const Case& c : cases) {
        whileOpen = [] {
            {
                app::BoxOwnSaves own; // the box keeps its position as it closes
                app::reportFailedSave("box position");
            }
            app::reportFailedSave("window");
        };
        std::optional<app::SaveOperation> waiting;
        {
            app::SaveOperation first;
            app::reportFailedSave("A");
        }
        if (c.insideAnOperation) {
            waiting.emplace();
            QCoreApplication::processEvents(); // the first box, in the wait
            waiting.reset();
        }
        EXPECT_EQ(told(), c.boxes) << c.what;
    }
}
