// The language manager on a small host of its own, without the program's
// main window: what it reads from its host, what it sets in the host's
// language state and which of the host's actions it calls.
#include "Language/LanguageHost.h"
#include "Language/LanguageServices.h"
#include "Language/TfrmLanguage.h"
#include "Language/TfrmRadioGroup.h"
#include "app/StateObjects.h"
#include "app/TDMod.h"
#include "app/Utility.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/SystemLanguage.h"
#include "printing/TAPrint.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>

namespace {

using language::FileKind;

// Records in calls, in order, each action the language manager takes on the host. The getters
// return fields the tests set directly, so each test controls what the manager reads.
class FakeLanguageHost : public language::LanguageHost {
public:
    // The initialiser list uses window, which is declared first and so already exists. captions
    // works through dmod.IniFile and hints through dmod.IniFile1, each tracking one btnExit key of
    // the TMainForm section.
    explicit FakeLanguageHost(TDMod& dmod)
        : menu(window.menuBar()->addMenu(QStringLiteral("&Language")))
        , exitButton(new QPushButton(QStringLiteral("Exit"), &window))
        , captions(&window, &dmod.IniFile, QStringLiteral("TMainForm"), {QStringLiteral("btnExit.Caption")})
        , hints(&window, &dmod.IniFile1, QStringLiteral("TMainForm"), {QStringLiteral("btnExit.Hint")})
    {
        // Set to match the btnExit prefix of the keys the two states track.
        exitButton->setObjectName(QStringLiteral("btnExit"));
        captions.setActive(true);
        hints.setActive(true);
    }

    QMainWindow window;
    QMenu* menu;
    QPushButton* exitButton;
    ComponentState captions, hints;
    language::LanguageState state;
    // Starts as the design text, which the first test treats as nothing saved.
    QString savedId = QStringLiteral("lblLocaleID");
    std::map<FileKind, QString> storeNames;
    QStringList calls; // the actions, in order
    int connectedItems = 0;

    language::LanguageState& languageState() override { return state; }
    QString savedLanguageId() const override { return savedId; }
    void setSavedLanguageId(const QString& text) override { savedId = text; }
    // A kind that was never set reads as an empty string.
    QString storeFileName(FileKind kind) const override
    {
        const auto it = storeNames.find(kind);
        return it == storeNames.end() ? QString() : it->second;
    }
    void setStoreFileName(FileKind kind, const QString& name) override { storeNames[kind] = name; }
    QMainWindow* mainWindow() override { return &window; }
    QString programName() const override { return QStringLiteral("QMX64"); }
    QMenu* languageMenu() override { return menu; }
    void connectLanguageItem(QAction* item) override
    {
        ++connectedItems;
        // The item's Tag property carries the language id. The handler does nothing while the
        // global frmLanguage is null, and the connection lives only as long as the item does.
        QObject::connect(item, &QAction::triggered, item, [item] {
            if (frmLanguage)
                frmLanguage->SwitchLanguage(item->property("Tag").toInt());
        });
    }
    ComponentState* captionState() override { return &captions; }
    ComponentState* hintState() override { return &hints; }
    // The host has no event lists, so the manager receives four null pointers.
    std::array<QListWidget*, 4> eventTextLists() override { return {}; }
    void setStatusText(int panel, const QString& text) override
    {
        calls << QStringLiteral("status %1: %2").arg(panel).arg(text);
    }
    void addLogEntry(const QString& text) override { calls << QStringLiteral("log: ") + text; }
    QWidget* createSavingNotice() override
    {
        calls << QStringLiteral("saving notice");
        // The null result runs the switch with no notice widget.
        return nullptr;
    }
    // Reports a logged-in translator, so the editor paths under test run.
    bool translatorLoggedIn() override { return true; }
    void applyFormFont(QWidget*, ComponentState*) override { calls << QStringLiteral("form font"); }
    void translateButtons() override { calls << QStringLiteral("translate buttons"); }
    void refreshMainWindowTexts() override { calls << QStringLiteral("refresh texts"); }
};

// Builds the LANGUAGE section with CRLF line ends and appends body. For example, (1031, "Deutsch",
// "DEU") gives LCID=1031, Long=Deutsch and Short=DEU.
QByteArray languageFile(int lcid, const char* longName, const char* code, const QByteArray& body = {})
{
    return "[LANGUAGE]\r\nLCID=" + QByteArray::number(lcid) + "\r\nLong=" + longName + "\r\nShort=" + code +
           "\r\n" + body;
}

struct LanguageHostTest : ::testing::Test {
    TempDir dir;
    // Captured when the fixture is built, before SetUp changes the directory, so TearDown can go
    // back to it.
    QString savedCwd = QDir::currentPath();
    // Declared before host, so host's constructor receives a dmod that is already built.
    TDMod dmod;
    FakeLanguageHost host{dmod};

