#pragma once
#include "app/SystemLog.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTextDocument;

// The system log window: shows and prints the log; the main window's menu
// exports and clears it through this window. One instance (frmLog) lives
// for the whole run.
class TfrmLog : public QDialog {
    Q_OBJECT
public:
    // logFile empty: the name given to SetLogFileName, else "QMXSYSTEM.LOG"
    // in the program's folder.
    explicit TfrmLog(QWidget* parent = nullptr, const QString& logFile = QString());
    ~TfrmLog() override;

    // The log's file, named when the main window is created.
    static void SetLogFileName(const QString& path);
    static QString LogFileName();

    // Appends an entry to the system log; appends never nest.
    static void AddLogEntry(const QString& text);
    // Appends several entries in one write, the first oldest.
    static void AddLogEntries(const QStringList& texts);

    // Loads the log text into memo (one memo line per log line).
    void LoadLog(QPlainTextEdit* memo);
    // Exports the log as plain text; index selects the file type (4: "L64R").
    // Returns false when refused or cancelled.
    bool ExportLog(int index);
    // Clears the log after the operator confirms it.
    void ClearLog();

    // Shows the window modally, for operators allowed to view the log.
    int exec() override;
    void done(int result) override;
    void reject() override;

    app::SystemLog& log() { return *log_; }
    int LastLogLength() const { return log_->lastLogLength(); }

    QPlainTextEdit* Memo;
    QLabel* lblLogSoftLimit;
    QLabel* lblLogHardLimit;
    QLineEdit* edtLogSoftLimit;
    QLineEdit* edtLogHardLimit;
    QStatusBar* StatusBar;
    QLabel* StatusPanel0;
    QPushButton* btnPrint;
    QPushButton* btnClose;
    QTextDocument* RichEdit;

public slots:
    void btnPrintClick();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void addEntries(const QStringList& texts);
    void showLines(const QStringList& lines);
    QStringList memoLines() const;
    void showFileError(const QString& file, const QString& error);

    std::unique_ptr<app::SystemLog> log_;
    bool warned_ = false; // the size warning is shown once per run
};

extern TfrmLog* frmLog;

// The file extensions of the export types, by index; empty when unknown.
QString logExportExtension(int index);
