#include "platform/QtSerialLink.h"

#include "platform/MessageTexts.h"
#include "platform/PortAvailability.h"
#include "platform/SystemErrorText.h"

#include "platform/UsbPortNumbers.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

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
// Gathering for less than this saves no wake-up worth having.
constexpr qint64 ShortestGatherMs = 2;
// Nor does the port hold bytes back for longer than this.
constexpr qint64 LongestGatherMs = 250;
// How late a timer may fire on a busy machine, about.
constexpr qint64 TimerLatenessMs = 1;

int bitsPerByte(const LineSettings& s)
{
    return 1 + s.dataBits + (s.parity == Parity::None ? 0 : 1) + s.stopBits;
}

// Why the port failed, in the current language; the reason of the system
// where it left one.
QString portErrorText(const QSerialPort& port)
{
    const int err = errno;
    switch (port.error()) {
    case QSerialPort::DeviceNotFoundError: return messageText(own_text::NoSuchDevice);
    case QSerialPort::PermissionError: return messageText(own_text::AccessDenied);
    case QSerialPort::OpenError: return messageText(own_text::DeviceAlreadyOpen);
    case QSerialPort::NotOpenError: return messageText(own_text::DeviceNotOpen);
    case QSerialPort::WriteError: return messageText(own_text::DeviceWriteFailed);
    case QSerialPort::ReadError: return messageText(own_text::DeviceReadFailed);
    case QSerialPort::ResourceError: return messageText(own_text::DeviceGone);
    case QSerialPort::UnsupportedOperationError: return messageText(own_text::DeviceSettingRefused);
    case QSerialPort::TimeoutError: return messageText(own_text::DeviceTimedOut);
    default: return err ? systemErrorText(err) : messageText(own_text::FileOperationFailed);
    }
}

// Why a device did not open. One that another program holds is refused as
// a lack of rights too, whoever asks: it is in use, which no right mends;
// and root lacks no right, so its refusal is told as it came.
QString openFailureText(const QSerialPort& port, const QString& device)
{
    if (isDeviceInUse(device))
        return messageText(own_text::DeviceInUse, {device});
    if (port.error() == QSerialPort::PermissionError && ::geteuid() != 0)
        return permissionDeniedText(device);
    return portErrorText(port);
}
} // namespace

QtSerialLink::QtSerialLink(QObject* parent) : SerialLink(parent)
{
    gatherEnd_.setSingleShot(true);
    gatherEnd_.setTimerType(Qt::PreciseTimer);
    connect(&gatherEnd_, &QTimer::timeout, this, &QtSerialLink::endGathering);
    connect(&port_, &QSerialPort::readyRead, this, &QtSerialLink::onReadyRead);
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
        reason = portErrorText(port_);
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
    linesAsked_ = false;
    linesUnknown_ = false;
    byteNanoseconds_ = s.baud > 0 ? bitsPerByte(s) * 1'000'000'000LL / s.baud : 0;
    port_.setPortName(device);
    if (!port_.open(QIODevice::ReadWrite)) {
        if (error)
            *error = openFailureText(port_, device);
        return false;
    }
    const bool ok = port_.setBaudRate(s.baud) && port_.setParity(toQt(s.parity))
        && port_.setDataBits(static_cast<QSerialPort::DataBits>(s.dataBits))
        && port_.setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop)
        && port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        if (error)
            *error = portErrorText(port_);
        port_.close();
        return false;
    }
    return true;
}

void QtSerialLink::close()
{
    gatherEnd_.stop();
    gathering_ = false;
    if (port_.isOpen()) {
        port_.close();
        port_.setReadBufferSize(0);
    }
}

void QtSerialLink::onReadyRead()
{
    if (!gathering_)
        emit bytesArrived();
}

QByteArray QtSerialLink::readAll()
{
    // While gathering, what came waits for the announcement at its end.
    return gathering_ ? QByteArray() : port_.readAll();
}

void QtSerialLink::expect(int bytes)
{
    if (gathering_ || !port_.isOpen() || byteNanoseconds_ <= 0)
        return;
    // Until all but the last byte are due, less what a timer may come late:
    // the last is heard as it comes.
    const qint64 ms =
        std::min<qint64>(qint64(bytes - 1) * byteNanoseconds_ / 1'000'000 - TimerLatenessMs, LongestGatherMs);
    if (ms < ShortestGatherMs)
        return;
    gathering_ = true;
    // A limit the buffer has reached stops the port reading the device,
    // which then keeps the bytes until the limit goes, and the event loop
    // sleeps; one byte more is read before it stops.
    port_.setReadBufferSize(std::max<qint64>(port_.bytesAvailable(), 1));
    gatherEnd_.start(int(ms));
}

void QtSerialLink::endGathering()
{
    gatherEnd_.stop();
    if (!gathering_)
        return;
    gathering_ = false;
    if (!port_.isOpen())
        return;
    // Without the limit the port reads the device again; what waits there
    // comes with the next announcement, together with what the port read
    // before it stopped. With nothing waiting there, that is announced now.
    port_.setReadBufferSize(0);
    if (bytesWaitingInDevice() == 0 && port_.bytesAvailable() > 0)
        emit bytesArrived();
}

qint64 QtSerialLink::bytesWaitingInDevice() const
{
    int n = 0;
    const int fd = static_cast<int>(port_.handle());
    return fd >= 0 && ::ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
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
    if (!port_.isOpen() || linesUnknown_)
        return Carrier::Unknown;
    port_.clearError();
    const auto pins = port_.pinoutSignals();
    if (port_.error() != QSerialPort::NoError) {
        port_.clearError();
        // Asked for every read: a device without the lines would fail (and
        // have its error text made) for every byte.
        linesUnknown_ = !linesAsked_;
        linesAsked_ = true;
        return Carrier::Unknown;
    }
    linesAsked_ = true;
    return (pins & QSerialPort::DataCarrierDetectSignal) ? Carrier::Present : Carrier::Absent;
}

} // namespace platform
