// The language manager on the program's real windows, in a scratch program folder.
#include "Language/LanguageRun.h"
#include "support/ModalGuard.h"
#include "Language/TfrmLanguage.h"
#include "app/ControlProperty.h"
#include "app/MessageTable.h"
#include "app/TDMod.h"
#include "app/TextStateProperties.h"
#include "app/TfrmLog.h"
#include "app/TfrmMessageBox.h"
#include "app/Utility.h"
#include "config/model/SectionDefaults.h"
#include "main/MainForm.h"
#include "main/ProgramWindows.h"
#include "operators/OperatorState.h"
#include "operators/TfrmLogin.h"
#include "platform/CodePage.h"
#include "printing/TAPrint.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/UserRegistry.h"
#include "platform/WaitUntil.h"
#include "support/TempDir.h"
#include "support/FileFaults.h"
#include "platform/MessageTexts.h"
#include "Language/LanguageRun.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Every translatable text of every window: window name, key, value. Texts
// are compared trimmed, as a language file holds them.
QString trimmedLines(const QStringList& lines)
{
    QStringList out;
    // Each line is trimmed before joining, so leading or trailing spaces a window adds to a list
    // item are not counted as a change.
    for (const QString& l : lines)
        out << l.trimmed();
    return out.join('\n');
}

QMap<QString, QString> allTexts()
{
    QMap<QString, QString> out;
    // findChildren returns only descendants, so MainForm is put in by hand; every child that is
    // its own window (a dialog, or a menu shown as a popup) is then added.
    QList<QWidget*> windows{MainForm};
    for (QWidget* w : MainForm->findChildren<QWidget*>())
        if (w->isWindow())
            windows << w;
    // The message table only joins the snapshot while Utility exists; without it the map simply
    // has no "Utility/MsgList" key.
    if (Utility)
        out["Utility/MsgList"] = trimmedLines(Utility->MsgList);
    for (QWidget* w : windows) {
        const QStringList keys = text_state::captionProperties(w) + text_state::hintProperties(w);
        const text_state::TextProperties both = text_state::textProperties(w);
        // The single textProperties walk must give exactly the captions followed by the hints, in
        // the same order as the two separate walks; otherwise the key list used below would not
        // match it.
        EXPECT_EQ(both.captions + both.hints, keys) << "one walk gives both lists of " << qPrintable(w->objectName());
        for (const QString& key : keys) {
            const QString id = w->objectName() + '/' + key;
            // List properties are read item by item and joined with newlines, so one translated
            // item changes the whole value for that key.
            if (control_property::isListProperty(key))
                out[id] = trimmedLines(control_property::readList(w, key).value_or(QStringList{"<none>"}));
            else
                out[id] = control_property::readText(w, key).value_or("<none>").trimmed();
        }
    }
    return out;
}

TEST_F(LanguageRun, FirstRunWritesTheEnglishFilesAndTheNextStartFindsThem)
{
    start();
    // The scratch folder starts empty, so this first start finds no language files at all.
    EXPECT_EQ(frmLanguage->NoLanguageFiles, 1);
    // Both the English set and the QMX64 working copies are checked: texts, hints (-H) and print
    // labels (-P). Each of the six must carry the English header.
    for (const char* f : {"ENG.INI", "ENG-H.INI", "ENG-P.INI", "QMX64.INI", "QMX64-H.INI", "QMX64-P.INI"}) {
        EXPECT_EQ(header(f, "LCID"), "2057") << f;
        EXPECT_EQ(header(f, "Short"), "ENG") << f;
        EXPECT_EQ(header(f, "Long"), "English") << f;
    }
    platform::IniFile eng(dir.file("ENG.INI"));
    EXPECT_EQ(eng.readString("TMainForm", "btnExit.Caption"), "Exit");
    EXPECT_EQ(eng.readInteger("TUtility.MsgList.Items", "Count", 0), app::MessageCount);
    EXPECT_EQ(eng.readString("TUtility.MsgList.Items", "Item100"), "Translation Updated");
    platform::IniFile hints(dir.file("ENG-H.INI"));
    EXPECT_TRUE(hints.valueExists("TMainForm", "Exit1.Hint"));
    // The key is written but left empty rather than filled with the menu item's caption.
    EXPECT_EQ(hints.readString("TMainForm", "Exit1.Hint"), "") << "a menu item's hint is not its caption";
    EXPECT_EQ(hints.readString("TfrmLogin", "btnDone.Hint"), hints.readString("TfrmLogin", "btnDone.Hint"));
    exitProgram();
    // Exit of a first run logs one more save of the texts, and only one.
    EXPECT_EQ(log.count("Translation Updated"), 1) << "the first run saves its texts once more at Exit";

    // The log is cleared so that the second run is judged only by its own entries.
    log.clear();
    start();
    // This time the files from the first run are found, so the flag is back to zero.
    EXPECT_EQ(frmLanguage->NoLanguageFiles, 0);
    EXPECT_EQ(menu(), QStringList{"ENG0=English"});
    // The title is built from the program name and the short code in brackets.
    EXPECT_EQ(MainForm->windowTitle(), "QMX64 [ENG]");
    exitProgram();
    EXPECT_FALSE(log.contains("Translation Updated")) << "without edits Exit writes no language file";
}

