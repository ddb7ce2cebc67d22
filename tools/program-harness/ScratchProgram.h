#pragma once
// The program's real windows, created as the program entry creates them, in
// a scratch program folder with a scratch user registry, logged in as an
// operator without the start-up's login dialog. Message boxes are answered
// by their first button and recorded. For tests and benchmarks.
#include "PanelSimProcess.h"
#include "operators/LoginRecord.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class TMainForm;

class ScratchProgram {
public:
    // The program folder is a fresh folder under `parent` (empty: the temporary folder).
    explicit ScratchProgram(const QString& parent = QString());
    ~ScratchProgram();
    ScratchProgram(const ScratchProgram&) = delete;
    ScratchProgram& operator=(const ScratchProgram&) = delete;

    QString file(const QString& name) const { return dir_.filePath(name); }
    // Replaces the user registry's contents (INI text) before start; until
    // then it sets no link.
    bool writeRegistry(const QString& text);
    // Registry lines for a direct link on COM1, COM1 mapped to device.
    static QString directLinkOnCom1(const QString& device);

    // Every right but translation; change it before start.
    operators::LoginRecord login;
    // Run where the start-up shows its login dialog, before it logs in.
    std::function<void()> atLogin;
    // Run once the windows exist and the store is open, before the first show.
    std::function<void()> beforeShow;

    // Creates the windows, shows the main window and waits for the start-up
    // to finish its login; false when it did not within timeoutMs. A busy
    // machine takes its time: the default outlasts a test's own bound for a
    // start-up that stalls.
    bool start(int timeoutMs = 60000);
    TMainForm& form() const;
    // The start-up has logged the operator in (its steps after the login may still run).
    bool loggedIn() const;

    QStringList boxCaptions;
    QStringList boxTexts;

private:
    QTemporaryDir dir_;
    QString savedCwd_;
    bool started_ = false;
};
