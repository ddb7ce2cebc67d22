// Every title of the main window's menu bar opens its menu under a mouse
// press delivered to the window as the window system delivers it (so a
// widget lying over the bar takes the press, as it would for a user).
#include "main/MainForm.h"
#include "main/ProgramFixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

using MenuBar = ProgramFixture;

TEST_F(MenuBar, EveryTitleOpensItsMenuUnderTheMouse)
{
    start();
    QMenuBar* bar = form().menuBar();
    int titles = 0;
    for (QAction* title : bar->actions()) {
        if (!title->isVisible() || !title->menu())
            continue;
        ++titles;
        const QPoint p = bar->mapTo(&form(), bar->actionGeometry(title).center());
        QWidget* under = form().childAt(p);
        EXPECT_EQ(under, bar) << title->text().toStdString() << " is covered by "
                              << (under ? under->metaObject()->className() : "nothing");
        QTest::mousePress(form().windowHandle(), Qt::LeftButton, {}, p);
        QTest::qWait(0);
        EXPECT_TRUE(title->menu()->isVisible()) << title->text().toStdString();
        title->menu()->close();
        QTest::mouseRelease(form().windowHandle(), Qt::LeftButton, {}, p);
        QApplication::processEvents();
    }
    EXPECT_EQ(titles, 7); // File to Help, with the Language menu of this operator
}

// Menus that share an accelerator letter keep it; the key cycles through them.
TEST_F(MenuBar, TitlesKeepTheirAcceleratorLetters)
{
    start();
    QStringList letters;
    for (QAction* title : form().menuBar()->actions())
        if (title->isVisible()) {
            const int amp = title->text().indexOf('&');
            letters << (amp >= 0 ? title->text().mid(amp + 1, 1).toUpper() : QString());
        }
    EXPECT_EQ(letters, (QStringList{"F", "C", "E", "P", "C", "L", "H"}));
}