// The system's language as the program sees it, for the length of a scope.
struct SystemLocale {
    explicit SystemLocale(const QLocale& l) { QLocale::setDefault(l); }
    // The default goes back to the real system locale, so later tests are not run as if abroad.
    ~SystemLocale() { QLocale::setDefault(QLocale::system()); }
};

// German files beside the program: header, then the given sections.
void writeGerman(const TempDir& dir, const QByteArray& texts, const QByteArray& hints)
{
    // The same header goes into each of the three files; the print-label file gets nothing else.
    const QByteArray header = "[LANGUAGE]\r\nLCID=1031\r\nLong=German Standard\r\nShort=DEU\r\n";
    dir.write("DEU.INI", header + texts);
    dir.write("DEU-H.INI", header + hints);
    dir.write("DEU-P.INI", header);
}

TEST_F(LanguageRun, FirstStartAbroadTakesTheSystemsLanguageAndKeepsItAfterwards)
{
    // The German files are in place before the very first start, so that start picks a language by
    // the system locale instead of writing English.
    writeGerman(dir, "[TMainForm]\r\nbtnExit.Caption=Beenden\r\n", "[TMainForm]\r\nbtnExit.Hint=Programm beenden\r\n");
    {
        SystemLocale german(QLocale(QLocale::German, QLocale::Germany));
        start();
        EXPECT_EQ(MainForm->LanguageId, 1031);
        EXPECT_EQ(MainForm->LanguageCode, "DEU");
        EXPECT_EQ(MainForm->btnExit->text(), "Beenden");
        EXPECT_EQ(MainForm->btnExit->toolTip(), "Programm beenden");
        // Applying the language copies its three files over the QMX64 working copies, so they now
        // carry the DEU header.
        for (const char* f : {"QMX64.INI", "QMX64-H.INI", "QMX64-P.INI"})
            EXPECT_EQ(header(f, "Short"), "DEU") << f << ": the language's files are copied over the working copies";
        EXPECT_EQ(frmLanguage->NoLanguageFiles, 0);
        exitProgram();
    }
    // Later starts keep the language chosen, whatever the system's.
    SystemLocale english(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // The system now reports English, yet the language stored at the last Exit wins.
    start();
    EXPECT_EQ(MainForm->LanguageId, 1031);
    EXPECT_EQ(MainForm->btnExit->text(), "Beenden");
    exitProgram();
}

// The password manager and the headings editor, created for one use, read
// the sections a translator's file has for them.
TEST_F(LanguageRun, PasswordManagerAndHeadingsEditorTakeTheirTextsFromTheirSections)
{
    // Texts sit in sections named Password and frmHdng, and the hints in TfrmPassword and frmHdng.
    // The expected results show that each dialog reads from these sections.
    writeGerman(dir,
                "[Password]\r\nbtnCancel.Caption=Schliessen\r\nlblNewPassword.Caption=Neues Passwort\r\n"
                "[frmHdng]\r\nbtnCancel.Caption=Abbrechen\r\nlblProduct.Caption=Produktname\r\n",
                "[TfrmPassword]\r\nbtnOK.Hint=Speichern\r\n[frmHdng]\r\nbtnOK.Hint=Uebernehmen\r\n");
    SystemLocale german(QLocale(QLocale::German, QLocale::Germany));
    // A single operator named like the hooked login is made current, so the password dialog has
    // someone to change the password for.
    operators::LoginRecord self;
    self.name.setText("TRANS");
    operators::Operators().loginList = {self};
    operators::Operators().currentLogin = &operators::Operators().loginList.front();
    start();
    QStringList shown;
    // The check is queued with a zero timer before the click that opens the dialog. It then runs
    // inside the dialog's modal loop. It records each named control's text, adds "|tooltip" for
    // buttons, and closes the dialog with btnCancel so that the click returns.
    auto readAndClose = [&shown](const QStringList& names) {
        expectModalWindow();
        QTimer::singleShot(0, [&shown, names] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_TRUE(w);
            for (const QString& n : names) {
                auto* b = w->findChild<QAbstractButton*>(n);
                auto* l = w->findChild<QLabel*>(n);
                shown << n + '=' + (b ? b->text() : l ? l->text() : QString()) + (b ? '|' + b->toolTip() : QString());
            }
            w->findChild<QPushButton*>("btnCancel")->click();
        });
    };
    // It has to be armed before the click, because the click does not return until the dialog is
    // closed.
    readAndClose({"btnCancel", "lblNewPassword", "btnOK"});
    MainForm->PWChangeOwnClick();
    readAndClose({"btnCancel", "lblProduct", "btnOK"});
    MainForm->ChngNamesClick();
    // btnOK has no caption in the files, so it keeps "OK" but still takes its translated hint.
    EXPECT_EQ(shown, (QStringList{"btnCancel=Schliessen|", "lblNewPassword=Neues Passwort", "btnOK=OK|Speichern",
                                  "btnCancel=Abbrechen|", "lblProduct=Produktname", "btnOK=OK|Uebernehmen"}));
    exitProgram();
    // The operator state is global, so it is reset to keep the login set up here out of later
    // tests.
    operators::Operators() = operators::OperatorState{};
}

