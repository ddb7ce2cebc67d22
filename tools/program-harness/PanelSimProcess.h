#pragma once
#include <QString>
#include <QStringList>

class QProcess;

// The simulated panel as its own process, serving a pseudo-terminal: start
// it and open device() as the panel's serial line.
class PanelSimProcess {
public:
    PanelSimProcess() = default;
    ~PanelSimProcess();
    PanelSimProcess(const PanelSimProcess&) = delete;
    PanelSimProcess& operator=(const PanelSimProcess&) = delete;

    // False when it did not start or named no device.
    bool start(const QStringList& args = {"--version", "1C"});
    // It closes its end of the line, as a pulled adapter does.
    void stop();
    QString device() const { return device_; }

private:
    QProcess* process_ = nullptr;
    QString device_;
};
