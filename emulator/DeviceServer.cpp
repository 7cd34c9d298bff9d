#include "emulator/DeviceServer.h"

#include "driver/TcpLink.h"

#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

namespace emu {
namespace {

// Bytes taken from a socket at a time, and replies allowed to wait unsent
// before the server stops reading from that client: a client that sends
// requests without reading the answers is slowed down by TCP itself instead
// of filling the server's memory.
constexpr qint64 kReadChunk = 64 * 1024;
constexpr qint64 kMaxUnsent = 1024 * 1024;
// Bytes of one client served in one turn of the event loop, and connections
// taken in one turn, so that a client that sends many requests at once or a
// crowd that reconnects without end cannot hold up everyone else.
constexpr qint64 kTurnBytes = 16 * 1024;
constexpr int kAcceptsPerTurn = 16;

QString peerName(const QTcpSocket *s)
{
    return QStringLiteral("%1:%2").arg(s->peerAddress().toString()).arg(s->peerPort());
}

} // namespace

DeviceServer::DeviceServer(std::shared_ptr<EmulatedRegister> reg, QObject *parent)
    : DeviceServer(std::move(reg), ServerLimits{}, parent)
{
}

DeviceServer::DeviceServer(std::shared_ptr<EmulatedRegister> reg, const ServerLimits &limits, QObject *parent)
    : QObject(parent), m_register(std::move(reg)), m_limits(limits), m_server(new QTcpServer(this)),
      m_acceptRetry(new QTimer(this)), m_sweepTimer(new QTimer(this))
{
    m_clock.start();
    m_acceptRetry->setSingleShot(true);
    connect(m_acceptRetry, &QTimer::timeout, this, [this] {
        if (m_acceptNotifier) {
            m_acceptNotifier->setEnabled(true);
            acceptPending();
        }
    });
    // A few looks per timeout keep a stalled connection from living much
    // longer than its timeout.
    m_sweepTimer->setInterval(std::max(20, m_limits.frameTimeoutMs / 4));
    connect(m_sweepTimer, &QTimer::timeout, this, &DeviceServer::sweep);
}

DeviceServer::~DeviceServer() { close(); }

bool DeviceServer::listen(const QHostAddress &address, quint16 port)
{
    close();
    if (!m_server->listen(address, port))
        return false;
    // The server binds; this class accepts. QTcpServer leaves the listening
    // socket readable and polls it again at once when accept fails for want
    // of descriptors, which spins a core; here a failure pauses accepting.
    m_server->pauseAccepting();
    m_acceptNotifier = new QSocketNotifier(m_server->socketDescriptor(), QSocketNotifier::Read, this);
    connect(m_acceptNotifier, &QSocketNotifier::activated, this, &DeviceServer::acceptPending);
    // Said once while descriptors are plenty: a sanitizer build checks the
    // type behind the first call on an object, which takes a descriptor, and
    // would take the pause for lack of descriptors for a fault.
    m_acceptNotifier->setEnabled(true);
    return true;
}

void DeviceServer::close()
{
    delete m_acceptNotifier;
    m_acceptNotifier = nullptr;
    m_acceptRetry->stop();
    m_sweepTimer->stop();
    m_server->close();
    while (!m_clients.empty())
        drop(m_clients.begin()->first, QStringLiteral("server stopped"));
}

bool DeviceServer::isListening() const { return m_server->isListening(); }
QHostAddress DeviceServer::address() const { return m_server->serverAddress(); }
quint16 DeviceServer::port() const { return m_server->serverPort(); }
QString DeviceServer::errorString() const { return m_server->errorString(); }

void DeviceServer::acceptPending()
{
    // The notifier fires again while connections wait.
    for (int taken = 0; m_acceptNotifier && taken < kAcceptsPerTurn; ++taken) {
        const int fd = ::accept4(static_cast<int>(m_server->socketDescriptor()), nullptr, nullptr,
                                 SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            m_acceptStarved = false;
            adopt(fd);
            continue;
        }
        switch (errno) {
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
            return;
        case EINTR:
        case ECONNABORTED: // the client gave up while waiting: take the next one
        case EPROTO:
            continue;
        default: // EMFILE, ENFILE, ENOBUFS, ENOMEM and whatever else persists
            pauseAccepting(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
    }
}

void DeviceServer::pauseAccepting(const QString &reason)
{
    m_acceptNotifier->setEnabled(false);
    m_acceptRetry->start(m_limits.acceptPauseMs);
    if (!m_acceptStarved) {
        m_acceptStarved = true;
        emit acceptPaused(QStringLiteral("%1; accepting again every %2 ms").arg(reason).arg(m_limits.acceptPauseMs));
    }
}

void DeviceServer::adopt(int descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        ::close(descriptor);
        delete socket;
        return;
    }
    if (static_cast<int>(m_clients.size()) >= std::max(1, m_limits.maxConnections))
        drop(longestIdle(false), QStringLiteral("too many connections, this one idle longest"));
    socket->setReadBufferSize(kReadChunk);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    const QString peer = peerName(socket);
    m_clients.emplace(socket, Client{socket, DeviceEndpoint(m_register), peer, m_clock.elapsed(), 0});
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { serve(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket, QString()); });
    if (!m_sweepTimer->isActive())
        m_sweepTimer->start();
    emit clientConnected(peer);
    serve(socket); // bytes may have come with the connection
}

void DeviceServer::serve(QTcpSocket *socket)
{
    const auto it = m_clients.find(socket);
    if (it == m_clients.end())
        return;
    Client &client = it->second;
    // Called for bytes in or answers taken away: progress either way.
    client.lastActivityMs = m_clock.elapsed();
    if (client.serving)
        return; // flush() below reports what it wrote at once; the loop sees to it
    client.serving = true;
    qint64 budget = kTurnBytes;
    while (budget > 0 && socket->bytesAvailable() > 0 && socket->bytesToWrite() < kMaxUnsent) {
        const QByteArray received = socket->read(std::min(budget, kReadChunk));
        budget -= received.size();
        const QByteArray replies = client.endpoint.receive(received);
        if (!replies.isEmpty()) {
            // Out now rather than on a later turn of the event loop.
            kassio::writeNow(*socket, replies);
            if (!m_clients.count(socket))
                return; // the write found the connection gone
        }
        if (client.endpoint.failed()) {
            drop(socket, client.endpoint.failure());
            return;
        }
    }
    client.serving = false;
    if (budget <= 0 && socket->bytesAvailable() > 0 && socket->bytesToWrite() < kMaxUnsent) {
        // More is waiting: the other clients get their turn first. Only the
        // pointer's value is used until it is found among the clients again.
        QMetaObject::invokeMethod(this, [this, socket] { serve(socket); }, Qt::QueuedConnection);
    }
    account(client);
    if (client.buffered > m_limits.maxConnectionBytes) {
        drop(socket, QStringLiteral("holds more than %1 bytes").arg(m_limits.maxConnectionBytes));
        return;
    }
    if (m_totalBuffered > m_limits.maxTotalBytes)
        enforceTotal();
}

void DeviceServer::account(Client &client)
{
    const qint64 now = client.endpoint.buffered() + client.socket->bytesAvailable() + client.socket->bytesToWrite();
    m_totalBuffered += now - client.buffered;
    client.buffered = now;
}

void DeviceServer::enforceTotal()
{
    while (m_totalBuffered > m_limits.maxTotalBytes) {
        QTcpSocket *victim = longestIdle(true);
        if (!victim)
            return;
        drop(victim, QStringLiteral("all connections hold more than %1 bytes, this one idle longest")
                         .arg(m_limits.maxTotalBytes));
    }
}

void DeviceServer::sweep()
{
    const qint64 now = m_clock.elapsed();
    std::vector<QTcpSocket *> stalled;
    for (auto &[socket, client] : m_clients) {
        account(client); // answers may have gone out since the last look
        if (client.buffered > 0 && now - client.lastActivityMs > m_limits.frameTimeoutMs)
            stalled.push_back(socket);
    }
    for (QTcpSocket *socket : stalled)
        drop(socket, QStringLiteral("no progress for %1 ms with an unfinished frame or unread answers")
                         .arg(m_limits.frameTimeoutMs));
    if (m_clients.empty())
        m_sweepTimer->stop();
}

QTcpSocket *DeviceServer::longestIdle(bool onlyBuffering) const
{
    QTcpSocket *oldest = nullptr;
    qint64 oldestMs = 0;
    for (const auto &[socket, client] : m_clients) {
        if (onlyBuffering && client.buffered == 0)
            continue;
        if (!oldest || client.lastActivityMs < oldestMs) {
            oldest = socket;
            oldestMs = client.lastActivityMs;
        }
    }
    return oldest;
}

void DeviceServer::drop(QTcpSocket *socket, const QString &reason)
{
    const auto it = m_clients.find(socket);
    if (it == m_clients.end())
        return;
    const QString peer = it->second.peer;
    m_totalBuffered -= it->second.buffered;
    m_clients.erase(it);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    emit clientDisconnected(peer, reason);
}

} // namespace emu
