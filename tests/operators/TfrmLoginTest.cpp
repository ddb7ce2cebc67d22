/*
 * Drives the real TfrmLogin by sending key events through QApplication. RecordingHost captures
 * what the dialog pushes to its host, a message-box answerer records each box and answers OK, and
 * the system log is written to a temporary directory and read back. The operator state returned by
 * Operators() is shared, so the fixture resets it before and after each test and fills it with a
 * code-holder, the service login and Bob.
 */
#include "app/TfrmMessageBox.h"
#include "app/Utility.h"
#include "app/FormServices.h"
#include "app/SystemLog.h"
#include "app/TfrmLog.h"
#include "operators/LoginHost.h"
#include "operators/OperatorState.h"
#include "operators/PasswordHash.h"
#include "operators/TfrmLogin.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <gtest/gtest.h>

using namespace operators;

namespace {

// Stores each call from the dialog so tests can read it afterwards. The connection type is fixed
// per test.
class RecordingHost : public LoginHost {
public:
    void applyControlStates(const ControlStates& s) override { applied = s; }
    void focusAfterLogin() override { ++focused; }
    int connectionType() const override { return connection; }
    void clearChangingLogin() override { changingLogin = false; }
    void setStatusText(int panel, const QString& text) override { status[panel] = text; }

    ControlStates applied;
    int focused = 0;
    // Connection 2 is what enables btnStart for Bob in the first login test.
    int connection = 2;
    // Starts true, so a test can see the dialog clear it.
    bool changingLogin = true;
    QMap<int, QString> status;
};

struct Box {
    QString text, caption;
    QStringList buttons;
};

LoginRecord login(const QByteArray& name, const QByteArray& password, std::initializer_list<int> rights)
{
    LoginRecord r;
    r.name.setText(name);
    r.hash = PasswordHash(password);
    for (int i : rights)
        r.rights[size_t(i)] = 1;
    return r;
}

struct LoginDialog : ::testing::Test {
    TempDir dir;
    std::vector<Box> boxes;
    RecordingHost host;
    TfrmLogin dialog;
    OperatorState& ops = Operators();

    void SetUp() override
    {
        // Every box is recorded with its lines, caption and visible buttons, then answered with
        // btnOK so the dialog never blocks.
        TUtility::setMessageBoxAnswerer([this](TfrmMessageBox& box) {
            boxes.push_back({box.Lines().join('\n'), box.windowTitle(), box.VisibleButtons()});
            return QStringLiteral("btnOK");
        });
        TfrmLog::SetLogFileName(dir.file("QMXSYSTEM.LOG"));
        ops = OperatorState{};
        // The code-holder is put first in the list, and its hash is set directly instead of
        // derived from a password.
        LoginRecord holder = login("WARDHOLM", {}, {29});
        holder.hash = 0x0ABC;
        ops.loginList.push_back(holder);
        ops.loginList.push_back(login("LYNXORE", "quimby", {1, 2, 18, 24}));
        ops.loginList.push_back(login("Bob", "Builder", {1, 17}));
        // The host must be set before open, because logging in reports to it.
        dialog.setHost(&host);
    }
    void TearDown() override
    {
        ops = OperatorState{};
        TUtility::setMessageBoxAnswerer({});
    }

    // Processing events lets the dialog finish showing before keys are sent.
    void show()
    {
        dialog.open();
        QApplication::processEvents();
    }
    void press(QWidget* w, int key)
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Enters the name and the password each with Return, in the order an operator would.
    void attempt(const QString& name, const QString& password)
    {
        dialog.edtLogin->setText(name);
        press(dialog.edtLogin, Qt::Key_Return);
        dialog.edtPassword->setText(password);
        press(dialog.edtPassword, Qt::Key_Return);
    }
    QStringList logLines() { return app::SystemLog(dir.file("QMXSYSTEM.LOG")).load(); }
};

} // namespace

TEST_F(LoginDialog, RightPasswordLogsInOnceAndEnablesByRights)
{
    show();
    // " BUILDER" is accepted for the password "Builder", so case and the leading space do not
    // matter.
    attempt("bob", " BUILDER");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), app::ResultOk);
    ASSERT_NE(ops.currentLogin, nullptr);
    EXPECT_EQ(ops.currentLogin->name.text(), QByteArray("Bob"));
    EXPECT_EQ(dialog.lblLogin->text(), "BOB");
    EXPECT_EQ(host.status[2], "You have logged on successfully.");
    EXPECT_EQ(host.status[4], "BOB");
    EXPECT_EQ(host.focused, 1);
    EXPECT_FALSE(host.changingLogin);
    ASSERT_TRUE(findControl(host.applied, "btnStart"));
    EXPECT_TRUE(findControl(host.applied, "btnStart")->on);
    EXPECT_FALSE(findControl(host.applied, "CFGSave")->on);
    // Bob lies after the code-holder: the file password came from it.
    EXPECT_EQ(ops.filePassword, QByteArray("0ABC"));
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(" - [BOB] Logged In")) << lines[0].toStdString();
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LoginDialog, ServiceLoginShowsSystemAndTranslatorMustPressDoneAgain)
{
    show();
    // The service login stays in the dialog with a notice instead of closing; it logs in only when
    // Done is pressed.
    attempt("lynxore", "QUIMBY");
    ASSERT_NE(ops.currentLogin, nullptr);
    EXPECT_TRUE(dialog.isVisible());
    const QString notice = "Translation Active - Click Done Again";
    EXPECT_EQ(dialog.StatusBar->currentMessage(), notice);
    EXPECT_GE(dialog.StatusBar->width(), dialog.StatusBar->fontMetrics().horizontalAdvance(notice))
        << "the notice shows whole";
    const QPoint offCentre = dialog.frameGeometry().center() - dialog.screen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2) << "grown, it stays in the middle of the screen";
    EXPECT_EQ(host.status[4], "SYSTEM");
    // Enter on the focused Done closes the dialog, as a click does.
    press(dialog.btnDone, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), app::ResultOk);
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(" - [System] Logged In"));
}

