/*
 * Tests the main window's file commands, New, Save, Load, Export, Exit and Save as Defaults,
 * against a compound store in a temporary program folder. The fixture queues button names for the
 * message boxes and file names for the save and open dialogs, and records every box as
 * "text|caption", every dialog request and every log entry, so a test scripts the user's answers
 * first and then checks what was shown and written. An unscripted box fails the test. The
 * configuration state (ConfigModified, SiteCode, the user records) is global, so SetUp starts each
 * test from LoadOrBuildDefaults.
 */
#include "support/QStringPrinter.h"
#include "app/TDMod.h"
#include "app/TfrmMessageBox.h"
#include "app/Utility.h"
#include "config/files/ConfigFileCommands.h"
#include "config/files/ConfigState.h"
#include "config/files/ContainerFile.h"
#include "config/model/MiscSection.h"
#include "config/model/SectionRegistry.h"
#include "config/store/CompoundStore.h"
#include "config/store/StoreFileWriter.h"
#include "main/MainForm.h"
#include "main/StoreChangedBox.h"
#include "platform/MessageTexts.h"
#include "operators/OperatorState.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Counts the writes of the store's file.
struct CountingWriter : StoreFileWriter {
    // Counts each replacement of the store's file and then writes it as usual, so a test can tell
    // how many saves an action caused.
    int count = 0;
    platform::Outcome replaceFile(const QString& path, const QByteArray& bytes,
                                  const platform::WriteOptions& options) override
    {
        ++count;
        return platform::writeFileAtomically(path, bytes, options);
    }
};

// The real main window in a scratch program folder with its own store; the
// message boxes and file dialogs answer from scripts and record what they showed.
struct MainFormFilesFixture : ::testing::Test {
    TempDir dir;
    // The working folder is kept so that TearDown can put it back whatever the window changed.
    QString savedCwd = QDir::currentPath();
    std::unique_ptr<TDMod> dmod;
    std::unique_ptr<TMainForm> form;
    std::deque<QString> answers; // button names
    QStringList boxes;           // "text|caption"
    // One answer for each dialog, in order; nullopt stands for a cancelled dialog, and an empty
    // queue answers nullopt too.
    std::deque<std::optional<QString>> fileNames;
    std::vector<files::FileDialogRequest> dialogs;
    QStringList log;

    void SetUp() override
    {
        // The program and data paths both point at the temporary folder, so the store, the
        // settings file and the Config folder are made there.
        platform::setPaths(platform::Paths(dir.path(), dir.path()));
        // The store is opened before the data module and the window are made; the result is not
        // needed.
        static_cast<void>(store::openCompoundStore(dir.path()));
        dmod = std::make_unique<TDMod>();
        form = std::make_unique<TMainForm>();
        // Both window timers are stopped so that nothing they drive runs while a test processes
        // events.
        form->Timer->stop();
        form->Timer1->stop();
        TUtility::setMessageBoxAnswerer([this](TfrmMessageBox& box) {
            boxes << box.Lines().join('\n') + '|' + box.windowTitle();
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected box " << boxes.last().toStdString();
                // With no scripted answer the box gets its last visible button, so a missing
                // answer marks a failure instead of leaving the modal box open.
                return box.VisibleButtons().last();
            }
            const QString a = answers.front();
            answers.pop_front();
            return a;
        });
        // The same lambda serves both dialogs, so fileNames is used up in call order across saves
        // and loads.
        auto dialog = [this](QWidget*, const files::FileDialogRequest& r) {
            dialogs.push_back(r);
            if (fileNames.empty())
                return std::optional<QString>();
            auto name = fileNames.front();
            fileNames.pop_front();
            return name;
        };
        form->FileSeams.AskSaveFileName = dialog;
        form->FileSeams.AskOpenFileName = dialog;
        form->Hooks.AddLogEntry = [this](const QString& t) { log << t; };
        form->FileCommands().LoadOrBuildDefaults();
        // Reset after the load so that every test starts from an unmodified configuration.
        ConfigModified = false;
    }
    void TearDown() override
    {
        // The login and the file password are process-wide, so they are cleared before the next
        // test.
        operators::Operators().currentLogin = nullptr;
        operators::Operators().clearFilePassword();
        TUtility::setMessageBoxAnswerer({});
        store::setChangedOutsideHandler({});
        // The window is destroyed before the working folder is put back.
        form.reset();
        QDir::setCurrent(savedCwd);
    }

    // User record 3 in the global Users table, edited the way a page would edit it.
    UserRecord& user3() { return *UserRecordAt(Users, 3); }
    // An edit of the kind the pages make: a field and a record.
    void editConfiguration()
    {
        form->edtLocation->setText("Shop");
        form->edtSiteCode->setText("1234");
        // Byte 0 becomes 4 and the next four bytes "Jane", so the section data changes as well as
        // the two window fields.
        user3().bytes[0] = 4;
        std::memcpy(user3().bytes + 1, "Jane", 4);
    }
};

