// The local socket of one short exchange between two processes: the server
// answers on this thread's event loop while a client thread asks.
#include "platform/LocalSocket.h"
#include "platform/WaitUntil.h"
#include "support/RealTimeWait.h"
#include "support/TempDir.h"

#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using platform::LocalServer;

namespace {

// Asks from another thread while this one runs the server's loop.
platform::LocalExchange ask(const QString& path, const QByteArray& request, int answerMs = EventuallyMs)
{
    // The client thread writes this, and it is read only after join, once that thread has
    // finished.
    platform::LocalExchange result;
    std::atomic<bool> done{false};
    // The blocking exchange runs on its own thread so that this thread's event loop stays free to
    // run the server that answers it.
    std::thread client([&] {
        result = platform::exchangeWithLocalServer(path, request, 1000, answerMs);
        done = true;
    });
    QTimer wake; // the loop comes back to the check while it waits
    wake.start(5);
    // Without the wake timer above, waitUntil could sleep in the loop after done is set and never
    // look again.
    platform::waitUntil([&] { return done.load(); });
    client.join();
    return result;
}

// The handler is given the request without its line end ("hello\n" is sent, "hello" is matched),
// and the answer's "\n" does not reach e.answer.
QByteArray echo(const QByteArray& request)
{
    return request == "hello" ? QByteArray("hi there\n") : QByteArray();
}

} // namespace

TEST(LocalSocket, AnswersALineOfItsUserAndLeavesNoFileBehind)
{
    TempDir dir;
    const QString path = dir.file("sock");
    {
        LocalServer server(echo);
        ASSERT_TRUE(server.listen(path));
        struct stat st{};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        // 0077 covers every group and other permission bit, so the socket file must be usable by
        // its owner only.
        EXPECT_EQ(st.st_mode & 0077, 0u) << "others may not connect";

        const platform::LocalExchange e = ask(path, "hello\n");
        EXPECT_TRUE(e.connected);
        EXPECT_EQ(e.answer, "hi there");
        // The server runs in this process, so the process it reports is this test's own.
        EXPECT_EQ(e.serverProcess, ::getpid());

        LocalServer second(echo);
        // A second server on the same path fails while the first still lives.
        EXPECT_FALSE(second.listen(path)) << "a live server's path is taken";
    }
    // The first server's destructor ran at the closing brace, so both the file and the listener
    // are gone.
    EXPECT_FALSE(QFile::exists(path)) << "the server removes its socket file";
    EXPECT_FALSE(ask(path, "hello\n").connected);
}

TEST(LocalSocket, WhatIsNoRequestLineGetsNoAnswerAndTheNextClientIsServed)
{
    TempDir dir;
    const QString path = dir.file("sock");
    LocalServer server(echo);
    ASSERT_TRUE(server.listen(path));
    struct Case {
        const char* what;
        QByteArray request;
    };
    const Case cases[] = {
        {"a line it does not know", "goodbye\n"},
        {"a request longer than any of ours", QByteArray(300, 'x') + '\n'},
        {"no end of line", "hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A 300 ms answer bound keeps each case short, since no answer ever comes.
        const platform::LocalExchange e = ask(path, c.request, 300);
        EXPECT_TRUE(e.connected);
        EXPECT_TRUE(e.answer.isEmpty());
    }
    // After the three bad requests, the same server still answers a good one.
    EXPECT_EQ(ask(path, "hello\n").answer, "hi there");
}

TEST(LocalSocket, ASocketFileLeftByAnEndedProcessTakesThePathUntilRemoved)
{
    TempDir dir;
    const QString path = dir.file("sock");
    // Bound and closed without removing its file, as a crashed process leaves it.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);

    EXPECT_FALSE(ask(path, "hello\n").connected) << "nobody listens there";
    LocalServer server(echo);
    // The leftover file blocks listen until removeSocketFile deletes it.
    EXPECT_FALSE(server.listen(path));
    LocalServer::removeSocketFile(path);
    ASSERT_TRUE(server.listen(path));
    EXPECT_EQ(ask(path, "hello\n").answer, "hi there");
}