// The keys the Russian files change.
void ADD_FAILURE_IF_UNEXPECTED(const QString& key)
{
    // Six keys: the caption and hint of btnExit, the File1 title seen both in MainForm and as its
    // own window, the trimmed login button, and the message table.
    static const QStringList expected{"MainForm/btnExit.Caption", "MainForm/btnExit.Hint", "MainForm/File1.Caption", "File1/File1.Caption",
                                      "frmLogin/btnDone.Caption", "Utility/MsgList"};
    EXPECT_TRUE(expected.contains(key)) << key.toStdString();
}

// The fixture first runs the program once so the English files exist. It then writes a Russian set
// and a French text file, and starts again so the menu lists all three.
struct LanguageSwitch : LanguageRun {
    void SetUp() override
    {
        LanguageRun::SetUp();
        start();
        exitProgram(); // the first run leaves the English files
        log.clear();
        // Russian in Windows-1251, French in Windows-1252, each with a few keys.
        const QByteArray rus = platform::textToBytes(QString::fromUtf8(
            "[LANGUAGE]\r\nLCID=1049\r\nLong=Russian\r\nShort=RUS\r\n"
            "[TMainForm]\r\nbtnExit.Caption=Выход\r\nFile1.Caption=&Файл\r\n"
            "[Login]\r\nbtnDone.Caption=   Вход   \r\n"
            "[TUtility.MsgList.Items]\r\nCount=2\r\nItem0=без названия\r\nItem1=Ошибка\r\n"), 1251);
        dir.write("RUS.INI", rus);
        // The hint file's Long name differs from RUS.INI's; the menu shows "Russian", the one from
        // the text file.
        dir.write("RUS-H.INI", platform::textToBytes(QString::fromUtf8(
            "[LANGUAGE]\r\nLCID=1049\r\nLong=Русский\r\nShort=RUS\r\n[TMainForm]\r\nbtnExit.Hint=Закрыть программу\r\n"), 1251));
        // French comes with a text file only, without hint or print-label files.
        dir.write("FRA.INI", platform::textToBytes(QString::fromUtf8(
            "[LANGUAGE]\r\nLCID=1036\r\nLong=Français\r\nShort=FRA\r\n"
            "[TMainForm]\r\nbtnExit.Caption=Quitter\r\nbtnNew.Caption=Créer\r\n"), 1252));
        start();
    }
};