// New goes on after No, or after Yes when the save really wrote a file; Cancel, a cancelled dialog
// or a wrong extension stop New and leave the edit as it was. Each case also fixes exactly which
// boxes appear.
TEST_F(MainFormFilesFixture, SaveQuestionBeforeNew)
{
    const QString question = "Do you want to SAVE the existing data first?|Query";
    struct Case {
        const char* name;
        QString answer;
        std::optional<QString> fileName; // the dialog's answer
        QStringList boxes;
        bool written;
        bool newWentOn;
    };
    const std::vector<Case> cases = {
        {"yes, saved", "btnYes", QString("yes.C64R"), {question}, true, true},
        {"no", "btnNo", std::nullopt, {question}, false, true},
        {"cancel", "btnCancel", std::nullopt, {question}, false, false},
        {"yes, dialog cancelled", "btnYes", std::nullopt, {question}, false, false},
        {"yes, wrong extension", "btnYes", QString("wrong.txt"),
         {question, "Invalid File Extension - File not Saved|Error"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->FileCommands().LoadOrBuildDefaults();
        // The default value of byte 0 is read before the edit, so the case can check that New put
        // it back.
        const std::uint8_t defaultLength = user3().bytes[0];
        editConfiguration();
        ASSERT_NE(user3().bytes[0], defaultLength);
        ASSERT_FALSE(AllSectionsUnchanged());
        boxes.clear();
        answers = {c.answer};
        if (c.boxes.size() > 1)
            answers.push_back("btnOK"); // the error box
        if (c.fileName)
            fileNames = {dir.file(*c.fileName)};
        else
            fileNames = {std::nullopt};

        form->btnNewClick();

        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(boxes, c.boxes);
        // Without a file name the path "none" is checked, which is never written, so written must
        // be false.
        EXPECT_EQ(QFileInfo::exists(dir.file(c.fileName.value_or("none"))), c.written);
        // New either renewed the configuration from "default" or left the edit as it was.
        EXPECT_EQ(form->edtLocation->text(), c.newWentOn ? "" : "Shop");
        EXPECT_EQ(user3().bytes[0], c.newWentOn ? defaultLength : 4);
        EXPECT_EQ(AllSectionsUnchanged(), c.newWentOn);
        if (c.newWentOn)
            EXPECT_EQ(form->StatusText(2), "Defaults Loaded");
    }
}

// Exit finishes only after a successful save or a No: Cancel stops it, and so does Yes with the
// save dialog cancelled, which also discards nothing.
TEST_F(MainFormFilesFixture, ExitStopsWhenTheSaveQuestionIsCancelledOrTheSaveFails)
{
    editConfiguration();
    answers = {"btnCancel"};
    form->btnExitClick();
    EXPECT_FALSE(form->ExitFinished());
    EXPECT_FALSE(form->ExitRunning());

    answers = {"btnYes"};
    fileNames = {std::nullopt};
    form->btnExitClick();
    EXPECT_FALSE(form->ExitFinished()) << "Yes without a saved file discards nothing";
    // Two boxes so far: one save question for each Exit.
    EXPECT_EQ(boxes.size(), 2);

    // Exit entered from the save dialog's event loop waits for another turn.
    form->FileSeams.AskSaveFileName = [this](QWidget*, const files::FileDialogRequest&) {
        form->btnExitClick();
        return std::optional<QString>(dir.file("Config/during.C64R"));
    };
    form->btnSaveClick();
    EXPECT_FALSE(form->ExitFinished());
    EXPECT_EQ(boxes.size(), 2) << "no second save question";
    EXPECT_TRUE(QFileInfo::exists(dir.file("Config/during.C64R")));
}

// With the account radio chosen the save dialog is named from the account. A save clears the
// modified state and stores the folder both in the window and in the settings file at once, and a
// later Load brings back every field, the radio choice and the user data from the file.
TEST_F(MainFormFilesFixture, SavedFileLoadsBackIntoTheWindow)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("sites"));
    const QString file = dir.file("sites/ACC-9.C64R");
    editConfiguration();
    form->edtAccount->setText("ACC-9");
    form->rbAccount->setChecked(true);
    fileNames = {file};
    form->btnSaveClick();

    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].defaultName, "ACC-9") << "named from the account when chosen";
    EXPECT_EQ(dialogs[0].defaultExtension, "C64R");
    // With no folder remembered, the first dialog opens in the Config folder of the program
    // folder.
    EXPECT_EQ(QDir(dialogs[0].folder), QDir(dir.file("Config"))) << "no folder remembered yet";
    const QString saved = "Configuration File (" + file + ") Saved";
    EXPECT_EQ(log, QStringList{saved});
    EXPECT_EQ(form->StatusText(2), saved);
    EXPECT_FALSE(ConfigModified);
    EXPECT_TRUE(AllSectionsUnchanged());
    EXPECT_EQ(QDir(form->LastConfigFolder->text()), QDir(dir.file("sites")));
    EXPECT_EQ(QDir(platform::IniFile(dir.file("QMX64.XXX")).readString("TMainForm", "LastConfigFolder.Text")),
              QDir(dir.file("sites")))
        << "the folder is in the settings store at once";

    // Edit again, then load the file: everything comes back.
    form->edtLocation->setText("Other");
    form->edtAccount->setText("");
    form->rbLocation->setChecked(true);
    form->edtSiteCode->setText("99");
    user3().bytes[1] = 'X';
    ConfigModified = false;
    answers = {"btnNo"};
    fileNames = {file};
    log.clear();
    form->btnLoadClick();

    EXPECT_EQ(QDir(dialogs.back().folder), QDir(dir.file("sites"))) << "the remembered folder";
    EXPECT_EQ(form->edtLocation->text(), "Shop");
    EXPECT_EQ(form->edtAccount->text(), "ACC-9");
    EXPECT_TRUE(form->rbAccount->isChecked());
    EXPECT_EQ(form->edtSiteCode->text(), "1234");
    EXPECT_EQ(user3().bytes[1], 'J');
    EXPECT_EQ(form->lblFileDataVersion->text(), "1C/2");
    EXPECT_FALSE(form->lblFileDataVersion->isHidden());
    EXPECT_TRUE(form->lblFilePanelVersion->isHidden()) << "no panel version in a file saved offline";
    EXPECT_FALSE(form->btnVersion->isEnabled());
    EXPECT_EQ(log, QStringList{"Configuration File (" + file + ") Loaded"});
}

