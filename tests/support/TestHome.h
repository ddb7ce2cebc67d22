#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <optional>

// The home a test process runs in, made by the test mains before anything
// reads the environment: a fresh folder that is HOME and holds the
// configuration folder (XDG_CONFIG_HOME), the runtime folder
// (XDG_RUNTIME_DIR), the temporary folder (TMPDIR) and the program folder,
// which is also the current folder. The processes a test starts inherit it.
// So no test reads or writes the user's settings, and two tests share a file
// only when one of them hands it to the other. Removed when the main returns
// (a process that crashes leaves it in the temporary folder).
class TestHome {
public:
    // argv0 names the program folder's executable, as the program's own would.
    explicit TestHome(const char* argv0);

    // The settings file the user had before the tests ran is as it was, or
    // still missing; says on stderr which file changed when it is not.
    bool userSettingsUntouched() const;

    // The one of this process, and the HOME the process was started with.
    static QString path();
    static QString userHome();

private:
    QTemporaryDir dir_;
    QString userSettingsFile_;
    std::optional<QByteArray> userSettings_; // nullopt: there was none
};