    void SetUp() override
    {
        // The relative store names below then resolve inside the temporary directory.
        QDir::setCurrent(dir.path());
        platform::setPaths(platform::Paths(dir.path(), dir.path()));
        // Where the program's start-up points the stores on a run in English.
        dmod.IniFile.setStoreName(".\\ENG.INI");
        dmod.IniFile1.setStoreName(".\\ENG-H.INI");
        dmod.IniFile2.setStoreName(".\\ENG-P.INI");
    }
    void TearDown() override
    {
        // Resets the process-wide code page, which a test may have changed, so later tests start
        // from 1252.
        platform::setCurrentCodePage(1252);
        QDir::setCurrent(savedCwd);
    }
    // English and German files of one caption and hint each.
    void writeTwoLanguages()
    {
        // Each language has a text, a hint and a print file; only the text and hint files carry a
        // btnExit entry.
        dir.write("ENG.INI", languageFile(2057, "English", "ENG", "[TMainForm]\r\nbtnExit.Caption=Exit\r\n"));
        dir.write("ENG-H.INI", languageFile(2057, "English", "ENG", "[TMainForm]\r\nbtnExit.Hint=Leave\r\n"));
        dir.write("ENG-P.INI", languageFile(2057, "English", "ENG"));
        dir.write("DEU.INI", languageFile(1031, "Deutsch", "DEU", "[TMainForm]\r\nbtnExit.Caption=Beenden\r\n"));
        dir.write("DEU-H.INI", languageFile(1031, "Deutsch", "DEU", "[TMainForm]\r\nbtnExit.Hint=Verlassen\r\n"));
        dir.write("DEU-P.INI", languageFile(1031, "Deutsch", "DEU"));
    }
    QAction* menuItem(const QString& code) const
    {
        // Items are found by the start of their object name, which the menu test expects to be the
        // code followed by a position, as in "DEU0".
        for (QAction* a : host.menu->actions())
            if (a->objectName().startsWith(code))
                return a;
        return nullptr;
    }
};

TEST_F(LanguageHostTest, TakesTheSavedLanguageIdOrTheSystemsWhenThereIsNone)
{
    // The saved text resolves against this id: "lblLocaleID", "0" and "garbled" all fall back to
    // it, while " 1031 " is taken as is, spaces included.
    const qint32 system = platform::systemDefaultLanguageId();
    const struct {
        const char* saved;
        qint32 id;
        const char* savedAfter;
    } cases[] = {
        {"lblLocaleID", system, nullptr}, // the design text: nothing was saved yet
        {"0", system, nullptr},
        {"garbled", system, nullptr},
        {" 1031 ", 1031, " 1031 "},
    };
    for (const auto& c : cases) {
        host.savedId = QString::fromLatin1(c.saved);
        // Cleared before each construction so a value left from the previous case cannot pass the
        // check.
        host.state.LanguageId = 0;
        // Construction alone reads the saved id and resolves it.
        TfrmLanguage lang(&host);
        EXPECT_EQ(host.state.LanguageId, c.id) << c.saved;
        // A null savedAfter means the saved text must now be the system id written in decimal.
        EXPECT_EQ(host.savedId, c.savedAfter ? QString::fromLatin1(c.savedAfter) : QString::number(system)) << c.saved;
    }
}

TEST_F(LanguageHostTest, BuildsTheHostsMenuAndSelectsTheSavedLanguage)
{
    writeTwoLanguages();
    // LCID 0 marks a file of no known language; it must be logged and kept off the menu.
    dir.write("XYZ.INI", languageFile(0, "Nowhere", "XYZ"));
    host.savedId = "1031";
    TfrmLanguage lang(&host);
    lang.BuildLanguageMenu("QMX64");

    // DEU takes position 0 and ENG position 1 in the item names.
    ASSERT_TRUE(menuItem("DEU0") && menuItem("ENG1"));
    EXPECT_EQ(host.menu->actions().size(), 2) << "a file of no known language stays off the menu";
    EXPECT_EQ(host.connectedItems, 2);
    EXPECT_EQ(menuItem("DEU")->text(), "Deutsch");
    EXPECT_EQ(menuItem("DEU")->property("Tag").toInt(), 1031);

    // Saved id 1031 selects German, and with it the code, the text file and the print file.
    EXPECT_EQ(host.state.LanguageId, 1031);
    EXPECT_EQ(host.state.LanguageCode, "DEU");
    EXPECT_EQ(host.state.LanguageTextFile, ".\\DEU.INI");
    EXPECT_EQ(host.state.LanguagePrintFile, ".\\DEU-P.INI");
    // The working hint file is named after the program, not after the language.
    EXPECT_EQ(host.state.WorkingHintFile, "QMX64-H.INI");
    EXPECT_EQ(host.storeFileName(FileKind::Text), ".\\DEU.INI");
    EXPECT_EQ(host.storeFileName(FileKind::Hint), ".\\DEU-H.INI");
    EXPECT_EQ(host.savedId, "1031");
    // The selected language's text file is copied to the working file named after the program.
    EXPECT_EQ(dir.read("QMX64.INI"), dir.read("DEU.INI")) << "the working copies hold the language selected";
    EXPECT_EQ(host.window.windowTitle(), "QMX64 [DEU]");

    ASSERT_FALSE(host.calls.isEmpty());
    // Panel 2 shows a file name while the files are scanned and is cleared to an empty text when
    // the scan is done.
    EXPECT_TRUE(host.calls.contains("status 2: DEU.INI")) << host.calls.join(" | ").toStdString();
    const QStringList logged = host.calls.filter(QRegularExpression("^log: .*XYZ\\.INI"));
    EXPECT_EQ(logged.size(), 1) << host.calls.join(" | ").toStdString();
    EXPECT_EQ(host.calls.last(), "status 2: ");
    EXPECT_FALSE(host.calls.contains("refresh texts")) << "the start-up's selection applies nothing";
}

// A switch from the host's menu saves pending edits into the old language's
// files, re-points the stores and restores the host's captions and hints
// from the new ones, and calls the host's actions in the order of a switch.
TEST_F(LanguageHostTest, SwitchFromTheMenuSavesPendingEditsAndRestoresTheHostsTexts)
{
    writeTwoLanguages();
    host.savedId = "2057";
    TfrmLanguage lang(&host);
    lang.BuildLanguageMenu("QMX64");
    ASSERT_EQ(host.state.LanguageCode, "ENG");
    // Loads the English caption and hint into the widgets, so the edit below starts from them.
    host.captions.restore(); // as the program's start-up does
    host.hints.restore();
    // An unsaved widget edit that TranslationPending marks as waiting to be stored.
    host.exitButton->setText("Quit");
    lang.TranslationPending = 1;
    // Cleared so that only the switch's own calls are compared.
    host.calls.clear();

    // Runs the handler from connectLanguageItem, which passes the item's Tag, 1031, to
    // SwitchLanguage.
    menuItem("DEU")->trigger();

    // Read from disk to show that "Quit" was saved before the stores were re-pointed to the German
    // files.
    EXPECT_EQ(platform::IniFile(dir.file("ENG.INI")).readString("TMainForm", "btnExit.Caption"), "Quit")
        << "the pending edit went into the language it was made in";
    EXPECT_EQ(host.exitButton->text(), "Beenden");
    EXPECT_EQ(host.exitButton->toolTip(), "Verlassen");
    EXPECT_EQ(host.state.LanguageId, 1031);
    EXPECT_EQ(host.state.LanguageCode, "DEU");
    EXPECT_EQ(host.state.LanguageHintFile, ".\\DEU-H.INI");
    EXPECT_EQ(host.savedId, "1031");
    EXPECT_EQ(dmod.IniFile.storeName(), ".\\DEU.INI");
    EXPECT_EQ(dmod.IniFile1.storeName(), ".\\DEU-H.INI");
    EXPECT_EQ(dmod.IniFile2.storeName(), ".\\DEU-P.INI");
    EXPECT_EQ(host.window.windowTitle(), "QMX64 [DEU]");
    EXPECT_EQ(lang.TranslationPending, 0);
    EXPECT_EQ(lang.SwitchInProgress, 0);
    EXPECT_EQ(lang.LanguageSwitched, 1);
    // The order of a switch: message 55 on panel 2, the saving notice, the text refresh, the
    // button translation, then message 50.
    const QStringList expected{"status 2: " + TUtility::GetMessageText(55), "saving notice", "refresh texts",
                               "translate buttons", "status 2: " + TUtility::GetMessageText(50)};
    EXPECT_EQ(host.calls, expected);
}

// The translator's editors and the print labels note their edits in the
// host's state; an edit that waits for Exit closes the host's Language menu.
TEST_F(LanguageHostTest, EditorsNoteTheirEditsInTheHostsState)
{
    TfrmLanguage lang(&host);
    TAPrint labels;
    // The global is needed only while InstallLanguageManager runs.
    APrint = &labels;
    InstallLanguageManager();
    APrint = nullptr; // read only while installing; no global is left to a window of this test

    QListWidget* list = labels.Lists[0];
    ASSERT_GT(list->count(), 0);
    list->setCurrentRow(0);
    // Emitting itemClicked picks row 0 for editing, as a click would.
    emit list->itemClicked(list->item(0));
    labels.edtNewString->setText("Seite");
    labels.btnUpdateClick();
    ASSERT_EQ(list->item(0)->text(), "Seite");
    EXPECT_EQ(host.state.TranslationEdited, 1);
    // A label edit sets TranslationEdited but leaves TranslationPending at 0.
    EXPECT_EQ(lang.TranslationPending, 0) << "a label edit alone waits for the text editor";

    TfrmRadioGroup radio;
    radio.ListBox->addItem("One");
    radio.ListBox->setCurrentRow(0);
    // A list edit sets ListsEdited and TranslationPending, and disables the host's Language menu.
    radio.btnUpdateClick();
    EXPECT_EQ(host.state.ListsEdited, 1);
    EXPECT_EQ(lang.TranslationPending, 1);
    EXPECT_FALSE(host.menu->isEnabled());

    // Without a host (its main window going) the manager and its editors
    // leave everything alone.
    host.state.ListsEdited = 0;
    // Kept so the check below can show that the switch left the id unchanged.
    const qint32 id = host.state.LanguageId;
    host.calls.clear();
    // With the host removed, none of the following calls may change the state or reach the host.
    lang.SetHost(nullptr);
    radio.btnUpdateClick();
    labels.btnUpdateClick();
    lang.SwitchLanguage(1031);
    EXPECT_EQ(host.state.ListsEdited, 0);
    EXPECT_EQ(host.state.LanguageId, id);
    EXPECT_TRUE(host.calls.isEmpty()) << host.calls.join(" | ").toStdString();
}

} // namespace