TEST_F(LanguageSwitch, ALanguageChangesExactlyItsKeysAndSwitchingBackRestoresEnglish)
{
    // Each menu item's object name is the short code followed by its position in the list, and its
    // text is the Long name.
    EXPECT_EQ(menu(), (QStringList{"ENG0=English", "FRA1=Français", "RUS2=Russian"}));
    const QMap<QString, QString> english = allTexts();
    const QByteArray rusBytes = dir.read("RUS.INI");
    // A picture of the window in each language is saved to the test output folder for a look by
    // eye.
    MainForm->grab().save(testOutputDir() + "/language-eng.png");

    switchTo("RUS");
    EXPECT_EQ(MainForm->LanguageCode, "RUS");
    EXPECT_EQ(MainForm->windowTitle(), "QMX64 [RUS]");
    // The current code page follows the language: 1251 here, and 1252 again after the return to
    // English below.
    EXPECT_EQ(platform::currentCodePage(), 1251);
    EXPECT_EQ(MainForm->btnExit->text(), QString::fromUtf8("Выход"));
    EXPECT_EQ(MainForm->btnExit->toolTip(), QString::fromUtf8("Закрыть программу"));
    EXPECT_EQ(MainForm->File1->title(), QString::fromUtf8("&Файл"));
    EXPECT_EQ(frmLogin->findChild<QPushButton*>("btnDone")->text(), QString::fromUtf8("Вход")) << "trimmed";
    EXPECT_EQ(TUtility::GetMessageText(0), QString::fromUtf8("без названия"));
    // Item 100 lies beyond Count=2, so it keeps its built-in English text.
    EXPECT_EQ(TUtility::GetMessageText(100), "Translation Updated") << "a short list keeps the built-in rest";
    // The default texts used for new records are compared as bytes in the language's code page,
    // not as Unicode.
    EXPECT_EQ(QByteArray::fromStdString(config::DefaultsMessageText(0)),
              platform::textToBytes(QString::fromUtf8("без названия"), 1251))
        << "factory-default record names take the language's texts, in its code page";
    // Everything else still shows the built-in English texts.
    QMap<QString, QString> now = allTexts();
    // Every key whose value differs from the English snapshot is counted, and each one must be in
    // the expected list. A count of 6 then shows that no other text moved.
    int changed = 0;
    for (auto it = english.begin(); it != english.end(); ++it)
        if (now.value(it.key()) != it.value()) {
            ++changed;
            ADD_FAILURE_IF_UNEXPECTED(it.key());
        }
    EXPECT_EQ(changed, 6) << "caption, hint, menu title (in the window and as its own), login button, messages";
    EXPECT_EQ(dir.read("RUS.INI"), rusBytes) << "a plain switch writes nothing into the language's file";
    // The QMX64 working copy now carries the Russian header, while RUS.INI itself stays byte for
    // byte.
    EXPECT_EQ(platform::IniFile(dir.file("QMX64.INI")).readString("LANGUAGE", "Short"), "RUS") << "working copy";
    MainForm->grab().save(testOutputDir() + "/language-rus.png");

    switchTo("FRA");
    EXPECT_EQ(MainForm->btnExit->text(), "Quitter");
    EXPECT_EQ(MainForm->btnNew->text(), QString::fromUtf8("Créer"));
    // French has no hint file, so the hint must fall back to English and not keep the Russian one.
    EXPECT_EQ(MainForm->btnExit->toolTip(), english.value("MainForm/btnExit.Hint")) << "no Russian left over";
    // French has no message table either, so message 0 is back to its built-in text.
    EXPECT_EQ(TUtility::GetMessageText(0), "untitled");
    EXPECT_FALSE(platform::IniFile(dir.file("FRA.INI")).valueExists("TMainForm", "btnStart.Caption"))
        << "nothing of the previous language is written into the new one";

    switchTo("ENG");
    // After returning to English the whole snapshot must match the one taken before any switch.
    EXPECT_EQ(allTexts(), english);
    EXPECT_EQ(platform::currentCodePage(), 1252);
    exitProgram();
    EXPECT_FALSE(log.contains("Translation Updated"));
}

