// The device server under abuse: out of descriptors, frames that never end,
// clients that hold too much, and 200 clients of every kind at once, while
// good clients keep getting their answers. CPU time is measured, never wall
// time, and every bound is generous.
#include "driver/FrameCodec.h"
#include "emulator/DeviceServer.h"
#include "emulator/EmulatedRegister.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include <malloc.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define KASSIO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KASSIO_ASAN 1
#endif
#endif
#ifdef KASSIO_ASAN
// From the sanitizer runtime (not every compiler ships its header).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes the allocator has handed out and not got back.
qint64 heapInUse()
{
#ifdef KASSIO_ASAN
    return static_cast<qint64>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 m = mallinfo2();
    return static_cast<qint64>(m.uordblks + m.hblkhd);
#endif
}

QByteArray statusRequest(std::uint16_t sequence)
{
    kassio::Request r;
    r.sequence = sequence;
    r.method = kassio::MethodId::GetShortECRStatus;
    return kassio::encodeRequest(r);
}

// The start of a frame that announces length bytes and brings only some.
QByteArray unfinishedFrame(quint32 length, int sent)
{
    QByteArray b(1, char(kassio::FrameStart));
    for (int i = 0; i < 4; ++i)
        b.append(char((length >> (8 * i)) & 0xFF));
    return b + QByteArray(sent, 'x');
}

// Reads one whole reply frame; its decoded reply or nothing.
std::optional<kassio::Reply> readReply(QTcpSocket &s, int timeoutMs)
{
    QByteArray received;
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const kassio::FrameScan scan = kassio::scanFrame(received);
        if (scan.status == kassio::FrameStatus::Complete)
            return kassio::decodeReply(scan.payload);
        if (scan.status == kassio::FrameStatus::Invalid || deadline.hasExpired())
            return std::nullopt;
        if (s.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime()))))
            received += s.readAll();
        else if (s.state() != QAbstractSocket::ConnectedState)
            return std::nullopt;
    }
}

std::unique_ptr<QTcpSocket> connectTo(quint16 port)
{
    auto s = std::make_unique<QTcpSocket>();
    s->connectToHost(QStringLiteral("127.0.0.1"), port);
    return s->waitForConnected(5000) ? std::move(s) : nullptr;
}

// Waits for an event loop's worth of the server's work.
void settle(int ms = 50) { QTest::qWait(ms); }

// A device server on its own thread, so the test's clients may block.
class ServerThread
{
    // Runs f on the server's thread and returns what it returns.
    template <class F> auto on(F f)
    {
        decltype(f()) result{};
        QMetaObject::invokeMethod(&m_context, [&] { result = f(); }, Qt::BlockingQueuedConnection);
        return result;
    }

public:
    ServerThread(const QString &stateFile, const emu::ServerLimits &limits)
    {
        m_context.moveToThread(&m_thread);
        m_thread.start();
        on([&] {
            m_server = new emu::DeviceServer(emu::EmulatedRegister::shared(stateFile), limits);
            m_port = m_server->listen() ? m_server->port() : 0;
            return 0;
        });
    }
    ~ServerThread()
    {
        on([this] {
            delete m_server;
            return 0;
        });
        m_thread.quit();
        m_thread.wait();
    }
    quint16 port() const { return m_port; }
    // Keeps the server's thread busy, so it accepts nothing, until the
    // returned guard goes.
    std::shared_ptr<void> hold()
    {
        auto held = std::make_shared<std::atomic<int>>(0);
        QMetaObject::invokeMethod(&m_context, [held] {
            *held = 1;
            while (*held == 1)
                QThread::msleep(5);
        }, Qt::QueuedConnection);
        while (*held == 0)
            QThread::msleep(5);
        return std::shared_ptr<void>(nullptr, [held](void *) { *held = 2; });
    }
    int connectionCount() { return on([this] { return m_server->connectionCount(); }); }
    qint64 bufferedBytes() { return on([this] { return m_server->bufferedBytes(); }); }

private:
    QThread m_thread;
    QObject m_context; // lives on the server's thread
    emu::DeviceServer *m_server = nullptr; // made and deleted there
    quint16 m_port = 0;
};

