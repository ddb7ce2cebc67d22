#pragma once
#include "platform/SerialLink.h"

#include <QSerialPort>
#include <QTimer>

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
    QByteArray readAll() override;
    void setDtr(bool on) override;
    Carrier carrier() const override;
    void expect(int bytes) override;

    // Whether a gathering started by expect() still holds the announcement.
    bool gathering() const { return gathering_; }
    // Ends a gathering now: what came meanwhile is announced.
    void endGathering();

private:
    void onError(QSerialPort::SerialPortError e);
    void onReadyRead();
    bool lineHungUp() const;
    qint64 bytesWaitingInDevice() const;

    mutable QSerialPort port_;
    bool lossPending_ = false;
    unsigned openings_ = 0;
    // Nanoseconds one byte takes on the line at the opened settings.
    qint64 byteNanoseconds_ = 0;
    QTimer gatherEnd_;
    bool gathering_ = false;
    // A device that could not tell its modem lines at the first asking (a
    // pseudo-terminal) is not asked again until it is opened again.
    mutable bool linesUnknown_ = false;
    mutable bool linesAsked_ = false;
};

} // namespace platform
