/*
 * Checks the store browser dialog, TFileDlg, against real compound store files in a temporary
 * folder. Opening a folder either lists an existing store, creates one with the default folders,
 * or refuses a damaged file and leaves it untouched. The tree is built only when the dialog is
 * first shown, and it is rebuilt only after the store has changed. The last test checks that
 * widget texts are written as NUL-ended control texts and read back, with line breaks stored as CR
 * LF.
 */
#include "config/store/CompoundStore.h"
#include "config/ui/ControlTextWidgets.h"
#include "config/ui/TFileDlg.h"
#include "ScratchProgram.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Collects the column 0 texts of an item's direct children, in tree order.
QStringList childTexts(const QTreeWidgetItem* item)
{
    QStringList names;
    for (int i = 0; i < item->childCount(); ++i)
        names << item->child(i)->text(0);
    return names;
}

} // namespace

TEST(StoreBrowser, ListsTheTreeOfAnExistingStore)
{
    TempDir dir;
    {
        // Leaving this block destroys s before the dialog opens the same file.
        TKestoCompoundFile s(dir.file("QMX64.CF"), "QMX64", 512);
        s.AddFolder("Events");
        s.AddFile("preferences", "ops", 3);
        s.SetCurrentDirectory("Events");
        s.AddFile("week1", "eventsevents", 12);
    }
    // Kept so the test can show that opening the dialog left the file unchanged.
    const QByteArray before = dir.read("QMX64.CF");
    TFileDlg dlg(nullptr, dir.path());
    EXPECT_TRUE(dlg.storeOpened().isDone());
    dlg.show();
    ASSERT_EQ(dlg.tvStore->topLevelItemCount(), 1);
    const QTreeWidgetItem* root = dlg.tvStore->topLevelItem(0);
    EXPECT_EQ(root->text(0), "QMX64");
    EXPECT_EQ(childTexts(root), (QStringList{"Events", "preferences"}));
    EXPECT_EQ(childTexts(root->child(0)), QStringList{"week1"});
    // Column 1 shows the entry's size, which is 12 bytes for week1.
    EXPECT_EQ(root->child(0)->child(0)->text(1), "12");
    EXPECT_EQ(dir.read("QMX64.CF"), before); // opening added nothing
    dlg.grab().save(testOutputDir() + "/store_browser.png");
}

TEST(StoreBrowser, CreatesTheStoreWithItsFoldersOrReportsADamagedOne)
{
    TempDir empty;
    TFileDlg created(nullptr, empty.path());
    EXPECT_TRUE(created.storeOpened().isDone());
    created.show();
    EXPECT_EQ(childTexts(created.tvStore->topLevelItem(0)), (QStringList{"Configurations", "Events", "Languages"}));
    EXPECT_EQ(CompoundStore->fileName(), empty.file("QMX64.CF"));

    TempDir bad;
    // 1536 bytes of 'x' are not a valid store, so the open must be refused without writing to the
    // file.
    bad.write("QMX64.CF", QByteArray(1536, 'x'));
    TFileDlg refused(nullptr, bad.path());
    EXPECT_EQ(refused.storeOpened().reason(), "Invalid compound file");
    EXPECT_EQ(refused.storeOpened().failure(), store::Failure::NotAStore);
    refused.show();
    EXPECT_EQ(refused.tvStore->topLevelItemCount(), 0);
    EXPECT_EQ(bad.read("QMX64.CF"), QByteArray(1536, 'x'));
}

// Start-up must not pay for a tree nobody looks at, and showing the browser
// again must not rebuild a tree that is still true.
TEST(StoreBrowser, BuildsItsTreeAtTheFirstShowAndAgainOnlyAfterTheStoreChanged)
{
    ScratchProgram program;
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(FileDlg);
    // No tree exists before the first show.
    EXPECT_EQ(FileDlg->tvStore->topLevelItemCount(), 0);

    FileDlg->show();
    ASSERT_EQ(FileDlg->tvStore->topLevelItemCount(), 1);
    QTreeWidgetItem* root = FileDlg->tvStore->topLevelItem(0);
    EXPECT_EQ(childTexts(root), (QStringList{"Configurations", "default", "Events", "Languages", "ModemParams", "preferences"}));
    // A text set by the test survives hide and show, which shows the tree was not rebuilt.
    root->setText(1, "this build");
    FileDlg->hide();
    FileDlg->show();
    EXPECT_EQ(FileDlg->tvStore->topLevelItem(0)->text(1), "this build");

    FileDlg->hide();
    CompoundStore->SetCurrentDirectory("\\QMX64\\Configurations");
    CompoundStore->AddFile("Site.C64R", "abc", 3);
    FileDlg->show();
    root = FileDlg->tvStore->topLevelItem(0);
    // Adding a file changes the store, so the next show rebuilds the tree and the test's text is
    // gone.
    EXPECT_EQ(root->text(1), "");
    EXPECT_EQ(childTexts(root->child(0)), QStringList{"Site.C64R"});
}

TEST(StoreBrowser, ControlTextsGoThroughAStreamAndBack)
{
    QLineEdit site;
    site.setText("Site \u00e9");
    QPlainTextEdit memo;
    memo.setPlainText("line 1\nline 2");
    QBuffer b;
    b.open(QIODevice::ReadWrite);
    ASSERT_TRUE(WriteControlText(&site, b));
    ASSERT_TRUE(WriteControlText(&memo, b));
    // The memo's LF is written as CR LF, so the bytes are 6 + 1 + 14 + 1 = 22.
    EXPECT_EQ(b.data(), QByteArray("Site \xE9\0line 1\r\nline 2\0", 22));

    QLineEdit site2;
    QPlainTextEdit memo2;
    b.seek(0);
    EXPECT_TRUE(ReadControlText(&site2, b));
    EXPECT_TRUE(ReadControlText(&memo2, b));
    EXPECT_EQ(site2.text(), site.text());
    EXPECT_EQ(memo2.toPlainText(), memo.toPlainText());

    // No NUL before the stream ends: the control keeps its text.
    QBuffer cut;
    cut.setData("unterminated");
    cut.open(QIODevice::ReadOnly);
    // With no NUL before the end, the read fails and the line edit keeps its earlier text.
    EXPECT_FALSE(ReadControlText(&site2, cut));
    EXPECT_EQ(site2.text(), site.text());
}