// One kassio-emulator process, optionally with a descriptor limit, whose CPU
// time, descriptors and resident memory can be read from /proc.
class LimitedEmulator
{
public:
    explicit LimitedEmulator(int descriptorLimit = 0)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (descriptorLimit > 0) {
            m_process.setChildProcessModifier([descriptorLimit] {
                const rlimit rl{rlim_t(descriptorLimit), rlim_t(descriptorLimit)};
                ::setrlimit(RLIMIT_NOFILE, &rl);
            });
        }
        // Freed buffers go back to the system at once, so resident memory
        // shows what the server still holds.
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":quarantine_size_mb=0:allocator_release_to_os_interval_ms=0"));
        env.insert(QStringLiteral("MALLOC_MMAP_THRESHOLD_"), QStringLiteral("65536"));
        m_process.setProcessEnvironment(env);
    }
    ~LimitedEmulator()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool start(const QString &stateFile, const QStringList &extra = {})
    {
        m_process.start(QStringLiteral(KASSIO_EMULATOR_BIN),
                        QStringList{"--port", "0", "--state", stateFile, "--no-tape"} + extra);
        if (!m_process.waitForStarted(5000))
            return false;
        const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
        QByteArray out;
        QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            out += m_process.readAllStandardOutput();
            if (const auto m = listening.match(QString::fromUtf8(out)); m.hasMatch()) {
                m_port = static_cast<quint16>(m.captured(1).toInt());
                return true;
            }
            m_process.waitForReadyRead(100);
        }
        return false;
    }
    quint16 port() const { return m_port; }
    QString errors() { return m_errors += QString::fromUtf8(m_process.readAllStandardError()); }
    int descriptors() const
    {
        return static_cast<int>(QDir(QStringLiteral("/proc/%1/fd").arg(m_process.processId()))
                                    .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)
                                    .size());
    }
    // User and system CPU time so far, in seconds.
    double cpuSeconds() const
    {
        QFile f(QStringLiteral("/proc/%1/stat").arg(m_process.processId()));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray stat = f.readAll();
        // The fields after the command name, which ends at the last ')'.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(::sysconf(_SC_CLK_TCK));
    }
    qint64 residentKb() const
    {
        QFile f(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : f.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        return -1;
    }

private:
    QProcess m_process;
    quint16 m_port = 0;
    QString m_errors;
};

// A client of the load test. Good clients ask for the status over and over
// and count the answers; the others misbehave in their own way and come back
// when the server closes them.
class LoadClient : public QObject
{
public:
    enum Kind { Good, Garbage, Silent, MidFrame, NeverReading };
    LoadClient(Kind kind, quint16 port) : m_kind(kind), m_port(port)
    {
        connect(&m_socket, &QTcpSocket::connected, this, &LoadClient::begin);
        connect(&m_socket, &QTcpSocket::readyRead, this, &LoadClient::received);
        connect(&m_socket, &QTcpSocket::disconnected, this, [this] {
            if (m_kind == Good)
                m_goodLost = true;
            else if (m_running)
                m_socket.connectToHost(QStringLiteral("127.0.0.1"), m_port); // back for more
        });
        if (m_kind == NeverReading)
            m_socket.setReadBufferSize(1); // leaves the answers in the kernel, unread
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), m_port);
    }
    // Asks nothing more; the question out still gets its answer.
    void finish() { m_running = false; }
    void stop()
    {
        m_running = false;
        m_socket.abort();
    }
    Kind kind() const { return m_kind; }
    int sent() const { return m_sent; }
    int answered() const { return m_answered; }
    int badReplies() const { return m_bad; }
    bool goodLost() const { return m_goodLost; }
    bool waiting() const { return !m_goodLost && m_sent != m_answered + m_bad; }

