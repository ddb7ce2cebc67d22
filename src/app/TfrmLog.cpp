/*
 * Implements the system-log window over an app::SystemLog, along with the static entry points the
 * program logs through. AddLogEntry and AddLogEntries pass lines to the registered window (frmLog)
 * when it exists, and otherwise to a short-lived SystemLog on the same file. In both cases file
 * errors and a log kept aside reach the operator. The window shows the log read-only with its
 * lastLogLength in a status panel, prints it or saves it to a file, and offers rights-checked
 * export and clear. It joins translation with sections ConfRep and TfrmLog and keeps its position
 * under ConfRep.
 */
#include "app/TfrmLog.h"
#include "platform/TextFill.h"

#include "app/FormServices.h"
#include "app/SaveFailures.h"
#include "app/TextStates.h"
#include "app/TranslatableDialog.h"
#include "app/WindowPosition.h"
#include "platform/MessageCodes.h"
#include "platform/Paths.h"
#include "printing/PrinterChoice.h"
#include "platform/MessageTexts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QTextDocument>
#include <QVBoxLayout>

TfrmLog* frmLog = nullptr;

namespace {

// Function-local static, empty until SetLogFileName is called.
QString& logFileName()
{
    static QString name;
    return name;
}

QString msg(int n)
{
    return app::formServices().messageText(n);
}

QString fillIn(const QString& text, const QString& value)
{
    return platform::fillPercentS(text, value);
}

// The hourglass, for as long as a step runs.
class BusyCursor {
public:
    // RAII: the override cursor is restored on every exit from the step's scope.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

constexpr int MsgPrintHeader = 104;
constexpr int MsgLogNearLimit = 129;
constexpr int MsgConfirmClear = 161;
constexpr int MsgSystemLog = 185;
constexpr int MsgExported = 186;
constexpr int MsgClearedBy = 212;

// Every problem with the log file reaches the operator, whichever object
// wrote it (the window's log, or a log written before the window exists),
// in the box of the operation that logged, as any other file it could not write.
void showLogFileError(const QString& file, const QString& error)
{
    app::reportFailedSave(app::failedSaveText(file, error));
}

void showLogKeptAside(const QString& file, const QString& asideName)
{
    app::formServices().showMessageBox(
        platform::messageText(platform::own_text::LogKeptAside, {file, asideName}),
        msg(msgbox::Caption::Warning), msgbox::Buttons::Ok | msgbox::Icon::Warning);
}

// The context object ends the connections when it is destroyed; for the early log that is the log
// itself.
void reportLogProblems(app::SystemLog& log, QObject* context)
{
    QObject::connect(&log, &app::SystemLog::fileError, context, &showLogFileError);
    QObject::connect(&log, &app::SystemLog::keptAside, context, &showLogKeptAside);
}

} // namespace

QString logExportExtension(int index)
{
    // Only index 4 has an export format; any other index gives an empty extension, which ExportLog
    // treats as nothing to export.
    return index == 4 ? QStringLiteral("L64R") : QString();
}

// An empty logFile resolves LogFileName() here, so a later SetLogFileName does not move this
// window's log.
TfrmLog::TfrmLog(QWidget* parent, const QString& logFile)
    : QDialog(parent)
    , Memo(new QPlainTextEdit(this))
    , lblLogSoftLimit(new QLabel(QStringLiteral("Soft Log Limit"), this))
    , lblLogHardLimit(new QLabel(QStringLiteral("Hard Log Limit"), this))
    , edtLogSoftLimit(new QLineEdit(this))
    , edtLogHardLimit(new QLineEdit(this))
    , StatusBar(new QStatusBar(this))
    , StatusPanel0(new QLabel(this))
    , btnPrint(new QPushButton(QStringLiteral("Print"), this))
    , btnClose(new QPushButton(QStringLiteral("Close"), this))
    , RichEdit(new QTextDocument(this))
    , log_(std::make_unique<app::SystemLog>(logFile.isEmpty() ? LogFileName() : logFile))
{
    setObjectName(QStringLiteral("frmLog"));
    app::keepWindowPosition(this, QStringLiteral("ConfRep"));
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The limit labels have no object name, so the text walk skips them. The two edits are named,
    // and as line edits they take part in the hint state though hidden.
    for (QWidget* hidden : {static_cast<QWidget*>(lblLogSoftLimit), static_cast<QWidget*>(lblLogHardLimit),
                            static_cast<QWidget*>(edtLogSoftLimit), static_cast<QWidget*>(edtLogHardLimit)})
        hidden->setVisible(false);
    edtLogSoftLimit->setObjectName(QStringLiteral("edtLogSoftLimit"));
    edtLogHardLimit->setObjectName(QStringLiteral("edtLogHardLimit"));
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    StatusPanel0->setFixedWidth(60);
    StatusPanel0->setAlignment(Qt::AlignCenter);
    // Inside the status bar, the unnamed count panel is also left out of the text walk.
    StatusBar->addWidget(StatusPanel0);
    StatusBar->setSizeGripEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar);
    resize(640, 420);