// An operator with every right but OverrideEventEncryption, and with a file password set, saves a
// protected file while Export writes an unprotected one, and ExportUnprotected reads 0 afterwards.
TEST_F(MainFormFilesFixture, OperatorsPasswordAndRightsReachTheFileCommands)
{
    operators::OperatorState& ops = operators::Operators();
    operators::LoginRecord& op = ops.loginList.emplace_back();
    op.rights.fill(1);
    op.rights[operators::OverrideEventEncryption] = 0;
    ops.currentLogin = &op;
    ops.filePassword = "1A2B";
    ops.filesProtected = true;
    const QString locked = dir.file("Config/locked.C64R");
    const QString open = dir.file("Config/open.C64R");
    fileNames = {locked};
    form->btnSaveClick();
    fileNames = {open};
    form->ExportClick();
    EXPECT_EQ(log, (QStringList{"Password Protected Configuration File (" + locked + ") Saved",
                                "Configuration File (" + open + ") Saved"}));
    EXPECT_EQ(form->ExportUnprotected, 0);

    // Under another code holder the protected file is refused and the exported one opens;
    // the refresh after that load accepts the events' Save and Print while offline.
    ops.filePassword = "FFFF";
    form->btnEVSave->setEnabled(false);
    form->btnEVPrint->setEnabled(false);
    log.clear();
    answers = {"btnOK"};
    // Both loads take their names in turn from one queue: the refused file first, then the open
    // one.
    fileNames = {locked, open};
    form->btnLoadClick();
    EXPECT_EQ(boxes, QStringList{"Password Protected|Error"});
    form->btnLoadClick();
    EXPECT_EQ(log, QStringList{"Configuration File (" + open + ") Loaded"});
    EXPECT_TRUE(form->btnEVSave->isEnabled());
    EXPECT_TRUE(form->btnEVPrint->isEnabled());
    form->btnNewClick();
    EXPECT_FALSE(form->btnEVSave->isEnabled());
    EXPECT_FALSE(form->btnEVPrint->isEnabled());
    EXPECT_TRUE(form->btnEVLoad->isEnabled());
}

