// Texts of the program's windows show whole: each is measured against the
// widget that shows it. Also keeps pictures of the windows for a person to
// look at (build/test-output).
#include "app/DialogPlacement.h"
#include "support/ModalGuard.h"
#include "app/TfrmXNotice.h"
#include "main/MainForm.h"
#include "main/ProgramFixture.h"
#include "main/StatusPanels.h"
#include "main/TfrmComPrtOpt.h"
#include "operators/TfrmLogin.h"
#include "operators/OperatorState.h"
#include "platform/WaitUntil.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace {

int textWidth(const QWidget* w, const QString& text)
{
    return w->fontMetrics().horizontalAdvance(text);
}

void expectOnScreen(const QWidget* w)
{
    const QRect area = w->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(w->frameGeometry())) << w->objectName().toStdString();
}

} // namespace

using TextsFit = ProgramFixture;

TEST_F(TextsFit, LoginInTranslationModeAndTheOperatorPanel)
{
    start();
    // The built-in service login is a translator: the dialog stays open
    // with message 58 until Done is pressed again.
    bool checked = false;
    // Once the dialog is up and its focus settled, as a user would find it.
    expectModalWindow();
    QTimer::singleShot(100, [&] {
        frmLogin->edtLogin->setText("LYNXORE");
        frmLogin->edtPassword->setText("quimby");
        frmLogin->btnDoneClick();
        QApplication::processEvents();
        QStatusBar* bar = frmLogin->StatusBar;
        EXPECT_TRUE(bar->isVisible()) << boxTexts.join("/").toStdString();
        EXPECT_EQ(bar->currentMessage(), "Translation Active - Click Done Again");
        EXPECT_GE(bar->width(), textWidth(bar, bar->currentMessage()) + 8) << "message 58 is cut";
        expectOnScreen(frmLogin);
        frmLogin->grab().save(testOutputDir() + "/login-translation.png");
        checked = true;
        frmLogin->btnDoneClick();
    });
    frmLogin->exec();
    ASSERT_TRUE(checked);

    QLabel* operatorPanel = form().StatusBar->panel(4);
    EXPECT_EQ(operatorPanel->text(), "SYSTEM");
    EXPECT_GE(operatorPanel->contentsRect().width(), textWidth(operatorPanel, "SYSTEM"));
    form().grab().save(testOutputDir() + "/mainwindow.png");
}

TEST_F(TextsFit, NoticeDialogShowsItsTextWhole)
{
    start();
    frmXNotice->show();
    QApplication::processEvents();
    const QLabel* label = frmXNotice->Label1;
    EXPECT_EQ(label->text(), "Expanders (if any) will be updated AFTER you stop comms.");
    const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->contentsRect().width(), 1 << 20),
                                                           Qt::TextWordWrap, label->text());
    EXPECT_GE(label->contentsRect().height(), needed.height()) << "cut top and bottom";
    EXPECT_GE(label->contentsRect().width(), needed.width());
    expectOnScreen(frmXNotice);
    frmXNotice->grab().save(testOutputDir() + "/notice.png");
    frmXNotice->hide();
}

TEST_F(TextsFit, PortDialogIsWideEnoughForItsTitle)
{
    start();
    frmComPrtOpt->PortAvailable = [](int n) { return n <= 3; };
    bool checked = false;
    frmComPrtOpt->RunModal = [&](TfrmComPrtOpt& dlg) {
        dlg.show();
        QApplication::processEvents();
        EXPECT_EQ(dlg.windowTitle(), "Communications Source");
        EXPECT_GE(dlg.width(), DialogPlacement::widthForTitle(&dlg)) << "the title is cut";
        expectOnScreen(&dlg);
        dlg.grab().save(testOutputDir() + "/port-dialog.png");
        dlg.hide();
        checked = true;
        return int(QDialog::Rejected);
    };
    frmComPrtOpt->ShowPortSelection();
    EXPECT_TRUE(checked);
}

// A dialog that grows past the screen's edge is moved back inside it.
TEST_F(TextsFit, ADialogThatGrowsStaysOnTheScreen)
{
    start();
    const QRect area = frmXNotice->screen()->availableGeometry();
    frmXNotice->show();
    frmXNotice->move(area.right() - frmXNotice->width() - 2, area.bottom() - frmXNotice->height() - 2);
    QApplication::processEvents();
    frmXNotice->resize(frmXNotice->width() + 200, frmXNotice->height() + 150);
    QApplication::processEvents();
    expectOnScreen(frmXNotice);
    frmXNotice->hide();
}
