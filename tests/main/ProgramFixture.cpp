/*
 * Runs each program test in a scratch directory. SetUp points the working directory, the paths,
 * the registry file and the log into that directory, and prepares an operator record with every
 * right but the translation menu. It also sends each message box to a recorder. start may write
 * the registry file, builds the program windows and hooks the login so that it signs in that
 * operator. It then shows the main form and waits up to ten seconds for the login. TearDown
 * destroys the windows and resets the operator and comm state held behind Operators() and
 * CommSettings(), so the next test starts clean.
 */
#include "main/ProgramFixture.h"

#include "app/TfrmMessageBox.h"
#include "app/TfrmLog.h"
#include "app/Utility.h"
#include "link/CommSettings.h"
#include "main/MainForm.h"
#include "main/ProgramWindows.h"
#include "operators/OperatorState.h"
#include "operators/Rights.h"
#include "platform/Paths.h"
#include "platform/UserRegistry.h"
#include "platform/WaitUntil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

void ProgramFixture::SetUp()
{
    // Kept so TearDown can put back the working directory that the next test expects.
    savedCwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    platform::setPaths(platform::Paths(dir.path(), dir.path()));
    platform::UserRegistry::setFileName(dir.file("Registry.ini"));
    TfrmLog::SetLogFileName(dir.file("QMXSYSTEM.LOG"));
    installer.name.setText("BOB");
    installer.rights.fill(1);
    installer.rights[operators::AllowTranslationMenu] = 0;
    // The recorder keeps the title and the text, and answers with the first visible button, or
    // with an empty string when no button shows.
    TUtility::setMessageBoxAnswerer([this](TfrmMessageBox& box) {
        boxes << box.windowTitle();
        boxTexts << box.Lines().join('\n');
        const QStringList shown = box.VisibleButtons();
        return shown.isEmpty() ? QString() : shown.first();
    });
}

void ProgramFixture::TearDown()
{
    DestroyProgramWindows();
    // currentLogin may point at this fixture's installer, which goes away with the fixture, so the
    // whole state is reset.
    operators::Operators() = operators::OperatorState{};
    panellink::CommSettings() = panellink::CommSettingsValues{};
    // The answerer's lambda captures this, so it must not outlive the fixture.
    TUtility::setMessageBoxAnswerer({});
    QDir::setCurrent(savedCwd);
}

void ProgramFixture::start(const QString& registry)
{
    if (!registry.isEmpty()) {
        QFile f(dir.file("Registry.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(registry.toUtf8());
        f.close();
    }
    CreateProgramWindows();
    // The hooks can be set only once CreateProgramWindows has made MainForm, and must be in place
    // before show, after which the test waits for the login.
    MainForm->Hooks.ExecuteLogin = [this] {
        operators::Operators().currentLogin = &installer;
        return true;
    };
    MainForm->Hooks.LoginName = [] { return QStringLiteral("BOB"); };
    MainForm->Hooks.LoginCaption = [] { return QStringLiteral("BOB"); };
    MainForm->show();
    QElapsedTimer t;
    t.start();
    // Stops on the login or after 10000 ms. The ASSERT below then fails the test if the time ran
    // out.
    platform::waitUntil([&] { return MainForm->Hooks.IsLoggedIn() || t.elapsed() > 10000; });
    ASSERT_TRUE(MainForm->Hooks.IsLoggedIn());
    platform::dispatchPending();
}

TMainForm& ProgramFixture::form() const
{
    return *MainForm;
}