// Three broken files, plain text, a container whose payload is cut short and the same container
// written with a non-empty second argument, are each refused with one box. The fields, SiteCode,
// user data, section state, log, status text and remembered folder all stay as they were.
TEST_F(MainFormFilesFixture, BadFileLeavesTheConfigurationAsItWas)
{
    QByteArray shortPayload(40, '\0'); // a header cut short inside a sound container
    ASSERT_TRUE(files::WriteContainerFile(dir.file("short.C64R"), QByteArray(), shortPayload, 0x1C01, {dir.path(), {}}));
    ASSERT_TRUE(files::WriteContainerFile(dir.file("locked.C64R"), "ABCD", shortPayload, 0x1C01, {dir.path(), {}}));
    dir.write("garbage.C64R", QByteArray("this is not a configuration file at all"));
    struct Case {
        const char* file;
        QString box;
    };
    const Case cases[] = {
        {"garbage.C64R", "Invalid File Format|Error"},
        {"short.C64R", "Invalid File Format|Error"},
        {"locked.C64R", "Password Protected|Error"},
    };
    editConfiguration();
    // The result is ignored; the save is only there so that the later loads meet no save question
    // and only the error box needs an answer.
    static_cast<void>(form->FileCommands().SaveConfigToStore("scratch", false)); // the edit counts as saved: no question
    ASSERT_TRUE(AllSectionsUnchanged());
    const UserRecord before = user3();
    const auto siteCode = SiteCode;
    // A known status text shows that a failed load does not overwrite it.
    form->SetStatusText(2, "before");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        boxes.clear();
        log.clear();
        answers = {"btnOK"};
        fileNames = {dir.file(c.file)};
        form->btnLoadClick();
        EXPECT_EQ(boxes, QStringList{c.box});
        EXPECT_EQ(form->edtLocation->text(), "Shop");
        EXPECT_EQ(form->edtSiteCode->text(), "1234");
        EXPECT_EQ(SiteCode, siteCode);
        EXPECT_EQ(std::memcmp(user3().bytes, before.bytes, sizeof before.bytes), 0);
        EXPECT_TRUE(AllSectionsUnchanged());
        EXPECT_TRUE(log.isEmpty());
        EXPECT_EQ(form->StatusText(2), "before");
        EXPECT_TRUE(form->LastConfigFolder->text().isEmpty());
    }
}

// A fresh store without a "default" entry, opened with a counting writer, so the test can check
// how many times the first show writes.
TEST_F(MainFormFilesFixture, StartUpBuildsTheMissingDefaultEntryAndNewStartsFromIt)
{
    // A store without "default": the first show builds and stores it, the
    // login's New starts from it.
    TempDir fresh;
    platform::setPaths(platform::Paths(fresh.path(), fresh.path()));
    // Kept for the rest of the run: the store keeps it until it is opened again.
    static CountingWriter writes;
    StoreEnvironment counted;
    counted.forTests.writer = &writes;
    static_cast<void>(store::openCompoundStore(fresh.path(), store::defaultStoreFolders(), counted));
    // The writes made while opening are taken off, so only FormShow's writes are counted.
    const int made = writes.count;
    answers.clear();
    form->edtLocation->setText("left over");
    // The first show clears the leftover text, builds the "default" entry and shows the starting
    // values checked below.
    form->FormShow();
    EXPECT_EQ(writes.count - made, 1) << "what the start stores before its login goes into the store in one save";
    EXPECT_TRUE(store::readRootEntry(CompoundStore, "default", true).content.has_value());
    EXPECT_EQ(form->edtLocation->text(), "");
    EXPECT_EQ(form->edtKeypadName->text(), "      TUVEN 64");
    EXPECT_EQ(form->edtAreaLetters->text(), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(form->ConfigTitle, "untitled");
    EXPECT_EQ(form->StatusText(2), "Data Initialised");
    form->grab().save(testOutputDir() + "/mainform-files.png"); // for a person to look at

    // Save as Defaults changes what the next New starts from.
    form->edtLocation->setText("Depot");
    // Save as Defaults stores the current window as "default", so the next CFGNewClick brings back
    // "Depot".
    form->SaveasDefaultsClick();
    EXPECT_EQ(log.last(), "New Defaults Saved");
    form->edtLocation->setText("");
    ConfigModified = false;
    form->CFGNewClick();
    EXPECT_EQ(form->edtLocation->text(), "Depot");
}

TEST_F(MainFormFilesFixture, FirstShowStartsWithEmptyInstallationNotes)
{
    MiscOptions.Notes().SetText("Key safe behind the door\r\n");
    form->SaveasDefaultsClick();
    answers = {"btnNo", "btnNo"};
    form->CFGNewClick();
    ASSERT_FALSE(MiscOptions.Notes().Empty()) << "the default entry carries the notes";
    form->FormShow();
    EXPECT_TRUE(MiscOptions.Notes().Empty());
}

// New shows both file labels with data version 1C. A file saved with DataVersionChoice 0 loads
// back as 1A, leaves the panel version label showing its old text and sets the choice to 0.
TEST_F(MainFormFilesFixture, NewShowsBothFileLabelsAndA1AFileLeavesThePanelVersionLabel)
{
    ASSERT_TRUE(form->lblFilePanelVersion->isHidden());
    form->lblFilePanelVersion->setText("2.10");
    form->btnNewClick();
    EXPECT_FALSE(form->lblFilePanelVersion->isHidden());
    EXPECT_FALSE(form->lblFileDataVersion->isHidden());
    EXPECT_EQ(form->lblFileDataVersion->text(), "1C");

    const QString file = dir.file("old.C64");
    DataVersionChoice = 0;
    fileNames = {file};
    form->btnSaveClick();
    DataVersionChoice = files::ChoiceFor1C;
    answers = {"btnNo"};
    fileNames = {file};
    form->btnLoadClick();
    EXPECT_EQ(form->lblFileDataVersion->text(), "1A");
    EXPECT_EQ(form->lblFilePanelVersion->text(), "2.10");
    EXPECT_FALSE(form->lblFilePanelVersion->isHidden());
    EXPECT_EQ(DataVersionChoice, 0) << "a 1A file is edited as 1A";
    // DataVersionChoice is global, so it is set back for later tests.
    DataVersionChoice = files::ChoiceFor1C;
}

} // namespace

