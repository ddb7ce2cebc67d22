// The password manager, headings editor and access-code windows over their
// rules: what the keys and buttons reach, which boxes are shown, what is
// stored. The rules themselves are tested on the model.
#include "app/FormServices.h"
#include "support/ModalGuard.h"
#include "app/TfrmMessageBox.h"
#include "app/Utility.h"
#include "config/files/SiteCode.h"
#include "config/entries/MemoryEntryStore.h"
#include "operators/OperatorStore.h"
#include "operators/PasswordHash.h"
#include "operators/TfrmHdng.h"
#include "operators/TfrmPassword.h"
#include "operators/TfrmSecCode.h"
#include "support/RealTimeWait.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using operators::LoginRecord;
using operators::Operators;

namespace {

LoginRecord login(const char* name, const char* password, std::vector<int> rights)
{
    // Only the listed rights are set to 1. The others keep the LoginRecord default.
    LoginRecord r;
    r.name.setText(name);
    r.hash = operators::PasswordHash(QByteArray(password));
    for (int k : rights)
        r.rights[size_t(k)] = 1;
    return r;
}

// Runs step on the dialog once its modal loop is running, with the dialog
// the active window so that the focus moves as it does on screen.
void whileOpen(std::function<void()> step)
{
    expectModalWindow();
    // With a delay of 0, the step runs once exec's loop processes events, so it acts on the open
    // dialog.
    QTimer::singleShot(0, [step = std::move(step)] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            // Activating the window lets key presses and focus changes behave as they do on
            // screen.
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w, EventuallyMs));
        }
        step();
    });
}

struct OperatorDialogs : ::testing::Test {
    // Every box is answered with answer, which a test may change before opening a dialog.
    QStringList boxes; // "caption: text"
    QString answer = QStringLiteral("btnOK");
    MemoryEntryStore entries;
    QStringList log;

    void SetUp() override
    {
        operators::OperatorState& ops = Operators();
        ops.loginList.clear();
        // login hashes the empty password, so the hash is set to 0 afterwards.
        LoginRecord holder = login("WARDHOLM", "", {operators::EncryptionCode});
        holder.hash = 0;
        ops.loginList.push_back(holder);
        ops.loginList.push_back(login("LYNXORE", "quimby", {}));
        ops.loginList.push_back(login("Bob", "bob", {3, 11, 20}));
        ops.loginList.push_back(login("Clerk", "clerk", {3, 9, 11, 22}));
        // The current operator is Clerk, with rights 3, 9, 11 and 22. Only these rights can be
        // granted in the manager.
        ops.currentLogin = &ops.loginList.back();
        ops.header.productName.setText("QMX 64");
        ops.header.companyName.setText("Corvane");
        TUtility::setMessageBoxAnswerer([this](TfrmMessageBox& box) {
            boxes << box.windowTitle() + ": " + box.Lines().join('|');
            return answer;
        });
    }
    void TearDown() override
    {
        TUtility::setMessageBoxAnswerer(nullptr);
        // Resets the shared operator state, so no pointer into this list survives into the next
        // test.
        Operators() = operators::OperatorState{};
    }
    // Builds a store over the shared state and the memory entries, passes SaveUserList as the save
    // step, collects the log lines, and returns whether the manager finished with Done.
    bool run(TfrmPassword& w, int mode)
    {
        operators::OperatorStore store(Operators(), entries);
        return w.ShowPasswordManager(mode, [&] { return store.SaveUserList(); }, [this](const QString& l) { log << l; })
            .isDone();
    }
    static void type(QLineEdit* field, const char* text)
    {
        // Focus is given first, so that leaving the field afterwards is a real focus change that
        // triggers its checks.
        field->setFocus();
        QTest::keyClicks(field, QString::fromLatin1(text));
    }
};

