// The modem settings dialog over a store in memory, and the dial log viewer.
#include "app/FormServices.h"
#include "app/TfrmMessageBox.h"
#include "app/Utility.h"
#include "Language/LanguageTable.h"
#include "link/CommSettings.h"
#include "main/TfrmDialLog.h"
#include "main/TfrmModem.h"
#include "main/TfrmModemName.h"
#include "config/entries/MemoryEntryStore.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "support/NextModal.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>

using panellink::CommSettings;
using panellink::ModemTable;

namespace {

struct ModemDialogs : ::testing::Test {
    ModemDialogs()
    {
        auto owned = std::make_unique<MemoryEntryStore>();
        store = owned.get();
        dlg = std::make_unique<TfrmModem>(nullptr, std::move(owned));
        TUtility::setMessageBoxAnswerer([this](TfrmMessageBox& box) {
            boxes << box.Lines().join('\n');
            for (const char* yes : {"btnYes", "btnYes1"})
                if (box.VisibleButtons().contains(yes))
                    return QString::fromLatin1(yes);
            return QStringLiteral("btnOK");
        });
    }
    ~ModemDialogs() override
    {
        CommSettings() = panellink::CommSettingsValues{};
        TUtility::setMessageBoxAnswerer(nullptr);
        platform::setCurrentCodePage(platform::DefaultCodePage);
    }

    // Add, with the name picker answered as the operator would.
    static void addNamed(TfrmModem& dialog, const QString& name)
    {
        onNextModal([name](QWidget* w) {
            auto* picker = qobject_cast<TfrmModemName*>(w);
            ASSERT_NE(picker, nullptr);
            picker->edtName->setText(name);
            picker->btnOKClick();
        });
        dialog.btnAddClick();
    }
    // The dialog of the next start, over what the store holds now.
    std::unique_ptr<TfrmModem> restarted() const
    {
        auto again = std::make_unique<MemoryEntryStore>();
        again->entries = store->entries;
        auto dialog = std::make_unique<TfrmModem>(nullptr, std::move(again));
        dialog->LoadModemTable();
        return dialog;
    }