// Another program copies its own store over ours while the program runs:
// Save as Defaults writes nothing into it and says so once, with the offer to
// open it again; opened again, the program goes on with what it holds.
TEST_F(MainFormFilesFixture, SaveAsDefaultsIntoAStoreAnotherProgramChangedIsToldOnceWithTheOfferToOpenItAgain)
{
    // Installs the box shown when the store file has changed outside the program, then copies
    // another compound file over the store, so the file on disk no longer matches what the program
    // opened.
    installStoreChangedBox();
    const QString storePath = dir.file("QMX64.CF");
    {
        TKestoCompoundFile theirs(dir.file("theirs.CF"), "QMX64", 512);
        theirs.AddFile("Their site", QByteArray(5000, 'x'), 5000);
    }
    ASSERT_EQ(QProcess::execute("cp", {dir.file("theirs.CF"), storePath}), 0);
    const QByteArray left = dir.read("QMX64.CF");
    // The expected box joins the entry-not-written text with the offer to open the store again,
    // under the Error caption.
    const QString box = store::entryNotWrittenText(
                            "default", platform::messageText(platform::own_text::StoreChangedOutside, {storePath})) +
                        "\n\n" + platform::messageText(platform::own_text::StoreReopenOffer) + "|Error";

    // Answering No: nothing is written, the configuration stays modified and the status does not
    // show the success text.
    answers = {"btnNo1"};
    form->SaveasDefaultsClick();
    EXPECT_EQ(boxes, QStringList{box});
    EXPECT_EQ(dir.read("QMX64.CF"), left);
    EXPECT_TRUE(ConfigModified);
    EXPECT_NE(form->StatusText(2), "New Defaults Saved");

    boxes.clear();
    // Yes opens the store again without writing, so the other program's entry becomes readable;
    // the defaults themselves are still not saved.
    answers = {"btnYes1", "btnOK"};
    form->SaveasDefaultsClick();
    QCoreApplication::processEvents(); // anything failed is told once the command is done
    EXPECT_EQ(boxes, QStringList{box}) << "the save refused is told in the question, and in no box after it";
    EXPECT_TRUE(ConfigModified);
    EXPECT_NE(form->StatusText(2), "New Defaults Saved");
    EXPECT_EQ(dir.read("QMX64.CF"), left) << "opening it again writes nothing";
    EXPECT_TRUE(store::readRootEntry(CompoundStore, "Their site").content.has_value());

    boxes.clear();
    // A third Save as Defaults into the store opened again succeeds with no box, keeping the other
    // program's entry beside the new "default".
    form->SaveasDefaultsClick();
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(form->StatusText(2), "New Defaults Saved");
    EXPECT_EQ(store::readRootEntry(CompoundStore, "Their site").content, QByteArray(5000, 'x'));
    EXPECT_TRUE(store::readRootEntry(CompoundStore, "default").content.has_value());
}