TEST_F(OperatorDialogs, CreateNewByKeyboardStoresTheLoginAndLogsIt)
{
    TfrmPassword w;
    whileOpen([&] {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Password Manager"));
        // Mode 1 creates a new login, so Delete is hidden.
        EXPECT_FALSE(w.btnDelete->isVisible());
        type(w.edtLoginName, "carol");
        QTest::keyClick(w.edtLoginName, Qt::Key_Return); // leaves the name: validated, boxes set
        EXPECT_TRUE(w.edtNewPassword->hasFocus());
        EXPECT_TRUE(w.RightBoxes[11]->isChecked());
        EXPECT_TRUE(w.RightBoxes[11]->isEnabled());
        EXPECT_FALSE(w.RightBoxes[20]->isEnabled()); // Clerk cannot grant it
        EXPECT_FALSE(w.RightBoxes[20]->isChecked());
        EXPECT_FALSE(w.findChild<QCheckBox*>("CheckBox30")->isVisible());
        EXPECT_FALSE(w.findChild<QCheckBox*>("cbEncryptionCode")->isEnabled());
        type(w.edtNewPassword, "Secret");
        QTest::keyClick(w.edtNewPassword, Qt::Key_Return);
        // " secret " confirms "Secret" because the comparison ignores case and blanks. The stored
        // hash is therefore that of "secret".
        type(w.edtNewPassword1, " secret ");
        QTest::keyClick(w.edtNewPassword1, Qt::Key_Return); // confirmed; on to the first box
        EXPECT_TRUE(w.model()->passwordConfirmed());
        EXPECT_EQ(QApplication::focusWidget(), w.RightBoxes[3]);
        w.RightBoxes[9]->click(); // clears "Change Product Name"
        w.grab().save(testOutputDir() + "/password_manager.png");
        w.btnOK->click();
    });
    ASSERT_TRUE(run(w, 1));
    // A valid new login raises no box at all.
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
    const LoginRecord& carol = Operators().loginList.back();
    EXPECT_EQ(carol.name.text(), QByteArray("carol"));
    EXPECT_EQ(carol.hash, operators::PasswordHash(QByteArray("secret")));
    // carol gets Clerk's rights 3, 11 and 22, loses 9 through the click, and never gets 20, which
    // Clerk cannot grant.
    EXPECT_TRUE(carol.has(3) && carol.has(11) && carol.has(22));
    EXPECT_FALSE(carol.has(9));
    EXPECT_FALSE(carol.has(20));
    // One save of the list, one write of the entry.
    EXPECT_EQ(entries.writes, 1);
    // The log shows the name in upper case.
    EXPECT_EQ(log, QStringList{"New Login (CAROL) Created"});
}

