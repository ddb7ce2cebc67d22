/*
 * Provides the default services: the message table and box come from TUtility, the program's
 * directory, name, version and host come from Qt, and the save and print dialogs are built here.
 * Login and right checks, and the translation hooks, answer no or do nothing. formServices returns
 * the installed set if there is one, else this default.
 */
#include "app/FormServices.h"
#include "app/VersionInfo.h"

#include "app/Utility.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSysInfo>

namespace app {

namespace {
FormServices defaultServices;
FormServices* installed = nullptr;

// Qt's filter text from the "Description|pattern|..." pairs the windows use.
QString qtFilter(const QString& pairs)
{
    const QStringList parts = pairs.split(QLatin1Char('|'));
    // Fewer than two parts means the text is already in Qt's form, so it is passed on unchanged.
    if (parts.size() < 2)
        return pairs;
    QStringList filters;
    // Takes parts two at a time and drops an unpaired last one. "Text|*.txt|All|*.*" gives "Text
    // (*.txt);;All (*.*)", while "PDF Files (*.PDF)|*.PDF" keeps its name because it already holds
    // a bracket.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        if (!name.contains(QLatin1Char('(')))
            name += QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
        filters << name;
    }
    return filters.join(QStringLiteral(";;"));
}
} // namespace

FormServices& formServices()
{
    return installed ? *installed : defaultServices;
}

void setFormServices(FormServices* services)
{
    installed = services;
}

QString FormServices::messageText(int n) const
{
    return TUtility::GetMessageText(n);
}

int FormServices::showMessageBox(const QString& text, const QString& caption, int type)
{
    return TUtility::ShowMessageBox(text, caption, type);
}

bool FormServices::hasRight(int) const
{
    return false;
}

void FormServices::setStatusText(int, const QString&) {}

QString FormServices::programDir() const
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

QString FormServices::programName() const
{
    // "/opt/app/tool.bin" gives "TOOL": the file name up to its last dot, in capitals.
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUpper();
}

std::optional<QString> FormServices::fileVersion() const
{
    const QString v = programVersionInfo().fileVersion;
    if (v.isEmpty())
        return std::nullopt;
    return v;
}

QString FormServices::computerName() const
{
    return QSysInfo::machineHostName().toUpper();
}

QString FormServices::chooseSaveFile(QWidget* parent, const QString& dir, const QString& filter,
                                     const QString& defaultSuffix)
{
    QFileDialog dialog(parent, QString(), dir, qtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    // A cancelled dialog and one with no file chosen both give an empty text.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

PrintChoice FormServices::choosePrinter(QWidget* parent, QPrinter& printer)
{
    // With no printer known, the operator picks a PDF file, and the result is Printer, not File.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        const QString file = chooseSaveFile(parent, programDir(), QStringLiteral("PDF Files (*.PDF)|*.PDF"),
                                            QStringLiteral("PDF"));
        if (file.isEmpty())
            return PrintChoice::Cancelled;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return PrintChoice::Printer;
    }
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return PrintChoice::Cancelled;
    // Qt's own "print to file" stands for the operator's choice of a file.
    return printer.outputFileName().isEmpty() ? PrintChoice::Printer : PrintChoice::File;
}

// In the default set these hooks do nothing.
void FormServices::restoreTextState(QWidget*, const QString&, const QString&) {}
void FormServices::saveTextState(QWidget*, const QString&, const QString&) {}
void FormServices::saveActiveTextStates(QWidget*) {}
void FormServices::applyFormFont(QWidget*) {}
void FormServices::applyLanguageFont(QWidget*, int) {}
void FormServices::translateWindow(QWidget*) {}

} // namespace app
