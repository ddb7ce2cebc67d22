// The program's real windows on a store that another program replaces before
// the start-up reads it: the start-up asks once, as a read; No at the box
// leaves what could not be read unwritten, a later Yes reads again all the
// program keeps from the store, and neither Exit nor the next edit of the
// logins writes the built-in modem table or the built-in logins over the
// other program's.
#include "app/TfrmMessageBox.h"
#include "app/Utility.h"
#include "config/store/CompoundStore.h"
#include "link/modem/ModemTable.h"
#include "main/MainForm.h"
#include "main/ProgramFixture.h"
#include "main/TfrmModem.h"
#include "main/TfrmModemName.h"
#include "operators/OperatorState.h"
#include "operators/PreferencesEntry.h"
#include "operators/Rights.h"
#include "platform/MessageTexts.h"
#include "support/NextModal.h"
#include "support/QStringPrinter.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>

namespace {

using operators::LoginRecord;

struct TheirStore {
    operators::PreferencesHeader header;
    std::list<LoginRecord> logins;
    QByteArray preferences;
    QByteArray modems;

    TheirStore()
    {
        header.companyName.setText("Their Company");
        header.productName.setText("Their Product");
        for (const char* name : {"WARDHOLM", "LYNXORE", "BEN"}) {
            LoginRecord r;
            r.name.setText(name);
            r.hash = 0x1234;
            r.rights.fill(logins.empty() ? 0 : 1);
            r.rights[operators::EncryptionCode] = logins.empty() ? 1 : 0;
            logins.push_back(r);
        }
        preferences = operators::serializePreferences(header, logins);
        panellink::ModemTable table = panellink::ModemTable::defaults("Default");
        panellink::ModemEntry theirs = table.entries()[0];
        theirs.fields[1] = "ATZ&F THEIRS";
        table.add("Their Modem", theirs);
        table.select(1);
        modems = table.serialize();
    }

    void write(const QString& path) const
    {
        TKestoCompoundFile s(path, QString::fromLatin1(store::kStoreLabel), 512);
        s.AddFile("preferences", preferences, qint32(preferences.size()));
        s.AddFile("ModemParams", modems, qint32(modems.size()));
    }
};

QByteArray readEntry(const QString& storeCopy, const QString& name)
{
    TKestoCompoundFile s(QString(), QString(), 512);
    s.Open(storeCopy);
    QByteArray bytes;
    s.OpenFile(name, bytes);
    return bytes;
}

struct StoreBox : ProgramFixture {
    bool reopen = false;
    const TheirStore theirs;
    const QString path = file(QString::fromLatin1(store::kStoreFileName));
    const QString offer = "\n\n" + platform::messageText(platform::own_text::StoreReopenOffer);
    // The question of a write the store refused names the entry it did not write.
    QString changed(const QString& entry) const
    {
        return store::entryNotWrittenText(entry, platform::messageText(platform::own_text::StoreChangedOutside, {path})) +
               offer;
    }

    StoreBox()
    {
        // No to every question until a test says Yes.
        TUtility::setMessageBoxAnswerer([this](TfrmMessageBox& box) {
            boxTexts << box.Lines().join('\n');
            const QStringList shown = box.VisibleButtons();
            for (const QString& b : shown)
                if (b.startsWith(reopen ? "btnYes" : "btnNo"))
                    return b;
            return shown.value(0);
        });
    }