// A switch whose working copy of the language cannot be written keeps the
// copy as it was and tells it in the switch's one box.
TEST_F(LanguageSwitch, AWorkingCopyThatCannotBeWrittenIsToldAndKept)
{
    // Each box is recorded as its lines joined by newlines and answered with OK.
    QStringList boxes;
    TUtility::setMessageBoxAnswerer([&boxes](TfrmMessageBox& box) {
        boxes << box.Lines().join('\n');
        return QStringLiteral("btnOK");
    });
    const QByteArray before = dir.read("QMX64.INI");
    // RUS.INI must be larger than the 128-byte limit, so that copying it over the working copy
    // fails.
    ASSERT_GT(dir.read("RUS.INI").size(), 128);
    {
        FileSizeLimit limit(128);
        switchTo("RUS");
        // Events the switch queued are run while the size limit still holds, so any box they raise
        // is caught here.
        platform::dispatchPending();
    }
    // The language still changes even though its working copy could not be written.
    EXPECT_EQ(MainForm->LanguageCode, "RUS");
    EXPECT_EQ(dir.read("QMX64.INI"), before);
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n--\n").toStdString();
    const QString told = "Cannot write \"" + QDir::toNativeSeparators(dir.file("QMX64.INI")) + "\": " +
                         platform::messageText(platform::own_text::FileSizeLimit);
    // The failure line must appear exactly once in that single box.
    EXPECT_EQ(boxes[0].split('\n').count(told), 1) << boxes[0].toStdString();
}

TEST_F(LanguageSwitch, PendingEditsGoIntoTheLanguageTheyWereMadeIn)
{
    switchTo("RUS");
    // The pending flag is set by hand, so the live texts of the windows count as unsaved edits in
    // Russian.
    frmLanguage->TranslationPending = 1; // as the text editor leaves it
    MainForm->btnExit->setText(QString::fromUtf8("Уйти"));
    frmLogin->findChild<QPushButton*>("btnDone")->setText(QString::fromUtf8("Войти"));
    // The switch first saves the pending edits into the language being left, then loads French.
    switchTo("FRA");
    // Saved in the Russian file, in its code page.
    const QByteArray rus = dir.read("RUS.INI");
    // The saved lines are found as Windows-1251 bytes, the Russian file's code page.
    EXPECT_TRUE(rus.contains(platform::textToBytes(QString::fromUtf8("btnExit.Caption=Уйти"), 1251)));
    EXPECT_TRUE(rus.contains(platform::textToBytes(QString::fromUtf8("btnDone.Caption=Войти"), 1251)));
    EXPECT_EQ(MainForm->btnExit->text(), "Quitter");
    // After the save and switch the pending flag is cleared and the switched flag is set.
    EXPECT_EQ(frmLanguage->TranslationPending, 0);
    EXPECT_EQ(frmLanguage->LanguageSwitched, 1);
    exitProgram();
    EXPECT_FALSE(log.contains("Translation Updated")) << "the switch saved them already";
}

