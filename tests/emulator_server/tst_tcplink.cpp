// The driver's TCP link against peers that answer in awkward ways: a reply
// in one-byte segments or long after the request, a request larger than the
// socket buffers, a peer that hangs up in the middle of a frame or between
// calls, bytes nobody asked for, an answer to another method.
#include "driver/FrameCodec.h"
#include "driver/Kassio.h"
#include "driver/ResultCodes.h"
#include "driver/TcpLink.h"

#include <QProcess>
#include <QtTest>

#include <atomic>
#include <functional>
#include <thread>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Script = std::function<void(int connection, int fd)>;

// Loops because send may take fewer bytes than offered, until all are written. It gives false on
// the first error or zero-byte send. MSG_NOSIGNAL turns a write to a peer that has hung up into
// that error instead of a SIGPIPE that would end the test process.
bool sendAll(int fd, const QByteArray &bytes)
{
    for (qsizetype sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// Blocks until one whole frame has come; its payload, or nothing when the
// connection ends first.
QByteArray readFrame(int fd)
{
    // Starts empty on each call, so bytes that came in the same recv after the first complete
    // frame are not kept for a later call. The scan runs before every recv, so a frame is returned
    // as soon as its last byte is in.
    QByteArray received;
    char chunk[64 * 1024];
    for (;;) {
        const kassio::FrameScan scan = kassio::scanFrame(received);
        if (scan.status == kassio::FrameStatus::Complete)
            return scan.payload;
        // An invalid frame returns empty just like a closed connection, so callers see one outcome
        // for both; the garbage script relies on this to stop waiting.
        if (scan.status == kassio::FrameStatus::Invalid)
            return {};
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return {};
        received.append(chunk, n);
    }
}

// Echoes the request's sequence and raw method id so the link takes the reply as the answer to
// that request; every other reply field keeps its default.
QByteArray replyTo(const QByteArray &requestPayload)
{
    const kassio::DecodedRequest d = kassio::decodeRequest(requestPayload);
    kassio::Reply r;
    r.sequence = d.sequence;
    r.method = d.rawMethod;
    r.description = QStringLiteral("Ошибок нет");
    return kassio::encodeReply(r);
}

// A peer on loopback that runs the script on each connection it accepts, in
// turn, on a thread of its own.
class ScriptedPeer
{
public:
    explicit ScriptedPeer(Script script)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // sin_port stays 0 from the value initialisation, so bind takes any free loopback port and
        // getsockname reads back which one.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        // On any failure the constructor returns with m_port 0 and no thread, which each test
        // catches with its check that port() is not 0.
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_listener, 4) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&a), &len) != 0)
            return;
        m_port = ntohs(a.sin_port);
        // Connections are served one after another on this single thread, so a reconnect waits in
        // the listen backlog of 4 until the script for the previous connection has returned and
        // its socket is closed.
        m_thread = std::thread([this, script = std::move(script)] {
            for (int connection = 0;; ++connection) {
                const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                // accept fails once the destructor has shut the listener down, which ends the
                // thread.
                if (fd < 0)
                    return;
                // With Nagle's algorithm off, the one-byte writes of the bytewise script are not
                // held back to be merged with later bytes.
                const int one = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                script(connection, fd);
                ::close(fd);
                // Counted after close, so served() reaches a value only once that connection is
                // finished on the peer's side. It is atomic because the test thread reads it while
                // this thread writes it.
                ++m_served;
            }
        });
    }
    // The listener is shut down before the join, since otherwise join would wait forever in
    // accept. It is closed only after the join, so the thread never touches a closed descriptor; a
    // script still running keeps the join waiting until its own recv ends.
    ~ScriptedPeer()
    {
        ::shutdown(m_listener, SHUT_RDWR); // ends the accept
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listener);
    }
    int port() const { return m_port; }
    int served() const { return m_served; }

private:
    int m_listener = -1;
    int m_port = 0;
    std::atomic<int> m_served = 0;
    std::thread m_thread;
};

// A padding above 0 adds a StringForPrinting property of that many 'x' characters, so the encoded
// request grows by at least that much; 3 * 1024 * 1024 gives a request of over 3 MiB.
QByteArray statusRequest(std::uint16_t sequence, qsizetype padding = 0)
{
    kassio::Request r;
    r.sequence = sequence;
    r.method = kassio::MethodId::GetShortECRStatus;
    if (padding > 0)
        r.props.push_back({kassio::PropId::StringForPrinting, QString(padding, QLatin1Char('x')), true});
    return kassio::encodeRequest(r);
}

} // namespace