    connect(btnPrint, &QPushButton::clicked, this, &TfrmLog::btnPrintClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmLog::btnCloseClick);
    // Among the windows whose texts every save and restore of them all takes,
    // whether it was shown or not.
    app::joinTranslation(this, QStringLiteral("ConfRep"), QStringLiteral("TfrmLog"));

    log_->setDispatcher([] { QCoreApplication::processEvents(); });
    connect(log_.get(), &app::SystemLog::linesChanged, this, &TfrmLog::showLines);
    reportLogProblems(*log_, this);
    // warned_ is never reset here, so the near-limit warning shows at most once per window.
    connect(log_.get(), &app::SystemLog::approachingLimit, this, [this] {
        if (warned_)
            return;
        // Set first: the box dispatches, and another append may come meanwhile.
        warned_ = true;
        app::formServices().showMessageBox(msg(MsgLogNearLimit), msg(msgbox::Caption::Warning),
                                           msgbox::Buttons::Ok | msgbox::Icon::Warning);
    });
    connect(log_.get(), &app::SystemLog::exported, this,
            [](const QString&, const QString& entry) { app::formServices().setStatusText(2, entry); });
    connect(log_.get(), &app::SystemLog::cleared, this, [this](const QString& entry) {
        Memo->clear();
        app::formServices().setStatusText(2, entry);
    });

    // Only the first window registers itself, so the static entry points use that one.
    if (!frmLog)
        frmLog = this;
}

TfrmLog::~TfrmLog()
{
    if (frmLog == this)
        frmLog = nullptr;
}

void TfrmLog::SetLogFileName(const QString& path)
{
    logFileName() = path;
}

QString TfrmLog::LogFileName()
{
    if (logFileName().isEmpty())
        return platform::paths().programDir() + QStringLiteral("QMXSYSTEM.LOG");
    return logFileName();
}

void TfrmLog::AddLogEntry(const QString& text)
{
    AddLogEntries(QStringList{text});
}

// A static method, so it works with or without a window.
void TfrmLog::AddLogEntries(const QStringList& texts)
{
    if (frmLog) {
        frmLog->addEntries(texts);
        return;
    }
    // Before the window exists the lines still reach the file, and a
    // failure is still reported.
    app::SystemLog early(LogFileName());
    // Here early is the context, so these connections end when the call returns.
    reportLogProblems(early, &early);
    early.append(texts);
}

// Both limits are reset to DefaultLimit before every append and pass through the hidden edits: the
// number is written as text and read back with toInt.
void TfrmLog::addEntries(const QStringList& texts)
{
    const QString limit = QString::number(app::SystemLog::DefaultLimit);
    edtLogSoftLimit->setText(limit);
    edtLogHardLimit->setText(limit);
    log_->setLimits(edtLogSoftLimit->text().toInt(), edtLogHardLimit->text().toInt());
    log_->append(texts);
}

void TfrmLog::showLines(const QStringList& lines)
{
    Memo->setPlainText(lines.join(QLatin1Char('\n')));
    // The status panel shows the log's lastLogLength, not a count of the lines shown.
    StatusPanel0->setText(QString::number(log_->lastLogLength()));
}

