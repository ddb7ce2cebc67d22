// The program's real windows on a store that another program replaces before
// the start-up reads it: No at the box leaves what could not be read
// unwritten, a later Yes reads again all the program keeps from the store,
// and neither Exit nor the next edit of the logins writes the built-in modem
// table or the built-in logins over the other program's.
#include "app/TfrmMessageBox.h"
#include "app/Utility.h"
#include "config/store/CompoundStore.h"
#include "link/modem/ModemTable.h"
#include "main/MainForm.h"
#include "main/ProgramFixture.h"
#include "main/TfrmModem.h"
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
};

TEST_F(StoreBox, RefusedReadsNoThenYesLaterThenExitLeaveTheOtherProgramsModemTableAndLogins)
{
    const TheirStore theirs;
    theirs.write(file("theirs.CF"));
    const QString path = file(QString::fromLatin1(store::kStoreFileName));
    program->beforeShow = [&] { ASSERT_EQ(QProcess::execute("cp", {file("theirs.CF"), path}), 0); };
    start();
    const QString changed = platform::messageText(platform::own_text::StoreChangedOutside, {path}) + "\n\n" +
                            platform::messageText(platform::own_text::StoreReopenOffer);
    ASSERT_TRUE(boxTexts.contains(changed)) << "the start-up's reads were refused";
    QFile stored(path);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    QFile copied(file("theirs.CF"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), copied.readAll()) << "No writes nothing in place of what was not read";

    // A later box: Yes opens the store again; the refused save is told, not dropped.
    boxTexts.clear();
    reopen = true;
    form().SaveasDefaultsClick();
    reopen = false;
    EXPECT_EQ(boxTexts, (QStringList{changed, store::entryNotWrittenText(
                                                  "default", platform::messageText(
                                                                 platform::own_text::StoreOpenedAgainNotWritten))}));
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

} // namespace