private:
    void begin()
    {
        switch (m_kind) {
        case Good:
            if (m_running)
                ask();
            break;
        case Garbage: {
            static std::mt19937 random(7);
            QByteArray junk(4096, Qt::Uninitialized);
            for (char &c : junk)
                c = static_cast<char>(random());
            junk[0] = 'G'; // never a frame start: closed at once
            m_socket.write(junk);
            break;
        }
        case Silent:
            break;
        case MidFrame:
            m_socket.write(unfinishedFrame(2 * 1024 * 1024, 512 * 1024));
            break;
        case NeverReading: {
            QByteArray many;
            for (int i = 0; i < 100; ++i)
                many += statusRequest(static_cast<std::uint16_t>(i));
            m_socket.write(many);
            break;
        }
        }
    }
    void ask()
    {
        m_socket.write(statusRequest(static_cast<std::uint16_t>(++m_sent)));
        m_received.clear();
    }
    void received()
    {
        if (m_kind != Good)
            return;
        m_received += m_socket.readAll();
        const kassio::FrameScan scan = kassio::scanFrame(m_received);
        if (scan.status != kassio::FrameStatus::Complete)
            return;
        const auto reply = kassio::decodeReply(scan.payload);
        if (reply && reply->resultCode == 0 && reply->sequence == static_cast<std::uint16_t>(m_sent))
            ++m_answered;
        else
            ++m_bad;
        if (m_running)
            ask();
    }

    Kind m_kind;
    quint16 m_port;
    QTcpSocket m_socket;
    QByteArray m_received;
    bool m_running = true;
    bool m_goodLost = false;
    int m_sent = 0;
    int m_answered = 0;
    int m_bad = 0;
};

} // namespace

class TestServerLimits : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    QString stateFile() const
    {
        return m_home.filePath(QString::fromLatin1(QTest::currentTestFunction()) + QStringLiteral(".db"));
    }

