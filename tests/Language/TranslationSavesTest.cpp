// What a translator changed reaches the language files at Exit and stays
// there, the files change only where the translator changed them, and a
// save the disk refuses is told and never logged as done.
#include "Language/LanguageRun.h"
#include "Language/TfrmLanguage.h"
#include "app/ControlProperty.h"
#include "app/SystemLogFile.h"
#include "app/TfrmMessageBox.h"
#include "operators/OperatorState.h"
#include "operators/TfrmHdng.h"
#include "operators/TfrmPassword.h"
#include "operators/TfrmLogin.h"
#include "operators/TfrmSecCode.h"
#include "main/TfrmModem.h"
#include "main/TfrmModemName.h"
#include "config/files/FileCommandsHost.h"
#include "config/store/CompoundFile.h"
#include "operators/PreferencesEntry.h"
#include "platform/UserRegistry.h"
#include "platform/IniFile.h"
#include "platform/MessageTexts.h"
#include "support/FileFaults.h"
#include "support/NextModal.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>

#include <functional>
#include <optional>

namespace {

struct TranslationSaves : LanguageRun {
    QStringList boxTexts;
    int boxesWithoutIcon = 0;
    QString question; // the button that answers a question; none: no question is expected

    void SetUp() override
    {
        LanguageRun::SetUp();
        TUtility::setMessageBoxAnswerer([this](TfrmMessageBox& box) {
            boxTexts << box.memMessage->toPlainText();
            boxesWithoutIcon += box.imgIcon->isHidden() ? 1 : 0;
            return box.VisibleButtons().contains("btnOK") ? QStringLiteral("btnOK") : question;
        });
    }

    // A translator's edit, as the text editor's OK makes it.
    static void edit(QObject* control, const QString& caption)
    {
        frmLanguage->ApplyControlText(control, caption, QString());
        frmLanguage->MarkTranslationPending();
    }
    // Opens a menu's dialog; while it is up, edits its label and closes it by its Close/Cancel button.
    static void editInDialog(QAction* item, const char* label, const QString& caption, const char* closeButton)
    {
        expectModalWindow();
        QTimer::singleShot(0, [=] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_TRUE(dialog);
            edit(dialog->findChild<QLabel*>(label), caption);
            dialog->findChild<QPushButton*>(closeButton)->click();
        });
        item->trigger();
    }
    QString text(const char* file, const QString& section, const QString& key)
    {
        return platform::IniFile(dir.file(file)).readString(section, key);
    }
    void firstRun()
    {
        start();
        exitProgram();
        log.clear();
    }
};

TEST_F(TranslationSaves, EditsInEveryKindOfWindowStayAfterExit)
{
    firstRun();
    start();
    // The main window, a dialog never shown, the two dialogs the menus show,
    // each edited once.
    edit(MainForm->btnExit, "Quit");
    edit(frmLogin->findChild<QLabel*>("lblLogin"), "Who");
    editInDialog(MainForm->PWCreateNew, "lblNewPassword", "Fresh Password", "btnCancel");
    editInDialog(MainForm->ChngNames, "lblProduct", "Product Title", "btnCancel");
    EXPECT_EQ(text("ENG.INI", "Password", "lblNewPassword.Caption"), "Fresh Password") << "saved on closing";
    exitProgram();
    EXPECT_EQ(log.count("Translation Updated"), 1);

    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"TMainForm", "btnExit.Caption", "Quit"},
        {"Login", "lblLogin.Caption", "Who"},
        {"Password", "lblNewPassword.Caption", "Fresh Password"},
        {"frmHdng", "lblProduct.Caption", "Product Title"},
        {"ConfRep", "btnClose.Caption", "Close"}, // the log window, never shown
    };
    for (const Case& c : cases)
        EXPECT_EQ(text("ENG.INI", c.section, c.key), c.value) << c.section;

    // The next run shows them, and its own Exit with another edit keeps them.
    start();
    EXPECT_EQ(frmPassword->lblNewPassword->text(), "Fresh Password");
    EXPECT_EQ(frmHdng->lblProduct->text(), "Product Title");
    edit(MainForm->btnNext, "Onward");
    exitProgram();
    for (const Case& c : cases)
        EXPECT_EQ(text("ENG.INI", c.section, c.key), c.value) << c.section << " after the second Exit";
    EXPECT_EQ(text("ENG.INI", "TMainForm", "btnNext.Caption"), "Onward");
}

