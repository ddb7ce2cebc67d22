/*
 * Checks that the main window turns its buttons and menu actions on or off by the current
 * operator's rights, whether a session is open, and whether the site and panel access codes match.
 * The fixture builds a real main window and login dialog over three operator records. It replaces
 * the rights hooks with lambdas that read and write a local AccessState and record image releases,
 * request letters and real-time calls. Dialogs are scripted by zero-delay timers queued before the
 * call that shows them, so the answer runs inside that dialog's modal loop. Results are read from
 * enabled state, the operator state and the system log in a temporary directory.
 */
#include "app/FormServices.h"
#include "support/ModalGuard.h"
#include "app/SystemLog.h"
#include "app/TDMod.h"
#include "app/TfrmLog.h"
#include "app/Utility.h"
#include "main/MainForm.h"
#include "main/live/LiveViews.h"
#include "operators/OperatorState.h"
#include "operators/PasswordHash.h"
#include "operators/TfrmLogin.h"
#include "platform/Paths.h"
#include "platform/WaitUntil.h"
#include "support/TempDir.h"
#include "operators/TfrmSecCode.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace operators;

namespace {

// Builds an operator record: the name as typed, the password through PasswordHash, and a 1 in each
// listed rights slot. Every other slot keeps its default.
LoginRecord login(const QByteArray& name, const QByteArray& password, std::initializer_list<int> rights)
{
    LoginRecord r;
    r.name.setText(name);
    r.hash = PasswordHash(password);
    for (int i : rights)
        r.rights[size_t(i)] = 1;
    return r;
}

// Used as both the site code and the panel code. inSessionWithCode makes them differ by changing
// only the first byte.
const AccessCode code = {1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF};

// A main window with the real login dialog; the link's state is scripted.
struct MainFormRights : ::testing::Test {
    TempDir dir;
    // Captured at construction so TearDown can restore the working directory after each test.
    QString savedCwd = QDir::currentPath();
    std::unique_ptr<TDMod> dmod;
    std::unique_ptr<TMainForm> form;
    // The link state the rights code sees: ReadAccess returns it and WriteAccess overwrites it, so
    // tests set and inspect it directly.
    AccessState access;
    int imagesReleased = 0;
    // One "p/a" entry per SetRequests call, with '0' standing for a zero character.
    QStringList requests;
    // Real-time hook calls in order, used to show whether real time was left between views.
    QStringList calls;

    void SetUp() override
    {
        // Both paths point at the temporary directory, so the log and any files a test writes stay
        // inside it.
        platform::setPaths(platform::Paths(dir.path(), dir.path()));
        TfrmLog::SetLogFileName(dir.file("QMXSYSTEM.LOG"));
        // Any message box is answered OK, so no box stops a test waiting for input.
        TUtility::setMessageBoxAnswerer([](auto&) { return QStringLiteral("btnOK"); });
        Operators() = OperatorState{};
        LoginRecord all = login("ALL", "all", {});
        // ALL gets every right except AllowTranslationMenu. BOB can only get and print events.
        // TRAN has translation plus panel upload and clock update.
        all.rights.fill(1);
        all.rights[AllowTranslationMenu] = 0;
        Operators().loginList.push_back(all);
        Operators().loginList.push_back(login("BOB", "bob", {GetEvents, PrintEvents}));
        Operators().loginList.push_back(login("TRAN", "tran", {AllowTranslationMenu, UploadToPanel, UpdatePanelClock}));

        dmod = std::make_unique<TDMod>();
        form = std::make_unique<TMainForm>();
        // Both timers are stopped so nothing ticks on its own. Tests that need Timer1Timer drive
        // it through ScopedWaitStep.
        form->Timer->stop();
        form->Timer1->stop();
        // frmLogin is a global parented to the form, so it is destroyed with the form. TearDown
        // only clears the pointer.
        frmLogin = new TfrmLogin(form.get());
        form->InstallRightsAndCommands();
        RightsHooks& r = form->Rights;
        r.ReadAccess = [this] { return access; };
        r.WriteAccess = [this](const AccessState& s) { access = s; };
        r.ReleaseImage = [this] { ++imagesReleased; };
        // For example SetRequests('M', 0) records "M/0".
        r.SetRequests = [this](char p, char a) { requests << QString("%1/%2").arg(p ? QChar(p) : '0').arg(a ? QChar(a) : '0'); };
        r.SetRealTimeMode = [this](int m) { calls << QString("mode %1").arg(m); };
        r.RealTimeClick = [this] { calls << "areas"; };
        r.EndRealTime = [this] { calls << "end"; };
        form->Hooks.ConnectionType = [] { return 2; };
    }
    void TearDown() override
    {
        // The form goes first, taking its child dialogs with it. Only then are the globals it used
        // cleared.
        form.reset();
        frmLogin = nullptr;
        Operators() = OperatorState{};
        TUtility::setMessageBoxAnswerer({});
        QDir::setCurrent(savedCwd);
    }

