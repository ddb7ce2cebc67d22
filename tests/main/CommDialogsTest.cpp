/*
 * Tests the communications-port and dialling dialogs against the shared CommSettings values, with
 * no real ports and no real modal loops. The fixture replaces the port dialog's availability check
 * and its modal run with lambdas, so ShowPortSelection returns at once with the item the test
 * picked. The dialling dialog fills its widgets from CommSettings when it is made and writes them
 * back only on DoneBtnClick, so each test sets the settings first, then edits the widgets, then
 * reads the settings.
 */
#include "app/TfrmMessageBox.h"
#include "app/Utility.h"
#include "link/CommSettings.h"
#include "main/TfrmComPrtOpt.h"
#include "main/TfrmDialerParameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <gtest/gtest.h>

using panellink::CommSettings;

namespace {

struct CommDialogs : ::testing::Test {
    void TearDown() override
    {
        // CommSettings() hands out one process-wide object that the dialogs read and the tests
        // write, so assigning default values here keeps one test's port and dialer values out of
        // the next.
        CommSettings() = panellink::CommSettingsValues{};
        // The message-box answerer is process-wide too and is cleared for the same reason.
        TUtility::setMessageBoxAnswerer(nullptr);
    }

    // A port dialog on a machine where only the given ports exist; its modal
    // run picks `pick` (or leaves the list alone when empty) and answers.
    bool choose(TfrmComPrtOpt& dlg, QList<int> ports, const QString& pick, bool ok, QStringList* shown = nullptr,
                QString* selectedOnShow = nullptr)
    {
        // The dialog asks PortAvailable about each port number; with {1, 3, 12} only those three
        // appear, each once as a modem item and once as a direct item.
        dlg.PortAvailable = [ports](int n) { return ports.contains(n); };
        // The lambda captures choose's arguments by reference, so it belongs to this call only;
        // each call of choose replaces it before ShowPortSelection runs again.
        dlg.RunModal = [&](TfrmComPrtOpt& d) {
            if (shown)
                for (int i = 0; i < d.PortSel->count(); ++i)
                    *shown << d.PortSel->itemText(i);
            if (selectedOnShow)
                *selectedOnShow = d.PortSel->currentText();
            // PortSelChange is called by hand so the dialog records the pick the way a user's
            // change would, whether or not the combo's signal is wired to it; findText gives -1
            // for an unknown item.
            if (!pick.isEmpty()) {
                const int i = d.PortSel->findText(pick);
                d.PortSel->setCurrentIndex(i);
                d.PortSelChange(i);
            }
            // The returned int is what decides ShowPortSelection's result: Accepted gives true and
            // Rejected gives false, as the cancel case below shows.
            return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        return dlg.ShowPortSelection();
    }
};

} // namespace

// With ConnectionType 2 on port 12, the list is None, then the modem items, then the direct items,
// and the item selected on show is the direct COM12 one, so type 2 selects from the direct group.
TEST_F(CommDialogs, PortListShowsTheAvailablePortsAndSelectsTheOneInUse)
{
    CommSettings().port.ConnectionType = 2;
    CommSettings().port.PortNumber = 12;
    TfrmComPrtOpt dlg;
    QStringList shown;
    QString selected;
    EXPECT_TRUE(choose(dlg, {1, 3, 12}, {}, true, &shown, &selected));
    EXPECT_EQ(shown, (QStringList{"None", "Modem via COM1", "Modem via COM3", "Modem via COM12", "Direct via COM1",
                                  "Direct via COM3", "Direct via COM12"}));
    EXPECT_EQ(selected, QStringLiteral("Direct via COM12"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Communications Source"));
    // OK without touching the list keeps the port in use.
    EXPECT_EQ(dlg.Choice(), (panellink::PortChoice{2, 12, 9600, true}));
}

// Choice() follows the last accepted pick: modem on COM3 with the GSM hook gives type 1, port 3,
// 9600 and true, while None gives type 0, port 0, 19200 and false. A cancelled run returns false,
// and after all three runs CommSettings still holds its reset type of 1.
TEST_F(CommDialogs, PortChoicesFollowTheItemAndCancelReportsNoChoice)
{
    TfrmComPrtOpt dlg;
    dlg.GsmConnection = [] { return true; };
    EXPECT_TRUE(choose(dlg, {1, 3}, QStringLiteral("Modem via COM3"), true));
    EXPECT_EQ(dlg.Choice(), (panellink::PortChoice{1, 3, 9600, true})); // GSM: 9600 stored
    EXPECT_TRUE(choose(dlg, {1, 3}, QStringLiteral("None"), true));
    EXPECT_EQ(dlg.Choice(), (panellink::PortChoice{0, 0, 19200, false}));
    EXPECT_FALSE(choose(dlg, {1, 3}, QStringLiteral("Direct via COM1"), false));
    EXPECT_EQ(CommSettings().port.ConnectionType, 1); // the settings are the caller's to change
}

// The dialog shows the dialer values when made: retries 7, wait 12, and the flags OnBusy|OnError
// as two ticked boxes out of four. DoneBtnClick accepts and turns the boxes back into flags, so
// Voice on and Busy off give OnVoice|OnError.
TEST_F(CommDialogs, DiallingOptionsShowAndStoreTheSettings)
{
    CommSettings().dialer = {7, 12, panellink::dial_abort::OnBusy | panellink::dial_abort::OnError};
    TfrmDialerParameters dlg;
    EXPECT_EQ(dlg.MaximumRetriesEdit->text(), QStringLiteral("7"));
    EXPECT_EQ(dlg.TimeBetweenRetriesEdit->text(), QStringLiteral("12"));
    EXPECT_FALSE(dlg.AbortOnVoiceBox->isChecked());
    EXPECT_TRUE(dlg.AbortOnBusyBox->isChecked());
    EXPECT_FALSE(dlg.AbortOnNoCarrierBox->isChecked());
    EXPECT_TRUE(dlg.AbortOnErrorBox->isChecked());
    EXPECT_EQ(dlg.MaximumRetriesEdit->maxLength(), 5);

    dlg.MaximumRetriesEdit->setText(QStringLiteral("3"));
    dlg.TimeBetweenRetriesEdit->setText(QStringLiteral("40"));
    dlg.AbortOnVoiceBox->setChecked(true);
    dlg.AbortOnBusyBox->setChecked(false);
    dlg.DoneBtnClick();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(CommSettings().dialer.DialRetries, 3);
    EXPECT_EQ(CommSettings().dialer.DialRetryWait, 40);
    EXPECT_EQ(CommSettings().dialer.DialAbortFlags, panellink::dial_abort::OnVoice | panellink::dial_abort::OnError);
}

// For each bad wait text, one not a number and one negative, exactly one box is shown, the dialog
// is not accepted and nothing is stored: retries stays 7 although its edit held a valid 4, and the
// flags stay 0 although Voice was ticked.
TEST_F(CommDialogs, AnEditThatIsNotAWholeNumberStoresNothing)
{
    QStringList boxes;
    // The answerer counts each box and presses OK, so each modal box returns at once.
    TUtility::setMessageBoxAnswerer([&](TfrmMessageBox&) {
        boxes << QStringLiteral("box");
        return QStringLiteral("btnOK");
    });
    for (const char* bad : {"x1", "-3"}) {
        CommSettings().dialer = {7, 12, 0};
        boxes.clear();
        // A fresh dialog each round reads the settings just reset, so the rounds do not see each
        // other's edits.
        TfrmDialerParameters dlg;
        dlg.MaximumRetriesEdit->setText(QStringLiteral("4"));
        dlg.TimeBetweenRetriesEdit->setText(QString::fromLatin1(bad));
        dlg.AbortOnVoiceBox->setChecked(true);
        dlg.DoneBtnClick();
        EXPECT_EQ(boxes.size(), 1) << bad;
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        // Checked whole first: the good edit before the bad one is not stored either.
        EXPECT_EQ(CommSettings().dialer.DialRetries, 7) << bad;
        EXPECT_EQ(CommSettings().dialer.DialRetryWait, 12);
        EXPECT_EQ(CommSettings().dialer.DialAbortFlags, 0);
    }
}