private slots:
    void initTestCase() { QVERIFY(m_home.isValid()); }

    // With descriptors gone, the server waits instead of spinning, and the
    // good client waiting in the backlog is answered once a slot frees.
    void outOfDescriptorsPausesAccepting()
    {
        LimitedEmulator emulator(64);
        QVERIFY(emulator.start(stateFile()));
        {
            auto warm = connectTo(emulator.port());
            QVERIFY(warm);
            warm->write(statusRequest(1));
            QVERIFY(readReply(*warm, 10000));
        }
        settle(200);
        const int free = 64 - emulator.descriptors();
        QVERIFY2(free > 4, qPrintable(QStringLiteral("%1 descriptors free").arg(free)));

        // More clients than descriptors: the server takes what it can.
        std::vector<std::unique_ptr<QTcpSocket>> idle;
        for (int i = 0; i < free + 8; ++i) {
            idle.push_back(connectTo(emulator.port()));
            QVERIFY(idle.back());
        }
        auto good = connectTo(emulator.port());
        QVERIFY(good);
        good->write(statusRequest(2));
        QVERIFY(good->waitForBytesWritten(3000));
        settle(300);
        QVERIFY2(emulator.errors().contains(QStringLiteral("not accepting connections")), qPrintable(emulator.errors()));

        const double before = emulator.cpuSeconds();
        QTest::qWait(1000);
        const double spent = emulator.cpuSeconds() - before;
        qInfo("%.2f s of CPU in one second without descriptors", spent);
        QVERIFY2(spent < 0.1, qPrintable(QStringLiteral("%1 s of CPU in a second while starved").arg(spent)));
        QVERIFY(!good->waitForReadyRead(100)); // still in the backlog

        idle.clear(); // slots free
        const auto reply = readReply(*good, 10000);
        QVERIFY(reply);
        QCOMPARE(reply->sequence, 2);
        QCOMPARE(reply->resultCode, 0);
    }

    // A frame that never ends closes its connection after the timeout and
    // gives its memory back; a client that keeps talking is not touched.
    void stalledFramesDroppedAndMemoryReleased()
    {
        emu::ServerLimits limits;
        limits.frameTimeoutMs = 500;
        ServerThread server(stateFile(), limits);
        QVERIFY(server.port() != 0);
        auto good = connectTo(server.port());
        QVERIFY(good);
        good->write(statusRequest(1));
        QVERIFY(readReply(*good, 5000));
        const qint64 heapBefore = heapInUse();

        constexpr int stalledCount = 20, held = 256 * 1024;
        std::vector<std::unique_ptr<QTcpSocket>> stalled;
        for (int i = 0; i < stalledCount; ++i) {
            stalled.push_back(connectTo(server.port()));
            QVERIFY(stalled.back());
            stalled.back()->write(unfinishedFrame(1024 * 1024, held));
        }
        QTRY_VERIFY_WITH_TIMEOUT(server.bufferedBytes() >= qint64(stalledCount) * held, 5000);
        QVERIFY(heapInUse() - heapBefore >= qint64(stalledCount) * held);

        // The good client goes on meanwhile and past the timeout.
        for (int i = 2; i < 10; ++i) {
            good->write(statusRequest(static_cast<std::uint16_t>(i)));
            QVERIFY(readReply(*good, 5000));
            settle(100);
        }
        QTRY_COMPARE_WITH_TIMEOUT(server.connectionCount(), 1, 5000);
        QCOMPARE(server.bufferedBytes(), 0);
        for (const auto &s : stalled)
            QVERIFY(s->state() == QAbstractSocket::UnconnectedState || s->waitForDisconnected(3000));
        stalled.clear();
        settle(); // the closed sockets are deleted on the next turn
        QVERIFY2(heapInUse() - heapBefore < 1024 * 1024,
                 qPrintable(QStringLiteral("%1 bytes still held").arg(heapInUse() - heapBefore)));
        good->write(statusRequest(99));
        QVERIFY(readReply(*good, 5000));
    }

    // At each cap the connection idle longest goes first; the busy one stays.
    void capsCloseTheLongestIdleFirst_data()
    {
        QTest::addColumn<int>("maxConnections");
        QTest::addColumn<qint64>("maxConnectionBytes");
        QTest::addColumn<qint64>("maxTotalBytes");
        QTest::addColumn<int>("eachHolds"); // bytes of an unfinished frame each idle client sends
        QTest::addColumn<QList<int>>("closed"); // which idle clients, by order of arrival
        // Four idle clients and a busy one; the fourth idle client arrives last.
        const emu::ServerLimits d;
        QTest::newRow("connections") << 5 << d.maxConnectionBytes << d.maxTotalBytes << 0 << QList<int>{0};
        QTest::newRow("bytes of one connection") << d.maxConnections << qint64(64 * 1024) << d.maxTotalBytes
                                                 << 100 * 1000 << QList<int>{0, 1, 2, 3};
        QTest::newRow("bytes of all") << d.maxConnections << d.maxConnectionBytes << qint64(350 * 1000) << 100 * 1000
                                      << QList<int>{0};
    }
    void capsCloseTheLongestIdleFirst()
    {
        QFETCH(int, maxConnections);
        QFETCH(qint64, maxConnectionBytes);
        QFETCH(qint64, maxTotalBytes);
        QFETCH(int, eachHolds);
        QFETCH(QList<int>, closed);
        emu::ServerLimits limits;
        limits.maxConnections = maxConnections;
        limits.maxConnectionBytes = maxConnectionBytes;
        limits.maxTotalBytes = maxTotalBytes;
        ServerThread server(stateFile(), limits);
        QVERIFY(server.port() != 0);

        auto busy = connectTo(server.port());
        QVERIFY(busy);
        std::vector<std::unique_ptr<QTcpSocket>> idle;
        for (int i = 0; i < 4; ++i) {
            // The busy client talks between arrivals, so it is never the idlest.
            busy->write(statusRequest(static_cast<std::uint16_t>(i + 1)));
            QVERIFY(readReply(*busy, 5000));
            idle.push_back(connectTo(server.port()));
            QVERIFY(idle.back());
            if (eachHolds > 0)
                idle.back()->write(unfinishedFrame(1024 * 1024, eachHolds));
            settle(100);
        }
        busy->write(statusRequest(50));
        QVERIFY(readReply(*busy, 5000));
        if (maxConnections == 5) { // a sixth connection makes room for itself
            auto sixth = connectTo(server.port());
            QVERIFY(sixth);
            sixth->write(statusRequest(60));
            QVERIFY(readReply(*sixth, 5000));
        }
        settle(200);
        for (int i = 0; i < 4; ++i) {
            const bool gone = idle[std::size_t(i)]->state() == QAbstractSocket::UnconnectedState
                || idle[std::size_t(i)]->waitForDisconnected(200);
            QVERIFY2(gone == closed.contains(i), qPrintable(QStringLiteral("idle client %1").arg(i)));
        }
        QVERIFY(server.bufferedBytes() <= maxTotalBytes);
        busy->write(statusRequest(70));
        QVERIFY(readReply(*busy, 5000));
    }

    // Many requests in one go, far more than one turn's share, from a client
    // that reads nothing for a while: the server stops reading once the
    // answers it holds reach their bound, and answers every request, in
    // order, once the client reads.
    void manyRequestsWhileTheClientDoesNotRead()
    {
        emu::ServerLimits limits;
        limits.frameTimeoutMs = 60000; // the pause below is no stall
        ServerThread server(stateFile(), limits);
        QVERIFY(server.port() != 0);
        // A plain socket: nothing reads the answers until the test does.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(server.port());
        QCOMPARE(::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        const timeval patience{20, 0}; // a server that stops for good fails the test, not hangs it
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        // More answers than the kernel buffers on both ends hold.
        constexpr int count = 40000;
        QByteArray many;
        for (int i = 1; i <= count; ++i)
            many += statusRequest(static_cast<std::uint16_t>(i));
        std::thread writer([fd, &many] {
            for (qsizetype sent = 0; sent < many.size();) {
                const ssize_t n = ::send(fd, many.constData() + sent, static_cast<size_t>(many.size() - sent), MSG_NOSIGNAL);
                if (n <= 0)
                    return;
                sent += n;
            }
        });
        const QDeadlineTimer filling(30000);
        while (server.bufferedBytes() < 512 * 1024 && !filling.hasExpired())
            QThread::msleep(20);
        QThread::msleep(300);
        const qint64 held = server.bufferedBytes();
        QVERIFY2(held >= 512 * 1024 && held < 2 * 1024 * 1024,
                 qPrintable(QStringLiteral("%1 bytes of answers held").arg(held)));

        QByteArray received;
        int answered = 0;
        char chunk[64 * 1024];
        while (answered < count) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                break;
            received.append(chunk, n);
            for (;;) {
                const kassio::FrameScan scan = kassio::scanFrame(received);
                if (scan.status != kassio::FrameStatus::Complete)
                    break;
                const auto reply = kassio::decodeReply(scan.payload);
                if (!reply || reply->sequence != static_cast<std::uint16_t>(answered + 1))
                    break;
                ++answered;
                received.remove(0, scan.frameSize);
            }
            if (kassio::scanFrame(received).status == kassio::FrameStatus::Complete)
                break; // out of order or not a reply: counted short below
        }
        ::shutdown(fd, SHUT_RDWR); // a writer still stuck gives up
        writer.join();
        ::close(fd);
        QCOMPARE(answered, count);
        QVERIFY(received.isEmpty());
        QTRY_COMPARE(server.bufferedBytes(), 0);
    }

    // The largest request a frame carries, a print far past the longest
    // text a call takes, is refused at once, and a neighbour's status loop
    // meanwhile waits less than a second for any answer.
    void longPrintBesideStatusLoop()
    {
        ServerThread server(stateFile(), emu::ServerLimits{});
        QVERIFY(server.port() != 0);
        auto neighbour = connectTo(server.port());
        QVERIFY(neighbour);
        neighbour->write(statusRequest(1));
        QVERIFY(readReply(*neighbour, 20000)); // the register is made before timing starts

        kassio::Request print;
        print.sequence = 7;
        print.method = kassio::MethodId::PrintStringWithWrap;
        print.props = {{kassio::PropId::UseReceiptRibbon, true, true},
                       {kassio::PropId::StringForPrinting, QString(qsizetype(kassio::MaxPayload) - 1024, u'x'), true}};
        const QByteArray frame = kassio::encodeRequest(print);
        QVERIFY(frame.size() > 4 * 1000 * 1000);
        std::atomic<bool> done = false;
        std::optional<kassio::Reply> printReply;
        std::thread sender([&] {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(server.port());
            const timeval patience{60, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
            if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
                for (qsizetype sent = 0; sent < frame.size();) {
                    const ssize_t n = ::send(fd, frame.constData() + sent, static_cast<size_t>(frame.size() - sent), MSG_NOSIGNAL);
                    if (n <= 0)
                        break;
                    sent += n;
                }
                QByteArray received;
                char chunk[64 * 1024];
                while (kassio::scanFrame(received).status == kassio::FrameStatus::Incomplete) {
                    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
                    if (n <= 0)
                        break;
                    received.append(chunk, n);
                }
                if (const auto scan = kassio::scanFrame(received); scan.status == kassio::FrameStatus::Complete)
                    printReply = kassio::decodeReply(scan.payload);
            }
            ::close(fd);
            done = true;
        });
        qint64 worst = 0;
        int rounds = 0;
        bool answered = true;
        for (std::uint16_t sequence = 2; !done && answered; ++sequence, ++rounds) {
            QElapsedTimer took;
            took.start();
            neighbour->write(statusRequest(sequence));
            const auto reply = readReply(*neighbour, 20000);
            worst = std::max(worst, took.elapsed());
            answered = reply && reply->sequence == sequence;
        }
        sender.join();
        qInfo("neighbour: %d answers, the slowest in %lld ms", rounds, worst);
        QVERIFY(printReply);
        QCOMPARE(printReply->resultCode, 51);
        QVERIFY2(printReply->description.contains(QStringLiteral("65535")), qPrintable(printReply->description));
        QVERIFY(answered && rounds > 0);
        QVERIFY2(worst < 1000, qPrintable(QStringLiteral("%1 ms").arg(worst)));
    }

    // Clients that connect while the server is busy wait in the listen
    // queue, as many as the connection cap, instead of being turned back to
    // try again a second later.
    void listenQueueHoldsTheCap()
    {
        emu::ServerLimits limits;
        limits.maxConnections = 300;
        ServerThread server(stateFile(), limits);
        QVERIFY(server.port() != 0);
        const auto held = server.hold();
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(server.port());
        std::vector<pollfd> clients;
        for (int i = 0; i < limits.maxConnections; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
            clients.push_back({fd, POLLOUT, 0});
        }
        // Nothing is accepted meanwhile: a connection turned back stays so.
        int connected = 0;
        const QDeadlineTimer patience(10000);
        while (connected < limits.maxConnections && !patience.hasExpired()) {
            ::poll(clients.data(), clients.size(), 100);
            connected = 0;
            for (pollfd &c : clients) {
                int error = 0;
                socklen_t size = sizeof error;
                ::getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &error, &size);
                connected += (c.revents & POLLOUT) && error == 0 ? 1 : 0;
            }
        }
        for (const pollfd &c : clients)
            ::close(c.fd);
        QCOMPARE(connected, limits.maxConnections);
    }

    // 200 clients of every kind for a few seconds: every good request is
    // answered, and the server's descriptors and memory come back.
    void twoHundredClients()
    {
        LimitedEmulator emulator;
        QVERIFY(emulator.start(stateFile(), {"--frame-timeout", "1000"}));
        {
            auto warm = connectTo(emulator.port());
            QVERIFY(warm);
            warm->write(statusRequest(1));
            QVERIFY(readReply(*warm, 10000));
        }
        settle(300);
        const int descriptorsBefore = emulator.descriptors();
        const qint64 residentBefore = emulator.residentKb();

        std::vector<std::unique_ptr<LoadClient>> clients;
        for (int i = 0; i < 200; ++i)
            clients.push_back(std::make_unique<LoadClient>(LoadClient::Kind(i % 5), emulator.port()));
        qint64 residentPeak = residentBefore;
        for (int i = 0; i < 30; ++i) {
            QTest::qWait(100);
            residentPeak = std::max(residentPeak, emulator.residentKb());
        }
        for (auto &c : clients) {
            if (c->kind() == LoadClient::Good)
                c->finish();
            else
                c->stop();
        }
        // The last questions of the good clients get their answers too.
        QTRY_VERIFY_WITH_TIMEOUT(std::none_of(clients.begin(), clients.end(), [](const auto &c) { return c->waiting(); }),
                                 10000);
        int answered = 0;
        for (auto &c : clients) {
            if (c->kind() != LoadClient::Good)
                continue;
            QVERIFY(!c->goodLost());
            QCOMPARE(c->badReplies(), 0);
            QVERIFY(c->answered() > 0);
            QCOMPARE(c->answered(), c->sent());
            answered += c->answered();
            c->stop();
        }
        clients.clear();
        qInfo("%d good answers; resident memory %lld kB before, %lld kB at most during the load", answered,
              residentBefore, residentPeak);
        // Some load showed: 40 unfinished frames of 512 KiB alone.
        QVERIFY(residentPeak - residentBefore > 10 * 1024);

        QTRY_COMPARE_WITH_TIMEOUT(emulator.descriptors(), descriptorsBefore, 10000);
        QTRY_VERIFY2_WITH_TIMEOUT(emulator.residentKb() - residentBefore < 8 * 1024,
                                  qPrintable(QStringLiteral("%1 kB resident, %2 kB before")
                                                 .arg(emulator.residentKb())
                                                 .arg(residentBefore)),
                                  10000);
        auto after = connectTo(emulator.port());
        QVERIFY(after);
        after->write(statusRequest(2));
        QVERIFY(readReply(*after, 5000));
    }
};

QTEST_GUILESS_MAIN(TestServerLimits)
#include "tst_server_limits.moc"
