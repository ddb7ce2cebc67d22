/*
 * Stands in for a serial port in tests. A failed open leaves the port unchanged. Written blocks
 * are kept until taken and passed to the sink, and injected bytes wait until read. Vanishing
 * closes the port and drops unread bytes.
 */
#include "platform/SerialLink.h"

#include "platform/MessageTexts.h"

namespace platform {

bool SerialLinkDouble::open(const QString& device, const LineSettings& settings, QString* error)
{
    // A forced failure leaves device, settings and the open state as they were.
    if (failOpen_) {
        if (error)
            *error = messageText(own_text::CannotOpenDevice, {device});
        return false;
    }
    device_ = device;
    settings_ = settings;
    open_ = true;
    return true;
}

bool SerialLinkDouble::write(const QByteArray& block)
{
    // A closed port records nothing and emits no signal.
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
    // Swapping empties the queue, so each injected byte is read once.
    out.swap(pending_);
    return out;
}

void SerialLinkDouble::inject(const QByteArray& bytes)
{
    pending_.append(bytes);
    emit bytesArrived();
}

void SerialLinkDouble::vanish(const QString& reason)
{
    // Only an open port emits lost, so a second vanish does nothing.
    if (!open_)
        return;
    open_ = false;
    pending_.clear();
    emit lost(reason.isEmpty() ? messageText(own_text::InputOutputError) : reason);
}

QByteArray SerialLinkDouble::takeWritten()
{
    QByteArray out;
    out.swap(written_);
    return out;
}

} // namespace platform
