#include "platform/LocalSocket.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// A request longer than this is no request of ours.
constexpr qsizetype MaxRequest = 256;

bool toAddress(const QString& path, sockaddr_un* address)
{
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty() || size_t(name.size()) >= sizeof address->sun_path)
        return false;
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    std::memcpy(address->sun_path, name.constData(), size_t(name.size()));
    return true;
}

int retrying(const std::function<int()>& call)
{
    int r;
    do
        r = call();
    while (r < 0 && errno == EINTR);
    return r;
}

// The user of the process at the other end of a connected socket, or -1.
qint64 peerUser(int fd, qint64* process = nullptr)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return -1;
    if (process)
        *process = peer.pid;
    return qint64(peer.uid);
}

// One accepted connection: reads the request line, answers it once, closes.
class Connection : public QObject {
public:
    Connection(int fd, const LocalServer::Handler& handler, QObject* parent)
        : QObject(parent), fd_(fd), handler_(handler), notifier_(new QSocketNotifier(fd, QSocketNotifier::Read, this))
    {
        connect(notifier_, &QSocketNotifier::activated, this, [this] { readSome(); });
    }
    ~Connection() override { ::close(fd_); }

private:
    void readSome()
    {
        char buffer[MaxRequest];
        const ssize_t n = retrying([&] { return int(::recv(fd_, buffer, sizeof buffer, 0)); });
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (n <= 0)
            return finish(); // the client went, or the line never came
        request_.append(buffer, n);
        const qsizetype end = request_.indexOf('\n');
        if (end < 0) {
            if (request_.size() >= MaxRequest)
                finish();
            return;
        }
        notifier_->setEnabled(false);
        const QByteArray answer = handler_(request_.left(end));
        // A client that gave up is gone: no signal for the write to it.
        if (!answer.isEmpty())
            ::send(fd_, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
        finish();
    }

    void finish()
    {
        notifier_->setEnabled(false);
        deleteLater();
    }

    int fd_;
    const LocalServer::Handler& handler_;
    QSocketNotifier* notifier_;
    QByteArray request_;
};

} // namespace

LocalServer::LocalServer(Handler handler, QObject* parent) : QObject(parent), handler_(std::move(handler)) {}

LocalServer::~LocalServer()
{
    close();
}

bool LocalServer::listen(const QString& path)
{
    close();
    sockaddr_un final{};
    if (!toAddress(path, &final))
        return false;
    // Bound in a folder of our own and made the user's alone before it is
    // linked at the path: no one else can connect in between, and a file
    // already at the path stays (link fails) rather than being replaced.
    QByteArray folder = QFile::encodeName(QDir(QFileInfo(path).absolutePath()).filePath(".qmx-XXXXXX"));
    if (!::mkdtemp(folder.data()))
        return false;
    const QByteArray made = folder + "/s";
    sockaddr_un address{};
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    bool ok = fd >= 0 && toAddress(QFile::decodeName(made), &address) &&
              ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
              ::chmod(made.constData(), S_IRUSR | S_IWUSR) == 0 && ::listen(fd, 8) == 0 &&
              ::link(made.constData(), final.sun_path) == 0;
    struct stat st{};
    ok = ok && ::lstat(final.sun_path, &st) == 0;
    ::unlink(made.constData());
    ::rmdir(folder.constData());
    if (!ok) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    inode_ = quint64(st.st_ino);
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { acceptAll(); });
    return true;
}

void LocalServer::removeSocketFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st{};
    if (::lstat(name.constData(), &st) == 0 && S_ISSOCK(st.st_mode))
        ::unlink(name.constData());
}

void LocalServer::acceptAll()
{
    for (;;) {
        const int client = retrying([&] { return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK); });
        if (client < 0)
            return;
        // Only this user's processes are answered (the file's mode keeps others out too).
        if (peerUser(client) != qint64(::geteuid())) {
            ::close(client);
            continue;
        }
        new Connection(client, handler_, this);
    }
}

void LocalServer::close()
{
    if (fd_ < 0)
        return;
    delete notifier_;
    notifier_ = nullptr;
    ::close(fd_);
    fd_ = -1;
    const QByteArray name = QFile::encodeName(path_);
    struct stat st{};
    if (::lstat(name.constData(), &st) == 0 && quint64(st.st_ino) == inode_)
        ::unlink(name.constData());
}

LocalExchange exchangeWithLocalServer(const QString& path, const QByteArray& request, int connectMs, int answerMs)
{
    LocalExchange out;
    sockaddr_un address{};
    if (!toAddress(path, &address))
        return out;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return out;
    // A server whose queue is full is busy a moment: try again until the time is out.
    QDeadlineTimer connecting(connectMs);
    for (;;) {
        if (retrying([&] { return ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address); }) == 0)
            break;
        if (errno != EAGAIN || connecting.hasExpired()) {
            ::close(fd);
            return out;
        }
        ::usleep(10000);
    }
    // A socket at our path that another user made is no copy of ours.
    qint64 process = 0;
    if (peerUser(fd, &process) != qint64(::geteuid())) {
        ::close(fd);
        return out;
    }
    out.connected = true;
    out.serverProcess = process;
    ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    QDeadlineTimer answering(answerMs);
    while (!out.answer.contains('\n')) {
        pollfd p{fd, POLLIN, 0};
        const int left = int(answering.remainingTime());
        if (left == 0 || retrying([&] { return ::poll(&p, 1, left); }) <= 0)
            break;
        char buffer[MaxRequest];
        const ssize_t n = retrying([&] { return int(::recv(fd, buffer, sizeof buffer, 0)); });
        if (n <= 0)
            break;
        out.answer.append(buffer, n);
    }
    ::close(fd);
    if (const qsizetype end = out.answer.indexOf('\n'); end >= 0)
        out.answer.truncate(end);
    return out;
}

} // namespace platform
