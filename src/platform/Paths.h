#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// Builds every file path of the program from two inputs, the program's folder
// and the current folder, so that tests can run in temporary folders.
// Stored names may use "\" or "/" and may start with ".\"; file names on disk
// are matched ignoring case, as they would be on Windows.
class Paths {
public:
    Paths() = default;
    Paths(QString programDir, QString currentDir, QString executableName = QStringLiteral("qmx64"));

    // Program folder with a trailing "/".
    QString programDir() const { return programDir_; }
    QString currentDir() const { return currentDir_; }
    void setProgramDir(const QString& dir);
    void setCurrentDir(const QString& dir);
    // The executable's file name (without folder), such as "qmx64".
    QString executableName() const { return executableName_; }
    void setExecutableName(const QString& name) { executableName_ = name; }
    // Upper-cased stem of the executable's name: "QMX64".
    QString programName() const;

    // "\" becomes "/", a leading "./" (any number of them) is dropped.
    static QString normalize(const QString& name);
    // The part after the last separator.
    static QString fileNamePart(const QString& name);
    // The entry of folder dir whose name equals name ignoring case, else name.
    static QString matchCase(const QString& dir, const QString& name);

    // A name relative to the current folder (an absolute one is kept), with
    // an existing file found whatever the case of its name.
    QString inCurrentDir(const QString& name) const;
    // The file-name part of name, inside the program folder.
    QString inProgramDir(const QString& name) const;
    // Settings store rule: whatever folder the name carries the file is in the
    // program folder; a name without "." gets ".INI"; an empty name is the
    // program's name (upper case, as the working language files are named)
    // with ".INI".
    QString storeFile(const QString& name) const;
    // Files of folder dir whose names end with suffix (ignoring case), such as
    // ".INI"; names only, in the order the folder lists them.
    static QStringList filesEndingWith(const QString& dir, const QString& suffix);

private:
    static QString withSlash(const QString& dir);
    static QString resolve(const QString& dir, const QString& relative);

    QString programDir_;
    QString currentDir_;
    QString executableName_ = QStringLiteral("qmx64");
};

// The program's paths. Until set, taken from the running executable and the
// process's current folder.
Paths& paths();
void setPaths(const Paths& p);

} // namespace platform
