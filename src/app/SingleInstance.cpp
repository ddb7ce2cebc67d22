#include "app/SingleInstance.h"

#include "platform/LocalSocket.h"
#include "platform/MessageTexts.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <unistd.h>

namespace {
const QByteArray Request = "raise\n";
const QByteArray Shown = "shown";
const QByteArray NoWindow = "hidden";
const QByteArray Ending = "ending";
constexpr int ConnectMs = 1000;
// The running copy serves the request from its message loop; one that takes
// longer than this does not answer.
constexpr int AnswerMs = 3000;
// How often a start that waits for an ending copy looks again.
constexpr int EndingPollMs = 100;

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
    const QString name = QStringLiteral("qmx64-%1-%2").arg(QString::fromLatin1(hash)).arg(::getuid());
    socketPath_ = QDir(QDir::tempPath()).filePath(name);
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
    return platform::messageText(platform::own_text::RunningCopyShown, {title_, display_.trimmed()});
}

QString SingleInstance::noWindowNotice() const
{
    const QString process = runningPid_ > 0 ? QString::number(runningPid_) : QStringLiteral("?");
    return platform::messageText(handOver_ == HandOver::NoAnswer ? platform::own_text::RunningCopyNoAnswer
                                                                 : platform::own_text::RunningCopyNoWindow,
                                 {title_, process, process});
}

QString SingleInstance::endingNotice() const
{
    const QString process = runningPid_ > 0 ? QString::number(runningPid_) : QStringLiteral("?");
    return platform::messageText(platform::own_text::RunningCopyEnding, {title_, process});
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::askRunningCopy()
{
    const platform::LocalExchange e = platform::exchangeWithLocalServer(socketPath_, Request, ConnectMs, AnswerMs);
    if (!e.connected)
        return false;
    runningPid_ = e.serverProcess;
    const QList<QByteArray> words = e.answer.trimmed().split(' ');
    if (words.value(0) == Shown)
        handOver_ = HandOver::Shown;
    else if (words.value(0) == NoWindow)
        handOver_ = HandOver::NoWindow;
    else if (words.value(0) == Ending)
        handOver_ = HandOver::Ending;
    else
        handOver_ = HandOver::NoAnswer;
    if (const qint64 pid = words.value(1).toLongLong(); pid > 0)
        runningPid_ = pid;
    return true;
}

bool SingleInstance::tryBecomePrimary()
{
    if (askRunningCopy())
        return false;
    // Only the one request is understood; anything else gets no answer.
    if (!server_) { // made once, however often a waiting start tries again
        server_ = new platform::LocalServer([this](const QByteArray& request) -> QByteArray {
            if (request.trimmed() != Request.trimmed())
                return {};
            const QByteArray pid = ' ' + QByteArray::number(QCoreApplication::applicationPid()) + '\n';
            if (ending_ && ending_())
                return Ending + pid;
            emit activationRequested();
            const bool shown = !windowShown_ || windowShown_();
            return (shown ? Shown : NoWindow) + pid;
        }, this);
    }
    if (!server_->listen(socketPath_)) {
        // Either a copy started just now (ask it), or a crashed copy left its
        // socket file behind (remove it and listen again).
        if (askRunningCopy())
            return false;
        platform::LocalServer::removeSocketFile(socketPath_);
        if (!server_->listen(socketPath_))
            return true; // cannot guard: run anyway rather than refuse to start
    }
    return true;
}

bool SingleInstance::becomePrimaryOnceEnded(int timeoutMs)
{
    if (handOver_ != HandOver::Ending)
        return false;
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        QThread::msleep(EndingPollMs);
        if (tryBecomePrimary())
            return true;
        // Past its message loop the ending copy no longer answers: still ending.
        if (handOver_ == HandOver::NoAnswer)
            handOver_ = HandOver::Ending;
        if (handOver_ != HandOver::Ending)
            return false; // another copy runs now: it was asked to come to the front
        if (deadline.hasExpired())
            return false;
    }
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
