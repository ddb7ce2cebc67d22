/*
 * A FormServices implementation driven by a script instead of the real program. Constructing one
 * installs it as the program's form services, and destroying it uninstalls it. Tests set the
 * public fields to choose message texts, rights, box answers, save-dialog answers and the print
 * choice. They then read back what the code under test did: the boxes shown, the filters offered,
 * the status texts and the number of text-state saves.
 */
#pragma once
#include "app/FormServices.h"
#include "platform/MessageCodes.h"

#include <QMap>
#include <QPrinter>
#include <QSet>
#include <QStringList>
#include <deque>

// Scripted stand-in for the rest of the program: built-in message texts,
// an operator with chosen rights, scripted box answers and file choices.
class FakeFormServices : public app::FormServices {
public:
    struct Box {
        QString text, caption;
        int type;
    };

    FakeFormServices() { app::setFormServices(this); }
    // This clears the registration unconditionally, even if another instance was installed after
    // this one.
    ~FakeFormServices() override { app::setFormServices(nullptr); }

    QMap<int, QString> messages{
        {1, "Error"}, {10, "Build"}, {11, "No Version Information"}, {28, "Query"}, {35, "Warning!!"},
        {104, "104"}, {129, "System Log Approaching Limit - Export or Print and Clear Log"},
        {161, "Are you SURE you want to Clear the System Log?"}, {167, "Corvane"}, {185, "System Log"},
        {186, "System Log (%s) Exported"}, {212, "System Log Cleared by"},
        {290, "Expanders (if any) will be updated AFTER you stop comms."}};
    QSet<int> rights;
    QString login = "jones";
    bool service = false;
    std::deque<int> answers; // box results in order; OK when none is left
    std::vector<Box> boxes;
    std::deque<QString> saveFiles; // answers of the save dialog; empty = cancel
    std::vector<QString> saveFilters;
    app::PrintChoice printChoice = app::PrintChoice::Cancelled;
    QString pdfFile;
    QMap<int, QString> status;
    std::optional<QString> version = QString("1.0.0.0");
    bool pending = false;
    int textStateSaves = 0;

    // Any code missing from the map comes back as its own number in text, so code 42 gives "42".
    QString messageText(int n) const override { return messages.value(n, QString::number(n)); }
    int showMessageBox(const QString& text, const QString& caption, int type) override
    {
        // The box is recorded before it is answered. With answers {2, 6}, the first box returns 2,
        // the second returns 6, and any later box returns Ok.
        boxes.push_back({text, caption, type});
        if (answers.empty())
            return msgbox::Answer::Ok;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    bool loggedIn() const override { return true; }
    // rights starts empty, so every right is refused until a test adds it.
    bool hasRight(int r) const override { return rights.contains(r); }
    QString loginName() const override { return login; }
    bool isServiceLogin() const override { return service; }
    void setStatusText(int panel, const QString& text) override { status[panel] = text; }
    QString programDir() const override { return dir; }
    QString programName() const override { return "QMX64"; }
    std::optional<QString> fileVersion() const override { return version; }
    QString computerName() const override { return "BENCH-PC"; }
    QString chooseSaveFile(QWidget*, const QString&, const QString& filter, const QString&) override
    {
        // The filter is recorded even when the call cancels. An empty queue gives an empty string.
        saveFilters.push_back(filter);
        if (saveFiles.empty())
            return {};
        const QString f = saveFiles.front();
        saveFiles.pop_front();
        return f;
    }
    app::PrintChoice choosePrinter(QWidget*, QPrinter& printer) override
    {
        // Only the Printer choice sends output to the PDF file pdfFile, where a test can read it
        // back. Every other choice leaves the printer untouched.
        if (printChoice == app::PrintChoice::Printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdfFile);
        }
        return printChoice;
    }
    bool translationPending() const override { return pending; }
    // Only the call count is kept. The widget and both texts are ignored.
    void saveTextState(QWidget*, const QString&, const QString&) override { ++textStateSaves; }

    QString dir;
};