TEST_F(TranslationSaves, SaveChangesOnlyTheEditedLineAndNoRunTimeText)
{
    firstRun();
    // The translator's file, as this program reads it, with its sections in an order of its own.
    platform::IniFile asRead(dir.file("ENG.INI"));
    asRead.open();
    QByteArray before = asRead.serialized();
    asRead.close();
    const qsizetype utility = before.indexOf("[TUtility.MsgList.Items]");
    ASSERT_GT(utility, 0);
    const qsizetype end = before.indexOf("\r\n[", utility + 1);
    const QByteArray table = before.mid(utility, end - utility + 2);
    before.remove(utility, table.size());
    before.prepend(table);
    dir.write("ENG.INI", before);

    start();
    MainForm->ShowLinkButtonTexts(true); // a modem link's "Dial" and "Hangup"
    edit(MainForm->btnExit, "Quit");
    exitProgram();

    const QByteArray after = dir.read("ENG.INI");
    QList<QByteArray> was = before.split('\n'), now = after.split('\n');
    ASSERT_EQ(was.size(), now.size());
    QStringList changed;
    for (qsizetype i = 0; i < was.size(); ++i)
        if (was[i] != now[i])
            changed << QString::fromLatin1(was[i].trimmed() + " -> " + now[i].trimmed());
    EXPECT_EQ(changed, QStringList{"btnExit.Caption=Exit -> btnExit.Caption=Quit"});
    EXPECT_EQ(text("ENG.INI", "TMainForm", "btnStart.Caption"), "Start");
}

TEST_F(TranslationSaves, RefusedSavesOfAnExitAreToldInOneBoxAndNotLogged)
{
    firstRun();
    // Settings and positions as large as a language file, so that a limit refuses all three.
    for (const char* file : {"QMX64.XXX", "QMX64.POS"})
        dir.write(file, dir.read(file) + "\r\n[Notes]\r\nText=" + QByteArray(2000, 'n') + "\r\n");
    start();
    edit(MainForm->btnExit, "Quit");
    control_property::writeText(MainForm, "LastConfigFolder.Text", dir.file("elsewhere"));
    QMap<QString, QByteArray> before;
    for (const char* file : {"ENG.INI", "QMX64.XXX", "QMX64.POS"})
        before[file] = dir.read(file);
    {
        FileSizeLimit limit(1024);
        exitProgram();
    }
    EXPECT_FALSE(log.contains("Translation Updated"));
    ASSERT_EQ(boxTexts.size(), 1) << boxTexts.join("\n--\n").toStdString();
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        EXPECT_EQ(dir.read(it.key()), it.value()) << qPrintable(it.key()) << ": the old file stays whole";
        const QString told = "Cannot write \"" + QDir::toNativeSeparators(dir.file(it.key())) + "\": " + platform::messageText(platform::own_text::FileSizeLimit);
        EXPECT_EQ(boxTexts[0].split('\n').count(told), 1) << boxTexts[0].toStdString();
    }
}

