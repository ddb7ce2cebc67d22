#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>
#include <unistd.h>

namespace {
const QByteArray Request = "raise\n";
constexpr int ConnectMs = 1000;
} // namespace

SingleInstance::SingleInstance(const QString& title, QObject* parent)
    : SingleInstance(title, currentDisplay(), parent)
{
}

SingleInstance::SingleInstance(const QString& title, const QString& display, QObject* parent)
    : QObject(parent), title_(title), display_(display)
{
    // Socket names are file names: keep them plain, and one per user and display.
    const QByteArray key = title.toUtf8() + '\n' + display.toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16);
    name_ = QStringLiteral("qmx64-%1-%2").arg(QString::fromLatin1(hash)).arg(::getuid());
}

QString SingleInstance::currentDisplay()
{
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (QGuiApplication::platformName() != QLatin1String("wayland") || display.isEmpty()) {
        display = qEnvironmentVariable("DISPLAY");
        // The screen number after the dot names a screen of the same display.
        const int colon = display.lastIndexOf(':');
        const int dot = display.indexOf('.', colon + 1);
        if (colon >= 0 && dot > colon)
            display.truncate(dot);
    }
    return QGuiApplication::platformName() + QLatin1Char(' ') + display;
}

QString SingleInstance::handOverNotice() const
{
    return QStringLiteral("%1 is already running on this display (%2): it was brought to the front.")
        .arg(title_, display_.trimmed());
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::askRunningCopy()
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(ConnectMs))
        return false;
    socket.write(Request);
    socket.waitForBytesWritten(ConnectMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::tryBecomePrimary()
{
    if (askRunningCopy())
        return false;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // Either a copy started just now (ask it), or a crashed copy left its
        // socket file behind (remove it and listen again).
        if (askRunningCopy())
            return false;
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_))
            return true; // cannot guard: run anyway rather than refuse to start
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            auto serve = [this, s] {
                // Only the one request is understood; anything else is ignored.
                if (s->bytesAvailable() > 0 && s->readAll().startsWith(Request.trimmed()))
                    emit activationRequested();
            };
            connect(s, &QLocalSocket::readyRead, this, serve);
            serve(); // bytes that came with the connection
            if (s->state() != QLocalSocket::ConnectedState)
                s->deleteLater();
        }
    });
    return true;
}

void bringToFront(QWidget* window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}
