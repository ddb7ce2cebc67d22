#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace platform {

enum class Parity { None, Even, Odd, Mark, Space };

// What the carrier-detect line says. A pseudo-terminal has no modem lines,
// so its carrier reads Unknown.
enum class Carrier { Absent, Present, Unknown };

struct LineSettings {
    int baud = 9600;
    Parity parity = Parity::None;
    int dataBits = 8;
    int stopBits = 1;
};

// The serial port as the link uses it. bytesArrived is emitted on the
// thread that owns the object (the main thread in the program).
class SerialLink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SerialLink() override = default;

    virtual bool open(const QString& device, const LineSettings& settings, QString* error = nullptr) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool write(const QByteArray& block) = 0;
    virtual QByteArray readAll() = 0;
    virtual void setDtr(bool on) = 0;
    virtual Carrier carrier() const = 0;
    // The caller knows that `bytes` more bytes are on their way back to back
    // (the rest of a frame). The port may then gather all but the last of
    // them before it announces any, so that a frame costs a few wake-ups
    // rather than one a byte; the last is announced as it arrives, so the
    // moment the frame ends is seen as before. Ports that cannot, ignore it.
    virtual void expect(int bytes) { (void)bytes; }

signals:
    void bytesArrived();
    // A block went out (the status lights follow it).
    void bytesSent();
    // The device went away while open (a USB adapter pulled, the far end of
    // a pseudo-terminal closed). The port has been closed already; reason is
    // the system's error text.
    void lost(const QString& reason);
};

// A port in memory for tests: what is written is kept (and handed to an
// optional sink); what a test injects is read back and announced.
class SerialLinkDouble : public SerialLink {
    Q_OBJECT
public:
    using SerialLink::SerialLink;

    bool open(const QString& device, const LineSettings& settings, QString* error = nullptr) override;
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    bool write(const QByteArray& block) override;
    QByteArray readAll() override;
    void setDtr(bool on) override { dtr_ = on; }
    Carrier carrier() const override { return carrier_; }
    void expect(int bytes) override { expectations_.push_back(bytes); }

    void inject(const QByteArray& bytes); // queues bytes and emits bytesArrived
    void setCarrier(Carrier c) { carrier_ = c; }
    void setSink(std::function<void(const QByteArray&)> sink) { sink_ = std::move(sink); }
    void failOpen(bool fail) { failOpen_ = fail; }
    // The device goes away: the port closes and says so.
    void vanish(const QString& reason = {}); // empty: an input/output error

    QByteArray takeWritten();
    const QString& device() const { return device_; }
    const LineSettings& settings() const { return settings_; }
    bool dtr() const { return dtr_; }
    // What the link told of bytes still to come, in order.
    const QList<int>& expectations() const { return expectations_; }

private:
    bool open_ = false;
    bool failOpen_ = false;
    bool dtr_ = false;
    Carrier carrier_ = Carrier::Unknown;
    QString device_;
    LineSettings settings_;
    QByteArray written_;
    QByteArray pending_;
    QList<int> expectations_;
    std::function<void(const QByteArray&)> sink_;
};

// Whether received bytes count: only an absent carrier blocks them, since a
// direct cable (and a pseudo-terminal) may not report the line at all.
inline bool carrierAllowsReceive(Carrier c) { return c != Carrier::Absent; }

} // namespace platform
