#include "platform/SerialLink.h"

namespace platform {

bool SerialLinkDouble::open(const QString& device, const LineSettings& settings, QString* error)
{
    if (failOpen_) {
        if (error)
            *error = QStringLiteral("cannot open %1").arg(device);
        return false;
    }
    device_ = device;
    settings_ = settings;
    open_ = true;
    return true;
}

bool SerialLinkDouble::write(const QByteArray& block)
{
    if (!open_)
        return false;
    written_.append(block);
    emit bytesSent();
    if (sink_)
        sink_(block);
    return true;
}

QByteArray SerialLinkDouble::readAll()
{
    QByteArray out;
    out.swap(pending_);
    return out;
}

void SerialLinkDouble::inject(const QByteArray& bytes)
{
    pending_.append(bytes);
    emit bytesArrived();
}

QByteArray SerialLinkDouble::takeWritten()
{
    QByteArray out;
    out.swap(written_);
    return out;
}

} // namespace platform
