#include "platform/QtSerialLink.h"

#include "platform/MessageTexts.h"

#include "platform/UsbPortNumbers.h"
#include <poll.h>

namespace platform {

namespace {
QSerialPort::Parity toQt(Parity p)
{
    switch (p) {
    case Parity::Even: return QSerialPort::EvenParity;
    case Parity::Odd: return QSerialPort::OddParity;
    case Parity::Mark: return QSerialPort::MarkParity;
    case Parity::Space: return QSerialPort::SpaceParity;
    case Parity::None: break;
    }
    return QSerialPort::NoParity;
}
} // namespace

QtSerialLink::QtSerialLink(QObject* parent) : SerialLink(parent)
{
    connect(&port_, &QSerialPort::readyRead, this, &SerialLink::bytesArrived);
    connect(&port_, &QSerialPort::bytesWritten, this, &SerialLink::bytesSent);
    connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialLink::onError);
}

bool QtSerialLink::lineHungUp() const
{
    const int fd = static_cast<int>(port_.handle());
    if (fd < 0)
        return false;
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

void QtSerialLink::onError(QSerialPort::SerialPortError e)
{
    if (!port_.isOpen())
        return;
    // A device that went away reads as end of file or fails with an I/O
    // error, and stays readable for ever: left open, it keeps the event loop
    // spinning. A read error on a line that is still up is left alone.
    QString reason;
    if (e == QSerialPort::ResourceError)
        reason = port_.errorString();
    else if (e == QSerialPort::ReadError && lineHungUp())
        reason = messageText(own_text::DeviceClosedLine);
    else
        return;
    if (lossPending_)
        return;
    lossPending_ = true;
    port_.clearError();
    // Closed from the event loop, not from inside the port's own notifier.
    QMetaObject::invokeMethod(
        this,
        [this, reason, opening = openings_] {
            if (opening != openings_ || !port_.isOpen())
                return; // closed or opened again meanwhile
            lossPending_ = false;
            port_.close();
            emit lost(reason);
        },
        Qt::QueuedConnection);
}

bool QtSerialLink::open(const QString& device, const LineSettings& s, QString* error)
{
    close();
    lossPending_ = false;
    ++openings_;
    port_.setPortName(device);
    if (!port_.open(QIODevice::ReadWrite)) {
        if (error)
            *error = port_.error() == QSerialPort::PermissionError ? permissionDeniedText(device)
                                                                   : port_.errorString();
        return false;
    }
    const bool ok = port_.setBaudRate(s.baud) && port_.setParity(toQt(s.parity))
        && port_.setDataBits(static_cast<QSerialPort::DataBits>(s.dataBits))
        && port_.setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop)
        && port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        if (error)
            *error = port_.errorString();
        port_.close();
        return false;
    }
    return true;
}

void QtSerialLink::close()
{
    if (port_.isOpen())
        port_.close();
}

bool QtSerialLink::write(const QByteArray& block)
{
    if (!port_.isOpen())
        return false;
    return port_.write(block) == block.size();
}

void QtSerialLink::setDtr(bool on)
{
    if (port_.isOpen())
        port_.setDataTerminalReady(on);
}

Carrier QtSerialLink::carrier() const
{
    if (!port_.isOpen())
        return Carrier::Unknown;
    port_.clearError();
    const auto pins = port_.pinoutSignals();
    if (port_.error() != QSerialPort::NoError) {
        port_.clearError();
        return Carrier::Unknown;
    }
    return (pins & QSerialPort::DataCarrierDetectSignal) ? Carrier::Present : Carrier::Absent;
}

} // namespace platform