QStringList TfrmLog::memoLines() const
{
    const QString text = Memo->toPlainText();
    // An empty memo yields no lines; split alone would give one empty string.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// The log is loaded even when memo is null; only the display is skipped.
void TfrmLog::LoadLog(QPlainTextEdit* memo)
{
    const QStringList lines = log_->load();
    if (memo)
        memo->setPlainText(lines.join(QLatin1Char('\n')));
}

void TfrmLog::showFileError(const QString& file, const QString& error)
{
    showLogFileError(file, error);
}

int TfrmLog::exec()
{
    // Without the view right the dialog is not shown and the result is ResultCancel.
    if (!app::formServices().hasRight(app::RightViewSystemLog))
        return app::ResultCancel;
    return QDialog::exec();
}

void TfrmLog::showEvent(QShowEvent* event)
{
    // FormShow runs before the base showEvent, so texts and contents are in place before the first
    // paint.
    FormShow();
    QDialog::showEvent(event);
}

void TfrmLog::FormShow()
{
    app::formServices().restoreTextState(this, QStringLiteral("ConfRep"), QStringLiteral("TfrmLog"));
    app::takeMainWindowColour(this);
    setWindowTitle(msg(MsgSystemLog));
    LoadLog(Memo);
    StatusPanel0->setText(QString::number(log_->lastLogLength()));
}

// done() is the common close path: Close, Print and Escape all reach it, so the save on pending
// translations always runs.
void TfrmLog::done(int result)
{
    // FormClose
    if (app::formServices().translationPending())
        app::formServices().saveTextState(this, QStringLiteral("ConfRep"), QStringLiteral("TfrmLog"));
    QDialog::done(result);
}

void TfrmLog::reject()
{
    done(app::ResultCancel);
}

void TfrmLog::btnPrintClick()
{
    app::FormServices& services = app::formServices();
    // With computer name "WS1", the header is message 104 + " [WS1]".
    const QString header = msg(MsgPrintHeader) + QStringLiteral(" [") + services.computerName() + QLatin1Char(']');
    // The page is the header, a blank line, then the memo's lines; the same page goes to a file or
    // to the printer.
    QStringList page{header, QString()};
    page += memoLines();
    RichEdit->setPlainText(page.join(QLatin1Char('\n')));

    QPrinter printer;
    printing::applyTo(printing::chosenPrinter(), printer);
    switch (services.choosePrinter(this, printer)) {
    case app::PrintChoice::Cancelled:
        break;
    case app::PrintChoice::File: {
        const QString file = services.chooseSaveFile(
            this, services.programDir(), QStringLiteral("Log Files (*.LOG)|*.LOG|Report Files(*.RPT)|*.RPT"),
            QStringLiteral("RPT"));
        QString error;
        // An empty name means the file dialog was cancelled, and nothing is written.
        if (!file.isEmpty() && !log_->file().writePlainText(file, page, &error))
            showFileError(file, error);
        break;
    }
    case app::PrintChoice::Printer: {
        BusyCursor busy;
        printer.setDocName(header);
        RichEdit->print(&printer);
        break;
    }
    }
    // The window closes with ResultOk whichever choice was made, including Cancelled.
    done(app::ResultOk);
}

void TfrmLog::btnCloseClick()
{
    // Close passes an empty hint section, unlike done(), which passes TfrmLog.
    app::formServices().saveTextState(this, QStringLiteral("ConfRep"), QString());
    done(app::ResultCancel);
}

bool TfrmLog::ExportLog(int index)
{
    app::FormServices& services = app::formServices();
    // Export needs the clear right, not a right of its own.
    if (!services.hasRight(app::RightClearSystemLog))
        return false;
    const QString extension = logExportExtension(index);
    if (extension.isEmpty())
        return false;
    const QString pattern = QStringLiteral("*.") + extension;
    const QString file = services.chooseSaveFile(
        this, services.programDir(), msg(MsgSystemLog) + QLatin1Char('(') + pattern + QStringLiteral(")|") + pattern,
        extension);
    if (file.isEmpty())
        return false;
    bool exportedNow = false;
    // The export's success shows only through the exported signal. The temporary connection
    // captures a local by reference, so it must be removed before returning.
    auto once = connect(log_.get(), &app::SystemLog::exported, this, [&exportedNow] { exportedNow = true; });
    log_->exportTo(file, fillIn(msg(MsgExported), file));
    disconnect(once);
    return exportedNow;
}

void TfrmLog::ClearLog()
{
    app::FormServices& services = app::formServices();
    if (!services.hasRight(app::RightClearSystemLog))
        return;
    if (services.showMessageBox(msg(MsgConfirmClear), msg(msgbox::Caption::Query),
                                msgbox::Buttons::YesNo | msgbox::Icon::Warning) != msgbox::Answer::Yes)
        return;
    // A service login is recorded as "[System]"; login "op1" becomes "[OP1]".
    const QString who = services.isServiceLogin()
        ? QStringLiteral("[System]")
        : QLatin1Char('[') + services.loginName().toUpper() + QLatin1Char(']');
    // The cleared signal empties the memo and puts this entry in the status text.
    log_->clear(msg(MsgClearedBy) + QLatin1Char(' ') + who);
}