TEST_F(TranslationSaves, EveryOperationThatFailsIsToldAgainAndAFailedAddLeavesTheTable)
{
    firstRun();
    // Settings, the registry and the system log as large as a language file,
    // so that the limit refuses them too (the log's lines do not compress).
    const QByteArray notes = "\r\n[Notes]\r\nText=" + QByteArray(2000, 'n') + "\r\n";
    dir.write("QMX64.XXX", dir.read("QMX64.XXX") + notes);
    dir.write("Registry.ini", notes);
    QByteArray noise(2000, '\0');
    QRandomGenerator(51).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    ASSERT_TRUE(app::SystemLogFile(dir.file("QMXSYSTEM.LOG")).write({QString::fromLatin1(noise.toHex())}, nullptr));
    start();
    MainForm->Hooks.SaveModemTable = [] { frmModem->SaveModemTable(); };
    MainForm->Hooks.AddLogEntry = [](const QString& t) { TfrmLog::AddLogEntry(t); };
    const auto add = [](const QString& name) { addModem(name); };
    // The Modem menu command, its dialog closed by OK.
    const auto modemOk = [] {
        onNextModal([](QWidget* w) {
            ASSERT_EQ(w, frmModem);
            frmModem->DoneBtn->click();
        });
        MainForm->Modem1->trigger();
    };
    // The operator dialogs' OK by the service login, who changes what the
    // dialog holds and, as a translator, a label of it.
    operators::Operators().currentLogin = &operators::Operators().loginList.back();
    int edits = 0;
    const auto dialogOk = [&edits](QAction* item, const char* label, QStringList fields) {
        onNextModal([&edits, label, fields](QWidget* w) {
            const QString text = QStringLiteral("New %1").arg(++edits);
            edit(w->findChild<QLabel*>(label), text);
            for (const QString& name : fields)
                w->findChild<QLineEdit*>(name)->setText(text);
            w->findChild<QPushButton*>("btnOK")->click();
        });
        item->trigger();
    };
    const auto headingsOk = [&] { dialogOk(MainForm->ChngNames, "lblProduct", {"edtProduct"}); };
    const auto passwordOk = [&] {
        dialogOk(MainForm->PWChangeOwn, "lblNewPassword", {"edtNewPassword", "edtNewPassword1"});
    };
    const auto accessCodeOk = [] {
        onNextModal([](QWidget* w) {
            ASSERT_EQ(w, frmSecCode);
            frmSecCode->CodeEnt->setText(QStringLiteral("1234"));
            frmSecCode->DoneBtn->click();
        });
        MainForm->btnSecCode->click();
    };
    // Saved once with room, the configuration is saved over itself.
    MainForm->FileSeams.AskSaveFileName = [this](QWidget*, const files::FileDialogRequest&) {
        return std::optional<QString>(dir.file("Shop.C64R"));
    };
    const auto cannotWrite = [this](const char* file) {
        return "Cannot write \"" + QDir::toNativeSeparators(dir.file(file)) + "\": " +
               platform::messageText(platform::own_text::FileSizeLimit);
    };
    const QString modemParams = "Cannot write the store entry ModemParams";
    const QString logins = "Cannot write the store entry preferences";
    const QString settings = cannotWrite("QMX64.XXX");
    const QString texts = cannotWrite("ENG.INI");
    const QString systemLog = cannotWrite("QMXSYSTEM.LOG");
    const QString registry = cannotWrite("Registry.ini");
    const QString configuration = cannotWrite("Shop.C64R");
    struct Step {
        const char* what;
        rlim_t limit; // the most a file may hold; 0: room enough
        std::function<void()> run;
        QStringList told; // what the one box says, line by line (none: no box)
        int modems;       // in the table and the combo afterwards
    };
    const Step steps[] = {
        {"Add on a full disk", 1024, [&] { add("Second"); }, {modemParams}, 1},
        {"Add with room", 0, [&] { add("Second"); }, {}, 2},
        {"Add on a full disk again", 1024, [&] { add("Third"); }, {modemParams}, 2},
        {"OK on a full disk", 1024, modemOk, {modemParams, settings, systemLog, registry}, 2},
        {"OK on a full disk again", 1024, modemOk, {modemParams, settings, systemLog, registry}, 2},
        {"the headings' OK on a full disk", 1024, headingsOk, {logins, texts}, 2},
        {"the own password's OK on a full disk", 1024, passwordOk, {logins, texts}, 2},
        // The language file's edits that the two OKs before could not write are
        // not carried: the access code's own OK changed nothing in it.
        {"the access code's OK on a full disk", 1024, accessCodeOk, {systemLog}, 2},
        {"a configuration saved with room", 0, [] { MainForm->btnSaveClick(); }, {}, 2},
        {"saved over itself on a full disk", 512, [] { MainForm->btnSaveClick(); }, {configuration}, 2},
        {"Exit on a full disk", 1024, [this] { exitProgram(); }, {modemParams, settings, systemLog}, -1},
    };
    for (const Step& step : steps) {
        boxTexts.clear();
        boxesWithoutIcon = 0;
        {
            std::optional<FileSizeLimit> limit;
            if (step.limit)
                limit.emplace(step.limit);
            step.run();
            platform::dispatchPending();
        }
        if (step.told.isEmpty()) {
            EXPECT_TRUE(boxTexts.isEmpty()) << step.what << ": " << boxTexts.join("\n--\n").toStdString();
        } else {
            ASSERT_EQ(boxTexts.size(), 1) << step.what << ": " << boxTexts.join("\n--\n").toStdString();
            EXPECT_EQ(boxesWithoutIcon, 0) << step.what << ": the error icon";
            const QStringList lines = boxTexts[0].split('\n');
            for (const QString& t : step.told)
                EXPECT_EQ(lines.filter(t).size(), 1) << step.what << ": " << boxTexts[0].toStdString();
        }
        if (step.modems >= 0) {
            EXPECT_EQ(frmModem->table().count(), step.modems) << step.what;
            EXPECT_EQ(frmModem->cbModemType->count(), step.modems) << step.what;
        }
    }
    operators::Operators().currentLogin = nullptr;
}

