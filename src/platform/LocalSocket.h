#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;

// A Unix-domain stream socket at a path of the file system, for one short
// exchange between two processes of the same user: the client sends a line,
// the server answers with one and closes. Plain sockets, as the exchange is
// a few bytes once per start.
namespace platform {

// Listens at a path. Only its user may connect to the socket file, and only
// that user's processes are answered; the file is removed again when the
// server goes, unless another server's file has taken the path since.
class LocalServer : public QObject {
public:
    // The answer to a request line (without its newline); empty: no answer.
    using Handler = std::function<QByteArray(const QByteArray& request)>;

    explicit LocalServer(Handler handler, QObject* parent = nullptr);
    ~LocalServer() override;

    // False when the path is taken (a socket file is there, live or left by a
    // process that ended), too long for a socket, or cannot be made.
    bool listen(const QString& path);
    // Removes a socket file left at the path.
    static void removeSocketFile(const QString& path);

private:
    void acceptAll();
    void close();

    Handler handler_;
    QString path_;
    int fd_ = -1;
    quint64 inode_ = 0; // of the socket file made, to remove only that one
    QSocketNotifier* notifier_ = nullptr;
};

// One exchange with the server at a path.
struct LocalExchange {
    bool connected = false; // false: no server of this user listens there
    qint64 serverProcess = 0; // 0 when the system did not tell
    QByteArray answer;        // up to its newline, or what came before the time ran out
};
LocalExchange exchangeWithLocalServer(const QString& path, const QByteArray& request, int connectMs, int answerMs);

} // namespace platform