TEST_F(OperatorDialogs, ValidationBoxesAndTheServiceLogin)
{
    {
        TfrmPassword w;
        whileOpen([&] {
            type(w.edtLoginName, "Bob");
            w.btnOK->click(); // passwords empty
            EXPECT_TRUE(w.isVisible());
            type(w.edtNewPassword, "abc");
            type(w.edtNewPassword1, "abd");
            w.btnOK->click();
            EXPECT_TRUE(w.edtNewPassword->text().isEmpty()) << "a mismatch empties both entries";
            w.btnCancel->click();
        });
        // Mode 2 edits an existing login. Cancel ends the run, so its result is ignored.
        run(w, 2);
        // The first box sends the focus to the password, which leaves Bob's exact name.
        EXPECT_EQ(boxes.join('\n').toStdString(), "Invalid Password...: There must be an entry for the passwords.\n"
                                                   "Password Maintenance: Updating Existing Login!!\n"
                                                   "Invalid Compare...: The two password entries must be the same.");
    }
    boxes.clear();
    {
        // The service login is refused even with the pointer resting over Close,
        // when leaving the name checks nothing.
        TfrmPassword w;
        whileOpen([&] {
            // The pointer over Cancel stands for a user about to close, when leaving the name
            // field checks nothing. OK must still refuse the service login.
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(w.btnCancel, &enter);
            type(w.edtLoginName, "lynxore");
            type(w.edtNewPassword, "x");
            type(w.edtNewPassword1, "x");
            EXPECT_TRUE(boxes.isEmpty());
            w.btnOK->click();
        });
        run(w, 2);
        EXPECT_EQ(boxes.join('\n').toStdString(), "Password Maintenance: Invalid Login");
    }
    // Neither manager run wrote the list, since both ended without a change.
    EXPECT_EQ(entries.writes, 0) << "nothing changed, nothing written";
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(OperatorDialogs, DeleteAsksAndRemovesTheLogin)
{
    TfrmPassword w;
    // Answers the delete question with Yes.
    answer = QStringLiteral("btnYes1");
    whileOpen([&] {
        type(w.edtLoginName, "BOB");
        QTest::keyClick(w.edtLoginName, Qt::Key_Return);
        ASSERT_TRUE(w.btnDelete->isVisible());
        EXPECT_TRUE(w.RightBoxes[20]->isVisible()) << "Bob's right that Clerk cannot grant is shown";
        EXPECT_FALSE(w.RightBoxes[20]->isEnabled());
        w.btnDelete->click();
    });
    run(w, 2);
    EXPECT_EQ(boxes.join('\n').toStdString(), "Checking...: Are you sure you want to DELETE this login ?");
    // Four logins before, three after.
    EXPECT_EQ(Operators().loginList.size(), 3u);
    EXPECT_EQ(log, QStringList{"Login (BOB) Deleted"});
}

TEST_F(OperatorDialogs, HeadingsEditorChangesOnlyTheProductName)
{
    QStringList headings;
    auto setHeadings = [&](const QString& c, const QString& p) { headings << c + "/" + p; };
    operators::OperatorStore store(Operators(), entries);
    auto save = [&] { return store.SaveUserList(); };
    {
        TfrmHdng w;
        // setHeadings records "company/product" for each call, and save writes the list to the
        // memory entries.
        w.setHooks(setHeadings, save);
        whileOpen([&] {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Change Headings"));
            // Only the product name can be edited; the company field is hidden.
            EXPECT_FALSE(w.edtCompany->isVisible());
            EXPECT_TRUE(w.edtProduct->isEnabled());
            w.edtProduct->setText("Site Tool");
            w.grab().save(testOutputDir() + "/headings_editor.png");
            w.btnOK->click();
        });
        w.exec();
    }
    EXPECT_EQ(Operators().header.productName.text(), QByteArray("Site Tool"));
    EXPECT_EQ(Operators().header.companyName.text(), QByteArray("Corvane"));
    EXPECT_EQ(headings, QStringList{"Corvane/Site Tool"});
    EXPECT_EQ(entries.writes, 1);
    {
        // OK writes the list whether or not a heading changed.
        TfrmHdng w;
        w.setHooks(setHeadings, save);
        whileOpen([&] { w.btnOK->click(); });
        w.exec();
    }
    EXPECT_EQ(entries.writes, 2);
    EXPECT_EQ(headings, (QStringList{"Corvane/Site Tool", "Corvane/Site Tool"}));
    {
        // Without right 9 the field is locked; Cancel writes nothing.
        Operators().currentLogin->rights[operators::ChangeProductName] = 0;
        TfrmHdng w;
        w.setHooks(setHeadings, save);
        whileOpen([&] {
            EXPECT_FALSE(w.edtProduct->isEnabled());
            w.btnCancel->click();
        });
        w.exec();
    }
    // Still two writes, so Cancel wrote nothing.
    EXPECT_EQ(entries.writes, 2);
}

// ---- access code ----------------------------------------------------------------

struct AccessCodeDialog : ::testing::Test {
    // The hooks below read and write this state and fieldText in place of the program's, so each
    // test can inspect them directly.
    operators::AccessState access;
    QByteArray fieldText = "1234";
    QStringList calls;
    int tones = 0;
    TfrmSecCode dialog;
    // writer holds DownloadFromPanel, the right the last test removes to stop panel writes.
    LoginRecord writer = login("W", "w", {operators::DownloadFromPanel});

    void SetUp() override
    {
        // The site code starts as "1234", matching the field text.
        access.siteCode = files::siteCodeFromText(fieldText);
        SecCodeHooks& h = dialog.Hooks;
        h.ReadAccess = [this] { return access; };
        h.WriteAccess = [this](const operators::AccessState& s) { access = s; };
        h.SiteCodeText = [this] { return fieldText; };
        h.SetSiteCodeText = [this](const QByteArray& t) { fieldText = t; };
        h.SetConfigModified = [this] { calls << "modified"; };
        // Stands in for the panel accepting the code: it is accepted only in a session where the
        // site code equals the panel code.
        h.ApplyUserRights = [this] {
            calls << "refresh";
            if (access.inSession && access.siteCode == access.panelCode)
                access.siteCodeAccepted = true;
        };
        h.QueueRequest = [this](char c) { calls << QString("queue %1").arg(c); };
        // Each refused character sounds one 1200 Hz tone of 500 ms, and the counter records it.
        h.Tone = [this](int hz, int ms) {
            EXPECT_EQ(hz, 1200);
            EXPECT_EQ(ms, 500);
            ++tones;
        };
        Operators().currentLogin = &writer;
    }
    void TearDown() override
    {
        Operators().currentLogin = nullptr;
        TUtility::setMessageBoxAnswerer(nullptr);
    }
    int runWith(std::function<void()> step)
    {
        whileOpen(std::move(step));
        // The step is scheduled first and runs inside exec's loop; exec's result is returned.
        return dialog.exec();
    }
};

TEST_F(AccessCodeDialog, KeysAreFilteredAndDoneStoresNibbles)
{
    const int result = runWith([&] {
        EXPECT_EQ(dialog.CodeEnt->text(), QStringLiteral("1234"));
        EXPECT_EQ(dialog.CodeEnt->echoMode(), QLineEdit::Password);
        dialog.CodeEnt->clear();
        // Of the six keys, 'a' and 'A' are refused with one tone each, and 'b' appears as 'B',
        // which gives "12B4".
        QTest::keyClicks(dialog.CodeEnt, "1a2Ab4");
        EXPECT_EQ(dialog.CodeEnt->text(), QStringLiteral("12B4"));
        EXPECT_EQ(tones, 2);
        dialog.grab().save(testOutputDir() + "/access_code.png");
        dialog.DoneBtn->click();
    });
    EXPECT_EQ(result, app::ResultOk);
    // The four keyed characters fill the first four of eight slots, and the remaining slots hold
    // 0xFF.
    const operators::AccessCode expected = {1, 2, 0x0C, 4, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(access.siteCode, expected);
    EXPECT_EQ(fieldText, QByteArray("12B4"));
    // Not in a session and not accepted: no request.
    EXPECT_EQ(calls, (QStringList{"modified", "refresh"}));
}

TEST_F(AccessCodeDialog, EmptyEntryMeansNoCodeAndUnchangedEntryKeepsTheFileUnmodified)
{
    runWith([&] { dialog.DoneBtn->click(); });
    // Done with the field unchanged only refreshes the rights; the configuration is not marked
    // modified.
    EXPECT_EQ(calls, QStringList{"refresh"});
    runWith([&] {
        dialog.CodeEnt->clear();
        // Marked as modified, so the cleared field counts as a change and stores no site code and
        // an empty text.
        dialog.CodeEnt->setModified(true);
        dialog.DoneBtn->click();
    });
    EXPECT_EQ(access.siteCode, files::noSiteCode());
    EXPECT_EQ(fieldText, QByteArray());
}

TEST_F(AccessCodeDialog, APastedRefusedCharacterNeverLeavesTheField)
{
    const int result = runWith([&] {
        // setText skips the key filter, so the refusal happens at Done: one tone, and the dialog
        // stays open.
        dialog.CodeEnt->setText("12a4"); // as a paste would
        dialog.DoneBtn->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(tones, 1);
        dialog.CodeEnt->setText("1234567d"); // lower case is taken as upper case
        dialog.DoneBtn->click();
    });
    EXPECT_EQ(result, app::ResultOk);
    EXPECT_EQ(fieldText, QByteArray("1234567D"));
}

TEST_F(AccessCodeDialog, CancelPutsBothFormsBack)
{
    const operators::AccessCode before = access.siteCode;
    const int result = runWith([&] {
        // The typed "99" is discarded. Cancel calls no hook and leaves access and fieldText as
        // before.
        QTest::keyClicks(dialog.CodeEnt, "99");
        dialog.CancelBtn->click();
    });
    EXPECT_EQ(result, app::ResultCancel);
    EXPECT_EQ(access.siteCode, before);
    EXPECT_EQ(fieldText, QByteArray("1234"));
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(AccessCodeDialog, ChangingAnAcceptedPanelCodeIsConfirmedFirst)
{
    // A session in which the panel already accepted the site code.
    access.inSession = true;
    access.panelCode = access.siteCode;
    access.siteCodeAccepted = true;
    QStringList asked;
    QString answer = "btnNo1";
    // The answer starts as No. The step switches it to Yes between its two clicks.
    TUtility::setMessageBoxAnswerer([&](TfrmMessageBox& box) {
        asked << box.windowTitle();
        return answer;
    });
    // The panel's own code only unlocks: no question, the code is sent as it is.
    runWith([&] { dialog.DoneBtn->click(); });
    EXPECT_TRUE(asked.isEmpty());
    // Sending the same code asks nothing: the rights are refreshed, then an 's' request is queued.
    EXPECT_EQ(calls, (QStringList{"refresh", "queue s"}));

    // A different code: No keeps the dialog open and changes nothing.
    calls.clear();
    runWith([&] {
        dialog.CodeEnt->setText("5678");
        dialog.DoneBtn->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(calls.isEmpty());
        answer = "btnYes1";
        dialog.DoneBtn->click();
    });
    // Each Done on the new code asks once: the first is answered No, the second Yes.
    EXPECT_EQ(asked, (QStringList{"Query", "Query"}));
    // After Yes, the new code becomes the panel code.
    EXPECT_EQ(access.panelCode, files::siteCodeFromText("5678"));
    EXPECT_EQ(calls, (QStringList{"refresh", "queue s"}));

    // Without the right to write to the panel, a different code only tries to unlock.
    writer.rights[operators::DownloadFromPanel] = 0;
    calls.clear();
    asked.clear();
    runWith([&] {
        dialog.CodeEnt->setText("1111");
        dialog.DoneBtn->click();
    });
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(access.panelCode, files::siteCodeFromText("5678"));
    EXPECT_EQ(access.siteCode, files::siteCodeFromText("1111"));
    EXPECT_EQ(calls, QStringList{"refresh"});
}

} // namespace