    MemoryEntryStore* store = nullptr;
    std::unique_ptr<TfrmModem> dlg;
    QStringList boxes;
};

TEST_F(ModemDialogs, AFreshStoreGetsTheDefaultTableSelected)
{
    dlg->LoadModemTable();
    ASSERT_TRUE(store->entries.contains("ModemParams"));
    EXPECT_EQ(store->entries["ModemParams"], ModemTable::defaults("Default").serialize());
    EXPECT_EQ(dlg->cbModemType->count(), 1);
    EXPECT_EQ(dlg->cbModemType->currentText(), "Default");
}

TEST_F(ModemDialogs, ANinthEntryIsRefusedWithTheTableFullBoxAndNothingChanges)
{
    ModemTable full = ModemTable::defaults("Default");
    for (int i = 1; i < ModemTable::MaxEntries; ++i)
        full.add("M" + QByteArray::number(i), full.entries()[0]);
    store->entries["ModemParams"] = full.serialize();
    dlg->LoadModemTable();
    const int writes = store->writes;
    dlg->btnAddClick();
    EXPECT_EQ(boxes, QStringList{"Modem Table Full (8)"});
    EXPECT_EQ(store->writes, writes);
    EXPECT_EQ(dlg->table().count(), ModemTable::MaxEntries);
}

TEST_F(ModemDialogs, DeletingTheOnlyEntryLeavesAnEmptyTableAndRewritesTheStore)
{
    dlg->LoadModemTable();
    const int writes = store->writes;
    dlg->btnDeleteClick();
    EXPECT_EQ(boxes.value(0), "Are you SURE you want to Delete [Default]");
    EXPECT_EQ(dlg->table().count(), 0);
    EXPECT_EQ(dlg->cbModemType->count(), 0);
    EXPECT_GT(store->writes, writes);
    EXPECT_EQ(store->entries["ModemParams"], QByteArray("-1\r\n") + '\0');
}

TEST_F(ModemDialogs, OkTakesTheTrimmedEditsIntoTheModemStringsAndTheTimeouts)
{
    dlg->LoadModemTable();
    dlg->ApplyModemTimerDefaults();
    dlg->InitializeEdit->setText("  AT&F^M  ");
    dlg->HangupPrefixEdit->setText("~~~");
    dlg->edtModemCommandTimeout->setText("3");
    dlg->DoneBtnClick();
    EXPECT_EQ(CommSettings().modem.InitCmd, "AT&F^M");
    EXPECT_EQ(CommSettings().modem.HangupPrefix, "~~~");
    EXPECT_EQ(dlg->lblHangupPrefix->text(), "~~~");
    EXPECT_EQ(dlg->commandTimeoutTicks(), 546);
    EXPECT_EQ(dlg->edtModemCmdTmo->text(), "3");
}

TEST_F(ModemDialogs, TheEntryUpdatedLastStaysSelectedThroughOkAndTheNextStart)
{
    dlg->LoadModemTable();
    addNamed(*dlg, "Fast");
    ASSERT_EQ(dlg->table().count(), 2);
    EXPECT_EQ(dlg->cbModemType->currentText(), "Fast");

    dlg->cbModemType->setCurrentIndex(0);
    dlg->btnUpdateClick();
    EXPECT_EQ(dlg->cbModemType->currentIndex(), 0);
    dlg->DoneBtnClick();

    auto again = std::make_unique<MemoryEntryStore>();
    again->entries = store->entries;
    TfrmModem restarted(nullptr, std::move(again));
    restarted.LoadModemTable();
    EXPECT_EQ(restarted.table().selected(), 0);
    EXPECT_EQ(restarted.cbModemType->currentText(), "Default");
}

TEST_F(ModemDialogs, NamesKeepTheirLettersInTheCodePageOfEveryLanguage)
{
    // A name in the script of each code page the language table uses.
    const std::map<int, QString> names = {
        {1252, "Euro € modem"},    {1250, "Modem Łódź ř"}, {1251, "Модем Zyxel"}, {1253, "Μόντεμ Zyxel"},
        {1254, "Modem ığşİ"},      {1255, "מודם Zyxel"},   {874, "โมเด็ม 56k"},    {936, "调制解调器"},
        {950, "數據機 Zyxel"},
    };
    for (int row = 0; row < language::LanguageRows; ++row) {
        const int codePage = language::codePageOfLanguage(language::LanguageTable[row].lcid);
        ASSERT_TRUE(names.count(codePage)) << "no name for code page " << codePage;
        const QString name = names.at(codePage);
        platform::setCurrentCodePage(codePage);
        store->entries.clear();
        dlg->LoadModemTable();
        addNamed(*dlg, name);
        EXPECT_TRUE(store->entries["ModemParams"].contains("\r\n" + platform::textToBytes(name, codePage) + "\r\n"));
        EXPECT_EQ(restarted()->cbModemType->itemText(1), name) << language::LanguageTable[row].shortName;
    }

    // A name typed in Russian keeps its bytes through a save in English.
    platform::setCurrentCodePage(1251);
    store->entries.clear();
    dlg->LoadModemTable();
    addNamed(*dlg, "Модем Zyxel");
    const QByteArray russian = store->entries["ModemParams"];
    platform::setCurrentCodePage(1252); // a switch to English in the same run
    dlg->DoneBtnClick();
    EXPECT_EQ(store->entries["ModemParams"], russian);
    platform::setCurrentCodePage(1251);
    EXPECT_EQ(restarted()->cbModemType->itemText(1), "Модем Zyxel");

    // A table stored before reads as it stands and is written back the same.
    platform::setCurrentCodePage(1252);
    QByteArray before = ModemTable::defaults("Default").serialize();
    before.replace("0\r\nDefault\r\n", "0\r\nCaf\xe9 Hayes\r\n");
    store->entries["ModemParams"] = before;
    dlg->LoadModemTable();
    EXPECT_EQ(dlg->cbModemType->itemText(0), "Café Hayes");
    dlg->DoneBtnClick();
    EXPECT_EQ(store->entries["ModemParams"], before);
}

// The combo shows a name in the code page it was filled in; after a switch
// of language, Update on the name left as it is still updates that entry,
// and the store keeps the name's bytes.
TEST_F(ModemDialogs, UpdateTakesANameShownInTheCodePageOfAnotherLanguage)
{
    platform::setCurrentCodePage(1251);
    dlg->LoadModemTable();
    addNamed(*dlg, "Модем Zyxel");
    const QByteArray russian = platform::textToBytes("Модем Zyxel", 1251);
    platform::setCurrentCodePage(1252); // a switch to English in the same run
    ASSERT_EQ(dlg->cbModemType->currentText(), "Модем Zyxel");
    dlg->InitializeEdit->setText("ATZ ENGLISH");
    boxes.clear();
    dlg->btnUpdateClick();
    EXPECT_EQ(boxes, QStringList{"Are you sure you want to overwrite the current values?"});
    const panellink::ModemEntry& updated = dlg->table().entries()[1];
    EXPECT_EQ(updated.name(), russian);
    EXPECT_EQ(updated.fields[1], "ATZ ENGLISH");
    EXPECT_EQ(restarted()->table().serialize(), dlg->table().serialize());

    // A name typed in the combo is taken in the current code page, and must be the entry's.
    dlg->cbModemType->setEditText("Modem Zyxel");
    boxes.clear();
    dlg->btnUpdateClick();
    EXPECT_EQ(boxes, QStringList{"Update Not permitted"});
    EXPECT_EQ(dlg->table().entries()[1].name(), russian);
}

// Add lists the names in the code page of the language now; picking the name
// of an entry typed in another language overwrites that entry and keeps its
// bytes, even a letter the page now in use lacks (Cyrillic "Т" under Greek).
TEST_F(ModemDialogs, AddOverAnEntryNamedInAnotherCodePageKeepsItsName)
{
    platform::setCurrentCodePage(1251);
    dlg->LoadModemTable();
    addNamed(*dlg, "Тест Hayes");
    const QByteArray russian = platform::textToBytes("Тест Hayes", 1251);
    ASSERT_EQ(dlg->table().count(), 2);
    platform::setCurrentCodePage(1253); // a switch to Greek in the same run
    const QString listed = platform::bytesToText(russian);
    ASSERT_NE(platform::textToBytes(listed), russian) << "the page gives these bytes back: no case";
    dlg->InitializeEdit->setText("ATZ GREEK");
    boxes.clear();
    addNamed(*dlg, listed);
    EXPECT_EQ(boxes, QStringList{"Are you sure you want to overwrite the current values?"});
    ASSERT_EQ(dlg->table().count(), 2);
    EXPECT_EQ(dlg->table().entries()[1].name(), russian);
    EXPECT_EQ(dlg->table().entries()[1].fields[1], "ATZ GREEK");
    EXPECT_EQ(restarted()->table().serialize(), dlg->table().serialize());
}

TEST_F(ModemDialogs, ShowingTheDialogGivesItAndItsButtonsTheLanguagesButtonFont)
{
    struct FontRecorder : app::FormServices {
        QStringList applied;
        void applyLanguageFont(QWidget* control, int kind) override
        {
            applied << control->objectName() + QStringLiteral(":") + QString::number(kind);
        }
    } fonts;
    app::setFormServices(&fonts);
    dlg->show();
    app::setFormServices(nullptr);
    QStringList expected{"frmModem:1"};
    for (const char* b : {"btnAdd", "btnUpdate", "btnDelete", "btnLoad", "btnExport", "btnImport", "DoneBtn",
                          "CancelBtn", "DefBtn"})
        expected << QString::fromLatin1(b) + ":1";
    EXPECT_EQ(fonts.applied, expected);
}

TEST(DialLogViewer, ShowsTheDialLogAndLeavesItEmptyWhenClosed)
{
    TempDir tmp;
    const platform::Paths before = platform::paths();
    platform::setPaths(platform::Paths(tmp.path(), tmp.path()));
    tmp.write("DIAL.LOG", "ATDT123\nCONNECT\n");
    TfrmDialLog viewer;
    viewer.show();
    EXPECT_EQ(viewer.List->count(), 2);
    EXPECT_EQ(viewer.List->item(1)->text(), "CONNECT");
    viewer.btnCloseClick();
    EXPECT_EQ(tmp.read("DIAL.LOG"), QByteArray());
    platform::setPaths(before);
}

} // namespace
