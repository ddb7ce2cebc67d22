// The access-code handshake end to end: the main window's Sec Code button and
// dialog against the in-process simulated panel, on a virtual clock.
#include "app/TfrmMessageBox.h"
#include "support/ModalGuard.h"
#include "config/files/SiteCode.h"
#include "main/OperatorDialogs.h"
#include "main/PanelWindowFixture.h"
#include "operators/TfrmSecCode.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

struct AccessCodeSession : PanelWindowFixture { // the panel's access code is 1234
    QStringList questions;

    void SetUp() override
    {
        PrepareSession();
        ConfigPresent = true;
        SiteCode = files::noSiteCode(); // the configuration does not know the code
        TUtility::setMessageBoxAnswerer([this](TfrmMessageBox& box) {
            questions << box.windowTitle();
            return QStringLiteral("btnYes1");
        });
        OpenWindow([this] {
            frmSecCode = new TfrmSecCode(form.get());
            connectAccessCodeDialog(*form, *frmSecCode);
        });
    }
    void TearDown() override
    {
        PanelWindowFixture::TearDown();
        frmSecCode = nullptr;
        SiteCode = files::noSiteCode();
        ConfigPresent = false;
    }

    // The Sec Code button, with the code typed into the dialog and Done pressed.
    void enterCode(const char* code)
    {
        expectModalWindow();
        QTimer::singleShot(0, [code] {
            frmSecCode->CodeEnt->setText(QString::fromLatin1(code));
            frmSecCode->DoneBtn->click();
        });
        form->btnSecCodeClick();
        ASSERT_TRUE(stepUntil([this] { return idle(); }));
    }
    int forceCrcRequests() const
    {
        const auto letters = panel.requestLetters();
        return int(std::count(letters.begin(), letters.end(), 's'));
    }
    bool panelFunctionsOpen() const { return form->btnUpload->isEnabled() && form->btnDownload->isEnabled(); }
};

} // namespace

TEST_F(AccessCodeSession, OnlyThePanelsCodeOpensItsMemoryFunctions)
{
    form->btnStartClick();
    ASSERT_TRUE(stepUntil([this] { return state().InSession && idle(); }));
    EXPECT_FALSE(state().SiteCodeAccepted);
    EXPECT_FALSE(panelFunctionsOpen());
    EXPECT_FALSE(form->btnSync->isEnabled());

    enterCode("9999");
    EXPECT_FALSE(state().SiteCodeAccepted);
    EXPECT_FALSE(panelFunctionsOpen());
    EXPECT_EQ(forceCrcRequests(), 0) << "a wrong code is not sent";

    enterCode("1234");
    EXPECT_TRUE(state().SiteCodeAccepted);
    EXPECT_TRUE(panelFunctionsOpen());
    EXPECT_TRUE(form->btnSync->isEnabled());
    EXPECT_EQ(form->edtSiteCode->text(), QStringLiteral("1234"));
    ASSERT_EQ(forceCrcRequests(), 1);
    EXPECT_EQ(panel.requests().back().letter, 's');
    EXPECT_EQ(panel.accessCode(), files::siteCodeFromText("1234")) << "the panel keeps its code";
    EXPECT_TRUE(questions.isEmpty());

    // The read opens with the code accepted.
    form->btnUploadClick();
    ASSERT_TRUE(stepUntil([this] { return idle(); }, 20000));
    EXPECT_EQ(panel.requestLetters().back(), 'E');
}

TEST_F(AccessCodeSession, ANewCodeReachesThePanelOnlyWhenConfirmedByAWriter)
{
    SiteCode = files::siteCodeFromText("1234");
    form->btnStartClick();
    ASSERT_TRUE(stepUntil([this] { return state().InSession && idle(); }));
    ASSERT_TRUE(state().SiteCodeAccepted);

    // Without the right to write, a different code only closes the functions again.
    installer.rights[operators::DownloadFromPanel] = 0;
    enterCode("5678");
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(forceCrcRequests(), 0);
    EXPECT_EQ(panel.accessCode(), files::siteCodeFromText("1234"));
    EXPECT_FALSE(form->btnUpload->isEnabled());

    // A writer is asked, and the panel takes the code.
    enterCode("1234");
    ASSERT_TRUE(state().SiteCodeAccepted);
    installer.rights[operators::DownloadFromPanel] = 1;
    enterCode("5B78");
    EXPECT_EQ(questions, QStringList{"Query"});
    EXPECT_EQ(panel.accessCode(), files::siteCodeFromText("5B78"));
    EXPECT_TRUE(state().SiteCodeAccepted);
    EXPECT_TRUE(panelFunctionsOpen());
}