    // Runs fn once the login dialog is on screen.
    void whenLoginShows(std::function<void()> fn)
    {
        // A zero-interval timer fires on every pass of whichever event loop is running, including
        // the login dialog's. It waits until the dialog is visible, then stops and deletes itself
        // so fn runs once.
        expectModalWindow();
        auto* poll = new QTimer(form.get());
        QObject::connect(poll, &QTimer::timeout, [poll, fn] {
            if (!frmLogin->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            fn();
        });
        poll->start(0);
    }
    // Answers the login dialog once it is open.
    void answerLogin(const QString& name, const QString& password, bool pressDoneAgain = false)
    {
        // Captures by value, since the lambda runs after answerLogin has returned. Return in the
        // password field submits; pressDoneAgain also clicks Done afterwards.
        whenLoginShows([=] {
            frmLogin->edtLogin->setText(name);
            frmLogin->edtPassword->setText(password);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(frmLogin->edtPassword, &enter);
            if (pressDoneAgain)
                frmLogin->btnDone->click();
        });
    }
    void cancelLogin()
    {
        whenLoginShows([] { frmLogin->btnCancel->click(); });
    }
    void closeWith(QDialog* dialog, int result)
    {
        expectModalWindow();
        // The single shot fires inside the dialog's own loop and ends it with the given result.
        QTimer::singleShot(0, [=] { dialog->done(result); });
    }
    bool on(const char* name)
    {
        // Looks up a widget by object name first, then an action. If neither exists, the EXPECT
        // fails the test and false is returned.
        if (auto* w = form->findChild<QWidget*>(name))
            return w->isEnabled();
        auto* a = form->findChild<QAction*>(name);
        EXPECT_TRUE(a) << name;
        return a && a->isEnabled();
    }
    void inSessionWithCode(bool matching)
    {
        access.inSession = true;
        access.configPresent = true;
        access.siteCode = code;
        access.panelCode = code;
        if (!matching)
            access.panelCode[0] = 9;
    }
};

} // namespace

TEST_F(MainFormRights, RefreshSetsTheWindowsControlsByRightsSessionAndCode)
{
    // The current operator is set directly, skipping the login dialog.
    Operators().currentLogin = &Operators().loginList.front(); // every right but translation
    struct Case { const char* what; bool session; bool matching; bool fileLoaded; bool upload; bool evSave; bool released; };
    const Case cases[] = {
        {"in session, codes match", true, true, false, true, true, false},
        {"in session, codes differ", true, false, false, false, false, false},
        {"offline after a file load", false, false, true, false, true, true},
        {"offline", false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        access = AccessState{};
        imagesReleased = 0;
        // Upload is switched off first, so an enabled result can only come from ApplyUserRights.
        form->btnUpload->setEnabled(false);
        if (c.session)
            inSessionWithCode(c.matching);
        form->ConfigFileLoaded = c.fileLoaded;
        form->ApplyUserRights();
        EXPECT_EQ(on("btnUpload"), c.upload) << c.what;
        EXPECT_EQ(on("btnSync"), c.upload) << c.what;
        EXPECT_EQ(on("btnEVSave"), c.evSave) << c.what;
        EXPECT_EQ(on("EVSave"), c.evSave) << c.what;
        EXPECT_EQ(on("EVPrint"), c.evSave) << c.what;
        EXPECT_TRUE(on("btnEVLoad")) << c.what;
        // The image is released only in the offline cases, once each.
        EXPECT_EQ(imagesReleased, c.released ? 1 : 0) << c.what;
        // In each case, including after a file load, ApplyUserRights clears ConfigFileLoaded.
        EXPECT_EQ(form->ConfigFileLoaded, 0) << c.what;
    }
}

TEST_F(MainFormRights, ChangeLoginGivesTheNewOperatorExactlyTheirRights)
{
    inSessionWithCode(true);
    // Name and password are typed in the opposite case from the stored ones, and the test expects
    // ALL's rights afterwards.
    answerLogin("all", "ALL");
    form->ChangeLogin1Click();
    EXPECT_TRUE(on("btnUpload"));
    EXPECT_TRUE(on("btnEVSave"));
    EXPECT_TRUE(on("CFGSave"));

    answerLogin("bob", "bob");
    form->ChangeLogin1Click();
    EXPECT_EQ(Operators().currentLogin->name.text(), QByteArray("BOB"));
    EXPECT_FALSE(on("btnUpload"));
    EXPECT_FALSE(on("btnDownload"));
    EXPECT_FALSE(on("btnEVSave"));
    EXPECT_FALSE(on("CFGSave"));
    EXPECT_TRUE(on("btnEVRetrieve"));
    EXPECT_TRUE(on("EVPrint"));
    // The changing flag is back to 0 once the dialog has closed.
    EXPECT_EQ(form->ChangingLogin, 0);
    EXPECT_EQ(form->StatusText(4), "BOB");

    // Each change of operator is logged once.
    const QStringList lines = app::SystemLog(dir.file("QMXSYSTEM.LOG")).load();
    // Two changes give two lines. The later one, BOB, is first in the loaded list.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith("[BOB] Logged In"));
}

TEST_F(MainFormRights, TranslationRightOpensNoPanelFunctionTheCodeKeepsClosed)
{
    inSessionWithCode(false);
    // The link's re-enabling by rights, as the tracing marker asks for translators.
    form->Hooks.EnableCommsControls = [this](bool) {
        form->btnUpload->setEnabled(true);
        form->btnSync->setEnabled(true);
    };
    answerLogin("TRAN", "tran", true);
    form->ChangeLogin1Click();
    ASSERT_EQ(Operators().currentLogin->name.text(), QByteArray("TRAN"));
    EXPECT_FALSE(on("btnUpload"));
    EXPECT_FALSE(on("btnSync"));

    // Once the code is accepted they open, by rights.
    access.panelCode = access.siteCode;
    form->EnableTranslatorCommsControls();
    form->ApplyUserRights();
    EXPECT_TRUE(on("btnUpload"));
    EXPECT_TRUE(on("btnSync"));
    // Download stays off because TRAN has no right for it.
    EXPECT_FALSE(on("btnDownload"));
}

TEST_F(MainFormRights, CancelledChangeLoginKeepsTheOperator)
{
    answerLogin("bob", "bob");
    form->ChangeLogin1Click();
    LoginRecord* bob = Operators().currentLogin;
    cancelLogin();
    form->ChangeLogin1Click();
    EXPECT_EQ(Operators().currentLogin, bob);
    // Cancelling a change of operator does not start an exit, unlike a cancel at start-up.
    EXPECT_FALSE(form->ExitRunning());
}

TEST_F(MainFormRights, TheAuditLogNamesTheOperatorLoggedInNotACancelledName)
{
    answerLogin("bob", "bob");
    form->ChangeLogin1Click();
    // Another name typed (and taken by Tab), then Cancel.
    whenLoginShows([] {
        frmLogin->edtLogin->setText("ALL");
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(frmLogin->edtLogin, &tab);
        frmLogin->btnCancel->click();
    });
    form->ChangeLogin1Click();
    ASSERT_EQ(frmLogin->lblLogin->text(), "ALL");
    // The label shows ALL, but the name the log uses is still BOB.
    EXPECT_EQ(form->Hooks.LoginName().toUpper(), "BOB");

    form->Hooks.AddLogEntry = [](const QString& text) { TfrmLog::AddLogEntry(text); };
    // Each wait step runs Timer1Timer, so the exit can make progress with the timers stopped.
    platform::for_tests::ScopedWaitStep time([this] { form->Timer1Timer(); });
    form->btnExitClick();
    const QStringList lines = app::SystemLog(dir.file("QMXSYSTEM.LOG")).load();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].endsWith(" - [BOB] Logged Out")) << lines[0].toStdString();
}