// A modem name and a heading that the store keeps in the code page they were
// typed in show in the code page of the language in use, after a switch as
// after a start, and their bytes stay whole throughout.
TEST_F(LanguageSwitch, StoredNamesShowInTheCodePageOfTheLanguageInUse)
{
    operators::Operators().currentLogin = &operators::Operators().loginList.back(); // may change the headings
    switchTo("RUS");
    const QString modem = QString::fromUtf8("Модем Zyxel");
    const QString product = QString::fromUtf8("Охрана");
    // The added modem becomes the table's second entry, which the checks below read at index 1.
    addModem(modem);
    // The heading editor opened by ChngNames gets the product name typed into it and is confirmed
    // with OK.
    onNextModal([product](QWidget* w) {
        w->findChild<QLineEdit*>("edtProduct")->setText(product);
        w->findChild<QPushButton*>("btnOK")->click();
    });
    MainForm->ChngNames->trigger();
    // The store is expected to keep the bytes as typed under Russian, whatever language is in use
    // later.
    const QByteArray modemBytes = platform::textToBytes(modem, 1251);
    const QByteArray productBytes = platform::textToBytes(product, 1251);
    const auto restart = [this] {
        exitProgram();
        start();
    };
    // Each step does one action, then checks that the stored bytes are unchanged and that the
    // displayed text is those bytes decoded in the step's code page.
    const struct {
        const char* what;
        std::function<void()> run;
        int codePage; // the one the names show in
    } steps[] = {
        {"typed in Russian", [] {}, 1251},
        {"switched to English", [this] { switchTo("ENG"); }, 1252},
        {"started again in English", restart, 1252},
        {"switched back to Russian", [this] { switchTo("RUS"); }, 1251},
        {"started again in Russian", restart, 1251},
    };
    for (const auto& step : steps) {
        step.run();
        ASSERT_EQ(frmModem->table().count(), 2) << step.what;
        EXPECT_EQ(frmModem->table().entries()[1].name(), modemBytes) << step.what;
        EXPECT_EQ(operators::Operators().header.productName.text(), productBytes) << step.what;
        // Under English the same 1251 bytes are decoded as 1252, so the text on screen changes
        // while the store does not.
        EXPECT_EQ(frmModem->cbModemType->itemText(1), platform::bytesToText(modemBytes, step.codePage)) << step.what;
        EXPECT_EQ(MainForm->lblProductName->text(), platform::bytesToText(productBytes, step.codePage)) << step.what;
    }
    exitProgram();
    // The operator state is global, so it is reset for the tests that follow.
    operators::Operators() = operators::OperatorState{};
}

TEST_F(LanguageRun, APrintLabelTranslationIsShownAfterStartUp)
{
    start();
    exitProgram();
    platform::IniFile labels(dir.file("ENG-P.INI"));
    // The first run has stored the print lists in ENG-P.INI; the English name of the first item is
    // checked before it is replaced.
    ASSERT_EQ(labels.readString("TAPrint.UsePrnt.Items", "Item0"), "User Information") << "the first run stored the lists";
    // The language's own file is edited, not the working copy. The next start copies it over the
    // working copy.
    labels.writeString("TAPrint.UsePrnt.Items", "Item0", "Benutzer");
    start();
    // The translation shows through the label lookup and also in the lists a print job uses.
    EXPECT_EQ(APrint->GetLabel(2, 0), "Benutzer");
    EXPECT_EQ(APrint->Labels().lists[2].value(0), "Benutzer") << "a print job takes the translation";
    // List 0 is not kept in the file, so it always keeps its built-in text.
    EXPECT_EQ(APrint->GetLabel(0, 0), "64 Zone Panel") << "the general list is not stored";
    exitProgram();
}