    // Starts with their store copied over ours once the store is open, before
    // the start-up reads it; the start-up's one box is answered No. Our store
    // is the one an earlier run left, or, without one, the start creates it
    // (and holds it whole: it reads nothing from the file, and its box is
    // for the default configuration and the logins it writes in one save).
    void startOnTheirStore(bool ourStoreBefore = true)
    {
        theirs.write(file("theirs.CF"));
        if (ourStoreBefore) {
            TKestoCompoundFile ours(path, QString::fromLatin1(store::kStoreLabel), 512);
            for (const QString& folder : store::defaultStoreFolders())
                ours.AddFolder(folder);
        }
        program->beforeShow = [&] { ASSERT_EQ(QProcess::execute("cp", {file("theirs.CF"), path}), 0); };
        start();
        const QString read = platform::messageText(platform::own_text::StoreChangedOutsideNotRead, {path}) + offer;
        EXPECT_EQ(boxTexts, QStringList{ourStoreBefore ? read : changed("default, preferences")}) << "one box for the start-up, worded for what it did";
        EXPECT_EQ(storeBytes(), theirStoreBytes()) << "No writes nothing in place of what was not read";
        boxTexts.clear();
    }
    // An entry of the store as it is on disk, read from a copy: the program holds the file.
    QByteArray entryNow(const QString& name) const
    {
        QFile::remove(file("now.CF"));
        return QFile::copy(path, file("now.CF")) ? readEntry(file("now.CF"), name) : QByteArray();
    }
    QByteArray storeBytes() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QByteArray theirStoreBytes() const
    {
        QFile f(file("theirs.CF"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(StoreBox, RefusedReadsNoThenYesLaterThenExitLeaveTheOtherProgramsModemTableAndLogins)
{
    startOnTheirStore(false);

    // A later box: Yes opens the store again; the save it refused was told in its question.
    reopen = true;
    form().SaveasDefaultsClick();
    reopen = false;
    QCoreApplication::processEvents(); // the refused save is told once the command is done
    EXPECT_EQ(boxTexts, QStringList{changed("default")}) << "told in the question, and in no box after it";
    EXPECT_EQ(form().lblProductName->text(), "Their Product");
    ASSERT_TRUE(frmModem);
    EXPECT_EQ(frmModem->table().serialize(), theirs.modems);

    // An edit of the logins goes into their list, not into the built-in one.
    onNextModal([](QWidget* w) {
        w->findChild<QLineEdit*>("edtProduct")->setText("Our Product");
        w->findChild<QPushButton*>("btnOK")->click();
    });
    form().ChngNamesClick();
    form().btnExitClick();

    ASSERT_TRUE(QFile::copy(path, file("after.CF")));
    operators::PreferencesHeader edited = theirs.header;
    edited.productName.setText("Our Product");
    EXPECT_EQ(readEntry(file("after.CF"), "preferences"), operators::serializePreferences(edited, theirs.logins));
    EXPECT_EQ(readEntry(file("after.CF"), "ModemParams"), theirs.modems);
}

// An Add over a store another program replaced meanwhile: one question, which
// says that the Add is not written; after Yes the dialog goes on with their
// table, and only its status line says so.
TEST_F(StoreBox, AModemAddOverTheirStoreAsksOnceAndWritesNothing)
{
    theirs.write(file("theirs.CF"));
    start();
    ASSERT_TRUE(frmModem);
    boxTexts.clear();
    ASSERT_EQ(QProcess::execute("cp", {file("theirs.CF"), path}), 0);
    reopen = true;
    onNextModal([](QWidget* w) {
        auto* picker = qobject_cast<TfrmModemName*>(w);
        ASSERT_NE(picker, nullptr);
        picker->edtName->setText("Zyxel");
        picker->btnOKClick();
    });
    frmModem->btnAddClick();
    reopen = false;
    QCoreApplication::processEvents(); // anything failed is told once the button is done
    EXPECT_EQ(boxTexts, QStringList{changed("ModemParams")});
    EXPECT_EQ(frmModem->table().serialize(), theirs.modems);
    EXPECT_EQ(frmModem->StatusBar->currentMessage(),
              store::entryNotWrittenText("ModemParams",
                                         platform::messageText(platform::own_text::StoreOpenedAgainNotWritten)));
    EXPECT_EQ(entryNow("ModemParams"), theirs.modems);
}

// After No, Exit asks nothing more: the modem table it holds stands in for
// the one it could not read, and is not offered to the store.
TEST_F(StoreBox, NoAtTheStartUpThenExitAsksNothingAndWritesNothing)
{
    startOnTheirStore();
    form().btnExitClick();
    EXPECT_EQ(boxTexts, QStringList());
    EXPECT_EQ(storeBytes(), theirStoreBytes());
}

// Yes while the headings editor saves opens their store again: its headings
// and logins replace the ones that stood in, none of which stays in force.
// The logged-in operator, whom their list does not hold, keeps no rights,
// and her password change is told as not saved.
TEST_F(StoreBox, YesDuringAnEditOfTheHeadingsLeavesNothingOfWhatStoodIn)
{
    startOnTheirStore();
    const auto headingsOk = [this] {
        onNextModal([](QWidget* w) {
            w->findChild<QLineEdit*>("edtProduct")->setText("Our Product");
            w->findChild<QPushButton*>("btnOK")->click();
        });
        form().ChngNamesClick();
        QCoreApplication::processEvents(); // what failed is told once the command is done
    };
    // No first: the store's box has told the refusal, which nothing tells again.
    const QString heading = form().lblProductName->text();
    headingsOk();
    EXPECT_EQ(boxTexts, QStringList{changed("preferences")});
    EXPECT_EQ(form().lblProductName->text(), heading);

    boxTexts.clear();
    reopen = true;
    headingsOk();
    reopen = false;
    EXPECT_EQ(boxTexts, QStringList{changed("preferences")});
    EXPECT_EQ(form().lblProductName->text(), "Their Product");
    EXPECT_EQ(operators::Operators().header.productName.text(), theirs.header.productName.text());
    for (int k = 0; k < operators::RightCount; ++k)
        EXPECT_FALSE(operators::Operators().currentHas(k)) << k;

    boxTexts.clear();
    onNextModal([](QWidget* w) {
        w->findChild<QLineEdit*>("edtNewPassword")->setText("newpw");
        w->findChild<QLineEdit*>("edtNewPassword1")->setText("newpw");
        w->findChild<QPushButton*>("btnOK")->click();
    });
    form().PWChangeOwnClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(boxTexts, QStringList{store::entryNotWrittenText(
                            "preferences", platform::messageText(platform::own_text::LoginNotInStore, {"BOB"}))});
    EXPECT_EQ(entryNow("preferences"), theirs.preferences);
}

} // namespace

namespace {

// A store file that will not open is told once, at the start: the program
// runs without it, and the writes of its entries (the default configuration
// and the logins at the start, the modem table at the login and at Exit)
// fail without telling it again, and leave the file as it is.
TEST_F(ProgramFixture, AStoreThatWillNotOpenIsToldOnceAndNotAgainByTheWritesOfItsEntries)
{
    const QByteArray notAStore = QByteArray("NotACompoundFile") + QByteArray(2000, 'x');
    {
        QFile f(file(QString::fromLatin1(store::kStoreFileName)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(notAStore);
    }
    start();
    form().btnExitClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(boxTexts, QStringList{"Invalid compound file"});
    QFile f(file(QString::fromLatin1(store::kStoreFileName)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), notAStore);
}

} // namespace