TEST_F(MainFormRights, CancelledLoginAtStartUpEndsTheProgram)
{
    platform::for_tests::ScopedWaitStep time([this] { form->Timer1Timer(); });
    cancelLogin();
    // FormShow shows the login dialog. Cancelling it finishes the exit and leaves no current
    // operator.
    form->FormShow();
    EXPECT_TRUE(form->ExitFinished());
    EXPECT_EQ(Operators().currentLogin, nullptr);
}

TEST_F(MainFormRights, UnusableOperatorListAtChangeLoginEndsTheProgram)
{
    platform::for_tests::ScopedWaitStep time([this] { form->Timer1Timer(); });
    // Clearing marker on the first record is what makes the list unusable here.
    Operators().loginList.front().marker = 0;
    answerLogin("bob", "bob");
    form->ChangeLogin1Click();
    EXPECT_TRUE(form->ExitFinished());
}

TEST_F(MainFormRights, LiveViewsPassBetweenEachOtherWithoutLeavingRealTime)
{
    // The views open one another from inside their own modal loops.
    ModalWindowsDriven driven; // each view opens the next from its own loop
    closeWith(RealInp = new TRealInp(form.get()), 500);
    RealTmps = new TRealTmps(form.get());
    // The depth of nested single shots orders the closes, so each fires only after the view it
    // targets has started its loop.
    QTimer::singleShot(0, [] { QTimer::singleShot(0, [] { RealTmps->done(400); }); });
    // Inputs -> Tampers -> Inputs -> closed.
    QTimer::singleShot(0, [] { QTimer::singleShot(0, [] { QTimer::singleShot(0, [] { RealInp->done(0); }); }); });
    form->InpBtnClick();
    // One request per view opened: Inputs, Tampers, Inputs.
    EXPECT_EQ(requests, (QStringList{"M/0", "X/0", "M/0"}));
    // The mode changes with each view, but real time ends only once, after the last view closes.
    EXPECT_EQ(calls, (QStringList{"mode 2", "mode 3", "mode 2", "end"}));
    // The dialogs were owned by the form, so only the globals are cleared.
    RealInp = nullptr;
    RealTmps = nullptr;
}

TEST_F(MainFormRights, AccessCodeEntryLogsAndRefreshes)
{
    frmSecCode = new TfrmSecCode(form.get());
    Operators().currentLogin = &Operators().loginList.front();
    inSessionWithCode(false);
    // Marks the code as already entered, so the test can show the entry clears that mark.
    access.siteCodeAccepted = true; // entered earlier
    closeWith(frmSecCode, app::ResultOk);
    form->btnSecCodeClick();
    // The acceptance was cleared before the refresh, so the differing codes close the panel functions.
    EXPECT_FALSE(access.siteCodeAccepted);
    EXPECT_FALSE(on("btnUpload"));
    const QStringList lines = app::SystemLog(dir.file("QMXSYSTEM.LOG")).load();
    // Accepting the code dialog writes exactly one log line.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith("Security Code changed at PC"));

    closeWith(frmSecCode, app::ResultCancel);
    form->btnSecCodeClick();
    // A cancelled entry adds no line.
    EXPECT_EQ(app::SystemLog(dir.file("QMXSYSTEM.LOG")).load().size(), 1);
    frmSecCode = nullptr;
}
