#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A scratch folder for one test, removed when the test ends.
class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;

private:
    QTemporaryDir dir_;
};

// Folder where tests leave artefacts (screenshots) for a person to look at.
QString testOutputDir();