TEST_F(LoginDialog, WrongPasswordWarnsTwiceThenCancels)
{
    show();
    for (int i = 1; i <= 2; ++i) {
        attempt("BOB", "nope");
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(boxes.size(), size_t(i));
        EXPECT_EQ(boxes.back().text, "Login or Password Incorrect");
        EXPECT_EQ(boxes.back().caption, "Error");
        EXPECT_EQ(boxes.back().buttons, QStringList{"btnOK"});
        EXPECT_EQ(host.status[2], "Login or Password Incorrect");
        EXPECT_TRUE(dialog.edtLogin->text().isEmpty());
        EXPECT_TRUE(dialog.edtPassword->text().isEmpty());
    }
    // The third attempt, here with empty fields, cancels the dialog without a third box.
    attempt("", "");
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), app::ResultCancel);
    EXPECT_EQ(ops.currentLogin, nullptr);
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(LoginDialog, FailedAttemptsCountForTheWholeRun)
{
    show();
    // Two failures and then a success, all while the dialog is open the first time.
    attempt("BOB", "x");
    attempt("BOB", "y");
    attempt("BOB", "builder");
    ASSERT_EQ(dialog.result(), app::ResultOk);
    LoginRecord* bob = ops.currentLogin;

    // A later Change Login is cancelled by its first failure; Bob stays.
    show();
    attempt("LYNXORE", "wrong");
    EXPECT_EQ(dialog.result(), app::ResultCancel);
    EXPECT_EQ(ops.currentLogin, bob);
}

TEST_F(LoginDialog, EscapeAndCancelGiveUp)
{
    show();
    dialog.edtLogin->setText("BOB");
    press(dialog.edtLogin, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), app::ResultCancel);
    // Escape in the name field also clears what was typed.
    EXPECT_TRUE(dialog.edtLogin->text().isEmpty());

    show();
    dialog.edtPassword->setText("builder");
    press(dialog.edtPassword, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), app::ResultCancel);

    show();
    host.changingLogin = true;
    dialog.btnCancel->click();
    EXPECT_EQ(dialog.result(), app::ResultCancel);
    // Cancel tells the host that the login change is over.
    EXPECT_FALSE(host.changingLogin);
    EXPECT_EQ(ops.currentLogin, nullptr);
}

TEST_F(LoginDialog, UnusableListEndsTheProgram)
{
    // Clearing the first record's marker makes the list unusable. The attempt then ends with its
    // own result code, so the caller can stop the program.
    ops.loginList.front().marker = 0;
    show();
    attempt("BOB", "builder");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "CF File Not Found!");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(dialog.result(), TfrmLogin::ResultListUnusable);
    EXPECT_EQ(ops.currentLogin, nullptr);
}

TEST_F(LoginDialog, NameFieldTakesUpperCaseAndTabMovesOn)
{
    show();
    dialog.edtLogin->setFocus();
    // A typed key is turned into upper case at once. Text set by setText stays lower case until
    // Tab leaves the field.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
    QApplication::sendEvent(dialog.edtLogin, &typed);
    EXPECT_EQ(dialog.edtLogin->text(), "B");
    dialog.edtLogin->setText("bob");
    press(dialog.edtLogin, Qt::Key_Tab);
    EXPECT_EQ(dialog.edtLogin->text(), "BOB");
    EXPECT_EQ(dialog.lblLogin->text(), "BOB");
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(LoginDialog, CaptionsAreKeptInSectionLoginAndHintsInTfrmLogin)
{
    struct Sections : app::FormServices {
        QStringList restored;
        void restoreTextState(QWidget*, const QString& captions, const QString& hints) override
        {
            restored << captions << hints;
        }
    } services;
    // The services are removed right after opening, so only the opening's restore is recorded.
    app::setFormServices(&services);
    show();
    app::setFormServices(nullptr);
    dialog.btnCancel->click();
    EXPECT_EQ(services.restored, (QStringList{"Login", "TfrmLogin"}));
}
