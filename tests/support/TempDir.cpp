/*
 * Builds a scratch folder when constructed and moves whole files in and out of it, failing loudly
 * on writes and quietly on reads, while testOutputDir picks where artefacts for a person go.
 */
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

TempDir::TempDir()
{
    // A folder that could not be made throws, so no test goes on with an invalid path.
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

void TempDir::write(const QString& name, const QByteArray& bytes) const
{
    QFile f(file(name));
    // A short write counts as a failure too, so a test never works on a truncated file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
}

QByteArray TempDir::read(const QString& name) const
{
    QFile f(file(name));
    // A missing or unreadable file reads as empty, the same as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString testOutputDir()
{
    QString dir = qEnvironmentVariable("QMX_TEST_OUTPUT");
    // Falls back to the current folder, which under the test mains' TestHome is the program folder
    // inside the test home.
    if (dir.isEmpty())
        dir = QDir::currentPath();
    QDir().mkpath(dir);
    return dir;
}