TEST_F(LanguageRun, HostileCodesAndNamesAreSkipped)
{
    start();
    exitProgram();
    // These files are skipped: a short code of "..", a code with a slash, a code of four letters,
    // an LCID of 1033, and a file with no LCID.
    dir.write("AAA.INI", "[LANGUAGE]\r\nLCID=1049\r\nLong=Dots\r\nShort=..\r\n");
    dir.write("BBB.INI", "[LANGUAGE]\r\nLCID=1049\r\nLong=Slash\r\nShort=a/b\r\n");
    dir.write("CCC.INI", "[LANGUAGE]\r\nLCID=1049\r\nLong=Four\r\nShort=ABCD\r\n");
    dir.write("DDD.INI", "[LANGUAGE]\r\nLCID=1033\r\nLong=Outside\r\nShort=DDD\r\n");
    dir.write("EEE.INI", "[LANGUAGE]\r\nLong=No id\r\nShort=EEE\r\n");
    // A damaged settings file names a store outside the program's forms.
    platform::IniFile reg(dir.file("QMX64.XXX"));
    reg.writeString("TMainForm", "edtINIFile.Text", "..\\..\\victim.INI");
    start();
    EXPECT_EQ(menu(), QStringList{"ENG0=English"});
    // The store name is left empty, so the store stays on the working copy.
    EXPECT_EQ(DMod->IniFile.storeName(), "") << "the store stays on the working copy";
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    // No file may have been created from the rejected codes or from the store name.
    for (const QString& f : files)
        EXPECT_FALSE(f.startsWith("..") || f.contains("ABCD") || f.contains("victim")) << f.toStdString();
    exitProgram();
}

// A language file over the reader's cap is never replaced by what was read
// of it (its header alone): the menu leaves out a text file it cannot read
// and says why, and applying a language whose hint file it cannot read
// tells the user and leaves that file as it is, at the switch and at Exit.
TEST_F(LanguageRun, ALanguageFileTooLargeToReadIsNeitherListedNorRewritten)
{
    start();
    exitProgram();
    QByteArray hints;
    // Lines are added until the text is over 16 MiB, so the file is over the reader's cap.
    while (hints.size() <= 16 * 1024 * 1024)
        hints += "btnLoad.Hint=Konfiguration aus einer Datei laden\r\n";
    const QByteArray german = "[LANGUAGE]\r\nLCID=1031\r\nLong=German Standard\r\nShort=DEU\r\n";
    dir.write("DEU.INI", german + "[TMainForm]\r\nbtnExit.Caption=Beenden\r\n");
    dir.write("DEU-H.INI", german + "[TMainForm]\r\n" + hints);
    dir.write("DEU-P.INI", german);
    // The French text file itself is too large, while for German only the hint file is.
    dir.write("FRA.INI", "[LANGUAGE]\r\nLCID=1036\r\nLong=French\r\nShort=FRA\r\n[TMainForm]\r\n" + hints);
    const QByteArray germanHints = dir.read("DEU-H.INI");
    const QByteArray french = dir.read("FRA.INI");
    QStringList boxes;
    TUtility::setMessageBoxAnswerer([&](TfrmMessageBox& box) {
        boxes << box.Lines().join(' ');
        return QStringLiteral("btnOK");
    });

    start();
    // French is left out of the menu; German stays, because its text file reads whole.
    EXPECT_EQ(menu(), (QStringList{"DEU0=German Standard", "ENG1=English"}));
    EXPECT_TRUE(log.contains("\"FRA.INI\" is not in the Language menu: the file is too large")) << log.join("\n").toStdString();
    switchTo("DEU");
    // Events are processed so that the box the switch raises is shown and recorded.
    QCoreApplication::processEvents();
    EXPECT_EQ(MainForm->btnExit->text(), "Beenden") << "the files that read whole are used";
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n").toStdString();
    EXPECT_TRUE(boxes[0].contains("DEU-H.INI") && boxes[0].contains("too large")) << boxes[0].toStdString();
    exitProgram();
    // Neither oversized file was rewritten from the header that was read of it.
    EXPECT_EQ(dir.read("DEU-H.INI"), germanHints);
    EXPECT_EQ(dir.read("FRA.INI"), french);
}

// Start-up is run by hand, so none of the start() hooks apply, only the two set here.
TEST_F(LanguageRun, AFailingLanguageSelectionEndsTheProgramBeforeTheLogin)
{
    CreateProgramWindows();
    MainForm->Timer->stop();
    MainForm->Timer1->stop();
    bool loginShown = false;
    MainForm->Hooks.ExecuteLogin = [&] { return loginShown = true; };
    // Building the language menu throws during FormShow.
    MainForm->Hooks.BuildLanguageMenu = [](const QString&) { throw std::runtime_error("cannot build the menu"); };
    platform::for_tests::ScopedWaitStep tick([] { MainForm->Timer1Timer(); });
    MainForm->FormShow();
    EXPECT_FALSE(loginShown);
    // The program must have finished its exit without showing the login.
    EXPECT_TRUE(MainForm->ExitFinished());
}