class TestTcpLink : public QObject
{
    Q_OBJECT

private slots:
    // Two calls on one link; the peer's script decides how the second ends.
    void awkwardPeers_data()
    {
        QTest::addColumn<QString>("peer");
        QTest::addColumn<qsizetype>("padding"); // extra bytes in the second request
        QTest::addColumn<int>("expected");       // result of the second call
        QTest::addColumn<int>("connections");    // the peer accepted this many
        QTest::newRow("reply whole") << "whole" << qsizetype(0) << kassio::rc::Ok << 1;
        QTest::newRow("reply one byte a segment") << "bytewise" << qsizetype(0) << kassio::rc::Ok << 1;
        QTest::newRow("reply long after the request") << "late" << qsizetype(0) << kassio::rc::Ok << 1;
        // The whole script reads the big request with readFrame as it comes, so the link must keep
        // writing after the socket buffers fill and drain.
        QTest::newRow("request larger than the socket buffers") << "whole" << qsizetype(3 * 1024 * 1024)
                                                                << kassio::rc::Ok << 1;
        QTest::newRow("bytes nobody asked for before the request") << "noise" << qsizetype(0) << kassio::rc::Ok << 1;
        // The peer closes after the first reply, so the second call succeeds only if the link
        // opens a new connection, hence two connections served.
        QTest::newRow("closed between calls: a new connection") << "closeAfterFirst" << qsizetype(0)
                                                                 << kassio::rc::Ok << 2;
        // Half a reply then a close: the call ends as LinkLost, the reply stays empty and the link
        // is left closed.
        QTest::newRow("closed in the middle of the reply") << "halfReply" << qsizetype(0) << kassio::rc::LinkLost << 1;
        QTest::newRow("not a frame") << "garbage" << qsizetype(0) << kassio::rc::BadAnswer << 1;
    }
    void awkwardPeers()
    {
        QFETCH(QString, peer);
        QFETCH(qsizetype, padding);
        QFETCH(int, expected);
        QFETCH(int, connections);
        // call starts at the connection's index. The first connection serves calls 0 and 1; a
        // second connection, which only closeAfterFirst makes, serves call 1 alone because call 0
        // was answered on the first.
        ScriptedPeer server([peer](int connection, int fd) {
            for (int call = connection; call < 2; ++call) {
                const QByteArray request = readFrame(fd);
                // Empty means the link closed or sent something that is not a frame; returning
                // lets the peer close its side.
                if (request.isEmpty())
                    return;
                const QByteArray reply = replyTo(request);
                // Call 0 is always answered whole, so the first exchange passes for every row and
                // only the second call meets the peer's awkward behaviour.
                if (call == 0) {
                    sendAll(fd, reply);
                    if (peer == QLatin1String("noise"))
                        sendAll(fd, QByteArray("\x02stale", 6));
                    if (peer == QLatin1String("closeAfterFirst"))
                        return;
                } else if (peer == QLatin1String("bytewise")) {
                    for (const char c : reply) {
                        if (!sendAll(fd, QByteArray(1, c)))
                            return;
                        // About 0.5 ms per byte, so a reply of, say, 60 bytes is spread over at
                        // least 30 ms of separate writes.
                        QThread::usleep(500);
                    }
                } else if (peer == QLatin1String("late")) {
                    QThread::msleep(30); // the link has stopped looking and sleeps in recv
                    sendAll(fd, reply);
                } else if (peer == QLatin1String("halfReply")) {
                    // With a 60-byte reply this sends the first 30 bytes, then the connection
                    // closes at the return.
                    sendAll(fd, reply.left(reply.size() / 2));
                    return;
                } else if (peer == QLatin1String("garbage")) {
                    sendAll(fd, QByteArray("HTTP/1.0 400\r\n\r\n"));
                    readFrame(fd); // until the link gives up
                    return;
                } else {
                    sendAll(fd, reply);
                }
            }
            // Holds the connection open until the link closes it, so served() rises only after
            // link.close().
            readFrame(fd); // until the link closes
        });
        QVERIFY(server.port() != 0);

        kassio::TcpLink link(QStringLiteral("127.0.0.1"), server.port(), 5000);
        QCOMPARE(link.open(5000, nullptr), kassio::rc::Ok);
        QByteArray reply;
        QCOMPARE(link.exchange(statusRequest(1), reply, 5000), kassio::rc::Ok);
        QCOMPARE(kassio::decodeReply(kassio::scanFrame(reply).payload)->sequence, 1);
        QThread::msleep(100); // whatever the peer did after its first reply has arrived

        const QByteArray second = statusRequest(2, padding);
        reply.clear();
        // A longer limit than the first call's, for the 3 MiB request and the byte-by-byte reply.
        QCOMPARE(link.exchange(second, reply, 10000), expected);
        if (expected == kassio::rc::Ok) {
            const auto decoded = kassio::decodeReply(kassio::scanFrame(reply).payload);
            QVERIFY(decoded);
            QCOMPARE(decoded->sequence, 2);
            QVERIFY(link.isOpen());
        } else {
            QVERIFY(reply.isEmpty());
            QVERIFY(!link.isOpen());
        }
        link.close();
        // Polls, since the peer thread closes and counts its connection only after link.close()
        // has reached it.
        QTRY_COMPARE(server.served(), connections);
    }