// What a save told as not done was to store is not written later by another
// operation that saves the same entry or file: each row makes one change on a
// full disk, then saves the same entry or file with room, and reads the file
// back, where the old value stands.
TEST_F(TranslationSaves, AChangeToldAsNotSavedIsNotWrittenByTheNextSave)
{
    firstRun();
    // The registry larger than the limit below, as the store and the language files are.
    dir.write("Registry.ini", dir.read("Registry.ini") + "\r\n[Notes]\r\nText=" + QByteArray(2000, 'n') + "\r\n");
    // Exit saves the modem table as the program's does: only when it changed.
    const auto startWithExitSave = [this] {
        start();
        MainForm->Hooks.SaveModemTable = [] { frmModem->SaveChangedModemTable(); };
    };
    startWithExitSave();
    operators::OperatorState& ops = operators::Operators();
    ops.currentLogin = &ops.loginList.back(); // the service login: every right it needs here
    const auto entryInFile = [this](const char* name) {
        QFile::remove(dir.file("copy.CF"));
        EXPECT_TRUE(QFile::copy(dir.file("QMX64.CF"), dir.file("copy.CF")));
        TKestoCompoundFile copy(QString(), QString(), 512);
        copy.Open(dir.file("copy.CF"));
        QByteArray bytes;
        copy.OpenFile(QString::fromLatin1(name), bytes);
        return bytes;
    };
    const auto loginsInFile = [&] {
        const auto entry = operators::parsePreferences(entryInFile("preferences"));
        return entry ? entry->records : std::vector<operators::LoginRecord>{};
    };
    const auto hashInFile = [&](const char* login) {
        for (const operators::LoginRecord& r : loginsInFile())
            if (operators::namesEqualIgnoringCase(r.name.text(), login))
                return int(r.hash);
        return -1;
    };
    const auto productInFile = [&] {
        const auto entry = operators::parsePreferences(entryInFile("preferences"));
        return entry ? entry->header.productName.text() : QByteArray();
    };
    // A password manager's OK, in the mode its menu item gives.
    const auto passwords = [](QAction* item, const QString& login, const QString& password) {
        onNextModal([login, password](QWidget* w) {
            if (!login.isEmpty())
                w->findChild<QLineEdit*>("edtLoginName")->setText(login);
            w->findChild<QLineEdit*>("edtNewPassword")->setText(password);
            w->findChild<QLineEdit*>("edtNewPassword1")->setText(password);
            w->findChild<QPushButton*>("btnOK")->click();
        });
        item->trigger();
    };
    const auto headings = [](const QString& product) {
        onNextModal([product](QWidget* w) {
            w->findChild<QLineEdit*>("edtProduct")->setText(product);
            w->findChild<QPushButton*>("btnOK")->click();
        });
        MainForm->ChngNames->trigger();
    };
    const auto modemOk = [](const std::function<void()>& change) {
        onNextModal([change](QWidget* w) {
            ASSERT_EQ(w, frmModem);
            change();
            frmModem->DoneBtn->click();
        });
        MainForm->Modem1->trigger();
    };
    const auto registryModem = [this] {
        return platform::IniFile(dir.file("Registry.ini")).readString("Software\\Security\\Modem", "InitCmd");
    };
    // A second modem, so that a row can choose another one.
    addModem("Second");
    ASSERT_EQ(frmModem->table().count(), 2);
    const std::uint16_t serviceHash = ops.currentLogin->hash;
    const QByteArray filePassword = ops.filePassword;
    int chosen = -1; // the modem the table has chosen before a row chooses the other

    struct Row {
        const char* what;
        std::function<void()> failing; // on a full disk: told as not saved
        std::function<void()> then;    // with room: saves the same entry or file
        std::function<bool()> oldStands;
    };
    const Row rows[] = {
        {"the own password", [&] { passwords(MainForm->PWChangeOwn, {}, "newpw"); },
         [&] { headings("After own password"); },
         [&] { return hashInFile("LYNXORE") == serviceHash && ops.currentLogin->hash == serviceHash; }},
        {"a new login", [&] { passwords(MainForm->PWCreateNew, "NEWBIE", "newpw"); },
         [&] { headings("After new login"); }, [&] { return hashInFile("NEWBIE") == -1; }},
        {"the file password", [&] { passwords(MainForm->PWEditExisting, "WARDHOLM", "secret"); },
         [&] { headings("After file password"); },
         [&] { return hashInFile("WARDHOLM") == 0 && ops.filePassword == filePassword; }},
        {"the headings", [&] { headings("Not stored"); }, [&] { passwords(MainForm->PWChangeOwn, {}, "stored"); },
         [&] { return productInFile() == "After file password"; }},
        {"a modem added", [&] { addModem("Third"); }, [&] { modemOk([] {}); },
         [&] { return !entryInFile("ModemParams").contains("\r\nThird\r\n"); }},
        {"the modem chosen",
         [&] {
             chosen = frmModem->table().selected();
             modemOk([&] { frmModem->cbModemType->setCurrentIndex(1 - chosen); });
         },
         [&] { exitProgram(); startWithExitSave(); }, [&] { return frmModem->table().selected() == chosen; }},
        {"the modem's settings", [&] { modemOk([] { frmModem->InitializeEdit->setText("ATZ9"); }); },
         [] { platform::UserRegistry::setFileName(platform::UserRegistry::file().fileName()); }, // its end
         [&] { return registryModem() != "ATZ9"; }},
    };
    for (const Row& row : rows) {
        boxTexts.clear();
        {
            FileSizeLimit limit(1024);
            row.failing();
            platform::dispatchPending();
        }
        EXPECT_EQ(boxTexts.size(), 1) << row.what << ": told as not saved";
        boxTexts.clear();
        row.then();
        platform::dispatchPending();
        EXPECT_TRUE(boxTexts.isEmpty()) << row.what << ": " << boxTexts.join("\n--\n").toStdString();
        EXPECT_TRUE(row.oldStands()) << row.what;
    }
    operators::Operators().currentLogin = nullptr;
}

