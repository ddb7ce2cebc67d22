/*
 * Shows the dial log in a list, one line per item, and empties the log file when the viewer is
 * closed with its Close button or after the modem-failure path has run it. dialLogLines reads the
 * file up to a size bound, and FormShow refills the list from it on each show. emptyDialLog
 * overwrites the file with nothing and reports a failed write.
 */
#include "main/TfrmDialLog.h"

#include "app/SaveFailures.h"
#include "app/Utility.h"
#include "platform/MessageCodes.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The dial log grows by a line per modem event of a run; past this it is not one.
constexpr qint64 MaxDialLogBytes = 16 * 1024 * 1024;

QStringList dialLogLines()
{
    QByteArray bytes;
    // When the read fails, the list is empty.
    if (!platform::readWholeFile(dialLogPath(), bytes, MaxDialLogBytes))
        return {};
    // Latin-1 turns each byte into one character, so no byte is lost. Chopping a trailing '\r'
    // also handles CRLF files: "A\r\nB\r\n" splits to "A\r", "B\r", "" and ends as "A", "B".
    QStringList lines = QString::fromLatin1(bytes).split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // A final newline leaves one empty piece after the split, and this drops it.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void emptyDialLog()
{
    // Writing an empty array replaces the log with an empty file, and the write's outcome is
    // handed to the failure report.
    app::reportFailedSave(dialLogPath(), platform::writeFileAtomically(dialLogPath(), QByteArray()));
}
} // namespace

QString dialLogPath() { return platform::paths().inCurrentDir(QStringLiteral(".\\DIAL.LOG")); }

TfrmDialLog::TfrmDialLog(QWidget* owner)
    : app::TranslatableDialog(QStringLiteral("Dialler Log"), QString(), QString(), QString(), owner)
{
    setObjectName(QStringLiteral("frmDialLog"));
    List = new QListWidget(this);
    List->setObjectName(QStringLiteral("List"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(List, 1);
    layout->addLayout(app::centredButtonRow(btnClose));
    connect(btnClose, &QPushButton::clicked, this, &TfrmDialLog::btnCloseClick);
    resize(480, 360);
}

void TfrmDialLog::FormShow()
{
    List->clear();
    List->addItems(dialLogLines());
}

void TfrmDialLog::btnCloseClick()
{
    // The list is cleared before the file is emptied, so the view and the file agree.
    List->clear();
    emptyDialLog();
    accept();
}

void TfrmDialLog::ShowDialLogOnModemFailure(bool modemNotReady, bool tracing, QWidget* owner)
{
    if (!modemNotReady || !tracing)
        return;
    TUtility::ShowMessageBox(QStringLiteral("In ProcessModemFailure"), TUtility::GetMessageText(msgbox::Caption::Error),
                             msgbox::Buttons::Ok | msgbox::Icon::Error);
    TfrmDialLog viewer(owner);
    viewer.exec();
    // This also empties the log when the viewer was closed without its Close button. After Close,
    // the empty file is written a second time.
    viewer.List->clear();
    emptyDialLog();
}