TEST_F(LanguageRun, AStoreThatDoesNotOpenIsToldInTheLanguageLastInUse)
{
    start();
    exitProgram();
    // German for the store's damage, its reason and the box's caption; the
    // rest of the table as built in.
    QByteArray deu = "[LANGUAGE]\r\nLCID=1031\r\nLong=Deutsch\r\nShort=DEU\r\n[TUtility.MsgList.Items]\r\n";
    // The table gets the full count, so no message falls back to the built-in list through a short
    // Count.
    deu += "Count=" + QByteArray::number(app::MessageCount) + "\r\n";
    for (int n = 0; n < app::MessageCount; ++n) {
        const QMap<int, QString> german{{1, "Fehler"},
                                        {platform::own_text::StoreDamaged, "Die Ablage ist beschädigt: %s"},
                                        {platform::own_text::StoreCutShort, "die Datei ist zu kurz"}};
        // Any message not given in German keeps its built-in English text.
        const QString text = german.value(n, QString::fromLatin1(app::builtInMessages()[n]));
        // The message text is written in Windows-1252, the code page a German file is read in.
        deu += "Item" + QByteArray::number(n) + "=" + platform::textToBytes(text, 1252) + "\r\n";
    }
    dir.write("DEU.INI", deu);
    start();
    // The switch is followed by Exit, which stores DEU as the language for the next start.
    switchTo("DEU");
    exitProgram();
    QFile store(dir.file("QMX64.CF"));
    ASSERT_TRUE(store.resize(1024)) << "two of its blocks left";

    QStringList boxes;
    TUtility::setMessageBoxAnswerer([&](TfrmMessageBox& box) {
        boxes << box.windowTitle() + ": " + box.memMessage->toPlainText();
        return QStringLiteral("btnOK");
    });
    // This start finds the store cut short. The box caption is message 1 in German, and the
    // message fills StoreDamaged's %s with the German reason.
    start();
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes.first(), QString::fromUtf8("Fehler: Die Ablage ist beschädigt: die Datei ist zu kurz"));
}

TEST_F(LanguageRun, FontsFollowTheLanguageGroup)
{
    start();
    QWidget form;
    QWidget* control = new QWidget(&form);
    // FontSize is the size the Greek case below expects on the form.
    frmLanguage->FontSize = 9;
    MainForm->LanguageId = 1054; // Thai
    // With the Thai LanguageId and a third argument of 9, the control gets Tahoma at 20 points.
    frmLanguage->SetControlFont(&form, control, 9);
    EXPECT_EQ(control->font().family(), "Tahoma");
    EXPECT_EQ(control->font().pointSize(), 20);
    MainForm->LanguageId = 1032; // Greek: the form takes size and Arial too
    // For Greek with argument 1, the form takes FontSize and the control gets a "charset" property
    // of 161.
    frmLanguage->SetControlFont(&form, control, 1);
    EXPECT_EQ(form.font().pointSize(), 9);
    EXPECT_EQ(control->property("charset").toInt(), 161);
    MainForm->LanguageId = 1037; // Hebrew
    frmLanguage->SetControlFont(&form, control, 2);
    // For Hebrew the control is laid out right to left.
    EXPECT_EQ(control->layoutDirection(), Qt::RightToLeft);
    MainForm->LanguageId = 2057;
    frmLanguage->SetControlFont(&form, control, 6);
    EXPECT_EQ(control->layoutDirection(), Qt::RightToLeft) << "a switch never sets left to right";
    QStringList boxes;
    TUtility::setMessageBoxAnswerer([&](auto&) { boxes << "box"; return QStringLiteral("btnOK"); });
    // An argument of 3 shows exactly one message box.
    frmLanguage->SetControlFont(&form, control, 3);
    EXPECT_EQ(boxes.size(), 1) << "Language Switch Error";
    exitProgram();
}

} // namespace
