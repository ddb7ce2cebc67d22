// Every dialog keeps where the operator put it in "QMX64.POS", under its
// own section, from one run to the next.
#include "app/TDMod.h"
#include "app/TfrmAbout.h"
#include "app/TfrmLog.h"
#include "app/TfrmValue.h"
#include "app/TfrmVersion.h"
#include "Language/TfrmIList.h"
#include "config/ui/TFileDlg.h"
#include "main/TfrmComPrtOpt.h"
#include "main/TfrmDialerParameters.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDialog>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Pairs the POS-file section that a dialog is expected to write with a factory that builds that
// dialog. Two of the factories take their file path from the temp dir.
struct Dialog {
    const char* section;
    std::function<QDialog*(const TempDir&)> make;
};

const std::vector<Dialog>& dialogs()
{
    // Each factory returns a new dialog that the caller owns; the loop below wraps it in a
    // unique_ptr.
    static const std::vector<Dialog> all = {
        {"TfrmAbout", [](const TempDir&) { return new TfrmAbout; }},
        {"TfrmValue", [](const TempDir&) { return new TfrmValue; }},
        {"TfrmVersion", [](const TempDir&) { return new TfrmVersion; }},
        {"ConfRep", [](const TempDir& d) { return new TfrmLog(nullptr, d.file("QMXSYSTEM.LOG")); }},
        {"CommCfg", [](const TempDir&) { return new TfrmComPrtOpt; }},
        {"DialParm", [](const TempDir&) { return new TfrmDialerParameters; }},
        {"File Dialog", [](const TempDir& d) { return new TFileDlg(nullptr, d.path()); }},
        {"TfrmIList", [](const TempDir&) { return new TfrmIList; }},
    };
    return all;
}

} // namespace

TEST(WindowPositions, EachDialogOpensWhereItWasClosedInTheNextRun)
{
    TempDir dir;
    // Both paths point into the temp dir, so QMX64.POS is written and read there.
    platform::setPaths(platform::Paths(dir.path(), dir.path()));
    int n = 0;
    for (const Dialog& d : dialogs()) {
        SCOPED_TRACE(d.section);
        // Each dialog gets its own rectangle, for example n = 2 gives (160, 104, 420, 260), so a
        // position left by an earlier dialog would not pass.
        const QRect placed(140 + 10 * n, 90 + 7 * n, 420, 260);
        ++n;
        {
            // Declared before the dialog, so the data module is destroyed after it when the block
            // ends, which closes the first run.
            auto dmod = std::make_unique<TDMod>();
            std::unique_ptr<QDialog> w(d.make(dir));
            w->show();
            QApplication::processEvents();
            w->setGeometry(placed);
            // done closes the dialog; the check below expects the section to exist by then.
            w->done(QDialog::Accepted);
        }
        EXPECT_TRUE(platform::IniFile(dir.file("QMX64.POS")).sectionExists(d.section));

        // The next run: a new data module and a new window.
        auto dmod = std::make_unique<TDMod>();
        std::unique_ptr<QDialog> w(d.make(dir));
        w->show();
        QApplication::processEvents();
        // Only the top-left corner is compared; the size is not checked.
        EXPECT_EQ(w->geometry().topLeft(), placed.topLeft());
        w->done(QDialog::Rejected);
    }
}