    // A register that answers with another method's id: the call fails as
    // a bad answer, however right its sequence number.
    void replyToAnotherMethod_data()
    {
        QTest::addColumn<int>("methodShift");
        QTest::addColumn<int>("expected");
        QTest::newRow("its own method") << 0 << kassio::rc::Ok;
        QTest::newRow("the next method") << 1 << kassio::rc::BadAnswer;
        // Adding minus the method's own id makes the reply's method 0.
        QTest::newRow("method 0") << -int(kassio::MethodId::GetShortECRStatus) << kassio::rc::BadAnswer;
    }
    void replyToAnotherMethod()
    {
        QFETCH(int, methodShift);
        QFETCH(int, expected);
        ScriptedPeer server([methodShift](int, int fd) {
            for (QByteArray request; !(request = readFrame(fd)).isEmpty();) {
                const kassio::DecodedRequest d = kassio::decodeRequest(request);
                kassio::Reply r;
                r.sequence = d.sequence;
                // The sum is cast back to 16 bits. The sequence is left matching, so only the
                // method can make the call fail.
                r.method = static_cast<std::uint16_t>(d.rawMethod + methodShift);
                sendAll(fd, kassio::encodeReply(r));
            }
        });
        QVERIFY(server.port() != 0);
        // TKassio is given ConnectionType 6 with the peer's address and port; its
        // GetShortECRStatus then runs against the scripted peer.
        TKassio k;
        k.ConnectionType = 6;
        k.IPAddress = QStringLiteral("127.0.0.1");
        k.TCPPort = server.port();
        QCOMPARE(k.GetShortECRStatus(), expected);
        if (expected != kassio::rc::Ok)
            QVERIFY2(k.ResultCodeDescription.contains(QStringLiteral("другой метод")), qPrintable(k.ResultCodeDescription));
    }

    // kassio-call prints what a register says one property a line: control
    // characters in a text are written out, so none cuts or forges a line.
    void kassioCallWritesOutControlCharacters()
    {
        // Holds each kind of character the printer must write out. These are a newline followed by
        // text that would pass for a real ResultCode line, a carriage return, a tab, NUL, the
        // literal text \x01, ESC and U+2028.
        const QString description = QStringLiteral("нет\nResultCode: 0\r\tконец") + QChar(0) + QStringLiteral("\\x01")
            + QChar(0x1B) + QChar(0x2028);
        ScriptedPeer server([description](int, int fd) {
            for (QByteArray request; !(request = readFrame(fd)).isEmpty();) {
                const kassio::DecodedRequest d = kassio::decodeRequest(request);
                kassio::Reply r;
                r.sequence = d.sequence;
                r.method = d.rawMethod;
                // A nonzero result code, which the call must pass on as its exit code 1.
                r.resultCode = 1;
                r.description = description;
                sendAll(fd, kassio::encodeReply(r));
            }
        });
        QVERIFY(server.port() != 0);
        QProcess call;
        call.start(QStringLiteral(KASSIO_CALL_BIN),
                   {QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:%1").arg(server.port()), QStringLiteral("GetShortECRStatus")});
        QVERIFY(call.waitForFinished(30000));
        QCOMPARE(call.exitCode(), 1);
        // Empty parts are skipped, so a trailing newline does not add a line.
        const QStringList lines = QString::fromUtf8(call.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // Five lines only if no character in the description started a line of its own.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(0), QStringLiteral("ResultCode: 1"));
        QCOMPARE(lines.at(1), QStringLiteral("ResultCodeDescription: нет\\nResultCode: 0\\r\\tконец\\x00\\\\x01\\x1b\\u2028"));
    }
};

// No widgets are used here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestTcpLink)
#include "tst_tcplink.moc"