TEST_F(TranslationSaves, LaterStartCompletesWhatAFullFirstStartCouldNotWrite)
{
    // The default configuration the full first start built is not in the
    // store: the New after the login asks to save it first, and Cancel keeps it.
    question = "btnCancel";
    {
        FileSizeLimit limit(2048); // ulimit -f 2
        start();
        exitProgram();
    }
    EXPECT_FALSE(platform::IniFile(dir.file("ENG.INI")).sectionExists("TMainForm"));
    const QString told = boxTexts.join('\n');
    for (const QString& what : {"ENG.INI\": " + platform::messageText(platform::own_text::FileSizeLimit),
                                QStringLiteral("store entry default: Cannot write")})
        EXPECT_TRUE(told.contains(what)) << what.toStdString() << " in " << told.toStdString();
    EXPECT_FALSE(log.contains("Translation Updated"));

    log.clear();
    boxTexts.clear();
    start();
    exitProgram();
    EXPECT_TRUE(boxTexts.isEmpty()) << boxTexts.join('\n').toStdString();
    EXPECT_EQ(text("ENG.INI", "TMainForm", "btnExit.Caption"), "Exit");
    EXPECT_EQ(platform::IniFile(dir.file("ENG.INI")).readInteger("TUtility.MsgList.Items", "Count", 0),
              app::MessageCount);
    EXPECT_TRUE(platform::IniFile(dir.file("ENG-H.INI")).sectionExists("TMainForm"));
    EXPECT_GT(platform::IniFile(dir.file("ENG-P.INI")).sections().size(), 1);
}

// Exit pressed while the first start waits to write the built-in texts
// ends it with language files that lack some windows' sections: the next
// start writes every one that a whole first start writes.
TEST_F(TranslationSaves, LaterStartCompletesAFirstStartEndedInItsLanguageWait)
{
    const char* files[] = {"ENG.INI", "ENG-H.INI", "ENG-P.INI"};
    const auto sections = [this](const char* file) {
        QStringList names = platform::IniFile(dir.file(file)).sections();
        names.sort(Qt::CaseInsensitive);
        return names;
    };
    firstRun();
    QMap<QString, QStringList> whole;
    for (const char* file : files)
        whole[file] = sections(file);
    ASSERT_TRUE(whole["ENG.INI"].contains("ConfRep"));
    for (const QString& file : QDir(dir.path()).entryList(QDir::Files))
        QFile::remove(dir.file(file));

    bool pressed = false;
    duringWait = [&pressed] {
        if (!pressed && Utility && Utility->LanguageSetupCountdown > 0) {
            pressed = true;
            MainForm->btnExitClick();
        }
    };
    start();
    duringWait = nullptr;
    ASSERT_TRUE(pressed);
    DestroyProgramWindows();
    ASSERT_NE(sections("ENG.INI"), whole["ENG.INI"]) << "the first start was cut short";

    start();
    exitProgram();
    for (const char* file : files)
        EXPECT_EQ(sections(file), whole[file]) << file;
    log.clear();
    start();
    exitProgram();
    EXPECT_FALSE(log.contains("Translation Updated")) << "files that are whole are left alone";
}

} // namespace
