// The bare poller beside bench/idle's polling cases: a plain Qt program that
// polls a panel as any Qt program does, and nothing else. A QTimer writes the
// request at the rate asked for; every readyRead reads what has come, so it
// wakes for the bytes as the line carries them. The bench measures it from
// outside. Its input closing ends it; it then prints the requests it wrote,
// the reply bytes it read and the milliseconds it polled.
//
//   idle-poller [--widgets | --lamps] DEVICE REQUEST-HEX INTERVAL-MS
//
// --widgets makes it a QApplication, as a program with windows is, else it
// is a QCoreApplication. --lamps makes it a QApplication that shows the
// line's lamps in a window as a plain Qt program does: a label for each way,
// lit when a byte goes that way (a request written, a readyRead) and put out
// together half a second after the last by one single-shot QTimer started
// again at each, each label painted when it changes.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

// A lamp: a label whose colour shows lit or not, painted when that changes.
class Lamp {
public:
    Lamp(const QString& name, QWidget* window) : label_(name, window)
    {
        label_.setAutoFillBackground(true);
        label_.setMinimumSize(24, 16);
        paint();
    }
    QLabel* label() { return &label_; }
    void light(bool on)
    {
        if (on != lit_) {
            lit_ = on;
            paint();
        }
    }

private:
    void paint()
    {
        QPalette p = label_.palette();
        p.setColor(QPalette::Window, lit_ ? Qt::green : Qt::darkGreen);
        label_.setPalette(p);
    }
    QLabel label_;
    bool lit_ = false;
};

// The receive and transmit lamps in a window: lit by a byte, out together HoldMs after the last.
class Lamps {
public:
    static constexpr int HoldMs = 500;
    Lamps()
    {
        auto* row = new QHBoxLayout(&window_);
        row->addWidget(rx_.label());
        row->addWidget(tx_.label());
        out_.setSingleShot(true);
        out_.setInterval(HoldMs);
        QObject::connect(&out_, &QTimer::timeout, [this] {
            rx_.light(false);
            tx_.light(false);
        });
        window_.show();
    }
    void received() { flash(rx_); }
    void sent() { flash(tx_); }

private:
    void flash(Lamp& lamp)
    {
        lamp.light(true);
        out_.start();
    }
    QWidget window_;
    Lamp rx_{QStringLiteral("RX"), &window_};
    Lamp tx_{QStringLiteral("TX"), &window_};
    QTimer out_;
};

} // namespace

int main(int argc, char** argv)
{
    const bool lamps = argc > 1 && std::strcmp(argv[1], "--lamps") == 0;
    const bool widgets = lamps || (argc > 1 && std::strcmp(argv[1], "--widgets") == 0);
    const int first = widgets ? 2 : 1;
    if (argc - first != 3) {
        std::fprintf(stderr, "usage: idle-poller [--widgets | --lamps] DEVICE REQUEST-HEX INTERVAL-MS\n");
        return 2;
    }
    const std::unique_ptr<QCoreApplication> app =
        widgets ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    const std::unique_ptr<Lamps> shown = lamps ? std::make_unique<Lamps>() : nullptr;
    const QByteArray request = QByteArray::fromHex(argv[first + 1]);
    const int intervalMs = std::atoi(argv[first + 2]);
    QSerialPort port(QString::fromLocal8Bit(argv[first]));
    if (request.isEmpty() || intervalMs <= 0 || !port.open(QIODevice::ReadWrite) || !port.setBaudRate(9600)
        || !port.setDataBits(QSerialPort::Data8) || !port.setParity(QSerialPort::NoParity)
        || !port.setStopBits(QSerialPort::OneStop) || !port.setFlowControl(QSerialPort::NoFlowControl)) {
        std::fprintf(stderr, "idle-poller: %s\n", qPrintable(port.errorString()));
        return 1;
    }
    long requests = 0;
    long long replyBytes = 0;
    QObject::connect(&port, &QSerialPort::readyRead, [&] {
        replyBytes += port.readAll().size();
        if (shown)
            shown->received();
    });
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (port.write(request) == request.size())
            ++requests;
        if (shown)
            shown->sent();
    });
    poll.start(intervalMs);
    QElapsedTimer polling;
    polling.start();
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char c = 0;
        if (::read(STDIN_FILENO, &c, 1) <= 0)
            app->quit();
    });
    app->exec();
    std::printf("%ld %lld %lld\n", requests, replyBytes, polling.elapsed());
    return 0;
}
