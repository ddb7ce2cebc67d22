// The bare poller beside bench/idle's polling cases: a plain Qt program that
// polls a panel as any Qt program does, and nothing else. A QTimer writes the
// request at the rate asked for; every readyRead reads what has come, so it
// wakes for the bytes as the line carries them. The bench measures it from
// outside. Its input closing ends it; it then prints the requests it wrote,
// the reply bytes it read and the milliseconds it polled.
//
//   idle-poller [--widgets] DEVICE REQUEST-HEX INTERVAL-MS
//
// --widgets makes it a QApplication, as a program with windows is, else it
// is a QCoreApplication.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

int main(int argc, char** argv)
{
    const bool widgets = argc > 1 && std::strcmp(argv[1], "--widgets") == 0;
    const int first = widgets ? 2 : 1;
    if (argc - first != 3) {
        std::fprintf(stderr, "usage: idle-poller [--widgets] DEVICE REQUEST-HEX INTERVAL-MS\n");
        return 2;
    }
    const std::unique_ptr<QCoreApplication> app =
        widgets ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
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
    QObject::connect(&port, &QSerialPort::readyRead, [&] { replyBytes += port.readAll().size(); });
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (port.write(request) == request.size())
            ++requests;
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
