#pragma once
#include "platform/SerialLink.h"

#include <QSerialPort>

namespace platform {

// The program's port over QSerialPort.
class QtSerialLink : public SerialLink {
    Q_OBJECT
public:
    explicit QtSerialLink(QObject* parent = nullptr);

    bool open(const QString& device, const LineSettings& settings, QString* error = nullptr) override;
    void close() override;
    bool isOpen() const override { return port_.isOpen(); }
    bool write(const QByteArray& block) override;
    QByteArray readAll() override { return port_.readAll(); }
    void setDtr(bool on) override;
    Carrier carrier() const override;

private:
    void onError(QSerialPort::SerialPortError e);
    bool lineHungUp() const;

    mutable QSerialPort port_;
    bool lossPending_ = false;
    unsigned openings_ = 0;
};

} // namespace platform
