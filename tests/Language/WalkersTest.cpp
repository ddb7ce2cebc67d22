/*
 * Tests TranslateCaptions and TranslateHints on a small widget tree. Each widget's value is looked
 * up in the section named after its nearest container, which may be the form, a plain child widget
 * or a group box. An empty value leaves the text as it was, and values are trimmed. For hints, a
 * tab widget's pages take their tooltips from the tab widget's own section, but the widgets placed
 * on a page take nothing.
 */
#include "Language/WindowWalkers.h"
#include "platform/IniFile.h"
#include "support/TempDir.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

TEST(WindowWalkers, SectionIsTheContainerAndEmptyValuesChangeNothing)
{
    TempDir dir;
    // [Form1] also has a btnOK key, but that button sits in Panel1, so only the [Panel1] value may
    // reach it. The empty btnKeep value must leave "Keep" unchanged.
    dir.write("W.INI", "[Form1]\r\nlblA=Label A\r\nbtnKeep=\r\nPanel1=ignored\r\nGroup1=Group title\r\n"
                       "btnOK=wrong section\r\n[Panel1]\r\nbtnOK=  Fine  \r\n[Group1]\r\nlblIn=Inside\r\n");
    platform::IniFile ini(dir.file("W.INI"));
    QWidget form;
    form.setObjectName("Form1");
    // The walkers look keys up by object name, so each widget gets its parent and its name before
    // the walk.
    auto make = [](auto* w, QWidget* parent, const char* name) {
        w->setParent(parent);
        w->setObjectName(name);
        return w;
    };
    auto* lblA = make(new QLabel("a"), &form, "lblA");
    auto* keep = make(new QPushButton("Keep"), &form, "btnKeep");
    auto* panel = make(new QWidget, &form, "Panel1");
    auto* ok = make(new QPushButton("OK"), panel, "btnOK");
    auto* group = make(new QGroupBox("g"), &form, "Group1");
    auto* in = make(new QLabel("in"), group, "lblIn");
    TranslateCaptions(&form, ini);
    EXPECT_EQ(lblA->text(), "Label A");
    EXPECT_EQ(keep->text(), "Keep");
    EXPECT_EQ(ok->text(), "Fine") << "read from the panel's section, trimmed";
    EXPECT_EQ(group->title(), "Group title");
    EXPECT_EQ(in->text(), "Inside");

    // Tab1 is a key in [Pages], the tab widget's section, and gives the page's tooltip. The [Tab1]
    // section holds lblT, which must not be applied.
    dir.write("H.INI", "[Form1]\r\nbtnKeep=Press to keep\r\nPages=p\r\n[Pages]\r\nTab1=First tab\r\n[Tab1]\r\nlblT=no\r\n");
    platform::IniFile hints(dir.file("H.INI"));
    auto* tabs = make(new QTabWidget, &form, "Pages");
    auto* tab = new QWidget;
    tab->setObjectName("Tab1");
    tabs->addTab(tab, "t");
    auto* onTab = make(new QLabel("t"), tab, "lblT");
    TranslateHints(&form, hints);
    EXPECT_EQ(keep->toolTip(), "Press to keep");
    EXPECT_EQ(tab->toolTip(), "First tab");
    EXPECT_EQ(onTab->toolTip(), "") << "a tab sheet is no container for the walker";
}
