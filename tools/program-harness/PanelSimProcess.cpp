#include "PanelSimProcess.h"

#include <QProcess>

PanelSimProcess::~PanelSimProcess()
{
    stop();
    delete process_;
}

bool PanelSimProcess::start(const QStringList& args)
{
    if (!process_)
        process_ = new QProcess;
    process_->start(QStringLiteral(PANEL_SIM_PATH), args);
    // Generous: a busy machine may take seconds to start it; one that fails says so at once.
    if (!process_->waitForStarted(30000) || !process_->waitForReadyRead(30000))
        return false;
    device_ = QString::fromLocal8Bit(process_->readLine()).trimmed();
    return device_.startsWith(QStringLiteral("/dev/"));
}

void PanelSimProcess::stop()
{
    if (!process_ || process_->state() == QProcess::NotRunning)
        return;
    process_->terminate();
    if (!process_->waitForFinished(3000)) {
        process_->kill();
        process_->waitForFinished(1000);
    }
}
