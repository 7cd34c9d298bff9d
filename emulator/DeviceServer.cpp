#include "emulator/DeviceServer.h"

#include <QSocketNotifier>
#include <QTcpServer>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace emu {
namespace {

// Replies allowed to wait unsent before the server stops reading from that
// client: a client that sends requests without reading the answers is
// slowed down by TCP itself instead of filling the server's memory.
constexpr qint64 kMaxUnsent = 1024 * 1024;
// Bytes of one client served in one turn of the event loop, and connections
// taken in one turn, so that a client that sends many requests at once or a
// crowd that reconnects without end cannot hold up everyone else.
constexpr qint64 kTurnBytes = 16 * 1024;
constexpr int kAcceptsPerTurn = 16;

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

QString peerName(int descriptor)
{
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (::getpeername(descriptor, reinterpret_cast<sockaddr *>(&address), &size) != 0)
        return QStringLiteral("?");
    const auto *any = reinterpret_cast<const sockaddr *>(&address);
    const quint16 port = any->sa_family == AF_INET6 ? ntohs(reinterpret_cast<const sockaddr_in6 *>(any)->sin6_port)
                                                    : ntohs(reinterpret_cast<const sockaddr_in *>(any)->sin_port);
    return QStringLiteral("%1:%2").arg(QHostAddress(any).toString()).arg(port);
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
    // Connections waiting to be accepted count against the cap too: a queue
    // shorter than it makes a crowd of polite clients wait in bursts.
    m_server->setListenBacklogSize(std::max(m_server->listenBacklogSize(), m_limits.maxConnections));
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
    if (static_cast<int>(m_clients.size()) >= std::max(1, m_limits.maxConnections))
        drop(longestIdle(false), QStringLiteral("too many connections, this one idle longest"));
    const int one = 1;
    ::setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const ClientId id = ++m_lastId;
    auto *reader = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    auto *writer = new QSocketNotifier(descriptor, QSocketNotifier::Write, this);
    writer->setEnabled(false);
    const QString peer = peerName(descriptor);
    m_clients.emplace(id, Client{descriptor, reader, writer, DeviceEndpoint(m_register), peer, {}, m_clock.elapsed(), 0});
    connect(reader, &QSocketNotifier::activated, this, [this, id] { serve(id); });
    connect(writer, &QSocketNotifier::activated, this, [this, id] { flush(id); });
    if (!m_sweepTimer->isActive())
        m_sweepTimer->start();
    emit clientConnected(peer);
    serve(id); // bytes may have come with the connection
}

// Reads what the client sent and answers it in the same turn of the event
// loop, on the descriptor itself. The read notifier fires again on a later
// turn for what is left beyond this turn's share.
void DeviceServer::serve(ClientId id)
{
    const auto it = m_clients.find(id);
    if (it == m_clients.end())
        return;
    Client &client = it->second;
    client.lastActivityMs = m_clock.elapsed();
    char chunk[kTurnBytes];
    qint64 budget = kTurnBytes;
    while (budget > 0 && client.unsent.size() < kMaxUnsent) {
        const qint64 asked = budget;
        const ssize_t n = ::recv(client.fd, chunk, static_cast<size_t>(asked), MSG_DONTWAIT);
        if (n == 0 || (n < 0 && !wouldBlock(errno))) {
            drop(id, QString()); // the client closed or reset the connection
            return;
        }
        if (n < 0)
            break;
        budget -= n;
        const QByteArray replies = client.endpoint.receive(QByteArray(chunk, n));
        // Out now rather than on a later turn of the event loop.
        if (!replies.isEmpty() && !send(id, client, replies))
            return;
        if (client.endpoint.failed()) {
            drop(id, client.endpoint.failure());
            return;
        }
        if (n < asked)
            break; // that was all for now; the notifier tells of more
    }
    // Answers the client does not take stop its reading; TCP then slows the
    // client down instead of the server's memory filling up.
    client.reader->setEnabled(client.unsent.size() < kMaxUnsent);
    account(client);
    if (client.buffered > m_limits.maxConnectionBytes) {
        drop(id, QStringLiteral("holds more than %1 bytes").arg(m_limits.maxConnectionBytes));
        return;
    }
    if (m_totalBuffered > m_limits.maxTotalBytes)
        enforceTotal();
}

bool DeviceServer::send(ClientId id, Client &client, const QByteArray &bytes)
{
    qsizetype sent = 0;
    if (client.unsent.isEmpty()) {
        const ssize_t n = ::send(client.fd, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && !wouldBlock(errno)) {
            drop(id, QString()); // the client went away
            return false;
        }
        sent = std::max<qsizetype>(0, n);
    }
    if (sent < bytes.size()) {
        client.unsent.append(bytes.constData() + sent, bytes.size() - sent);
        client.writer->setEnabled(true);
    }
    return true;
}

// The kernel has room again for answers that waited.
void DeviceServer::flush(ClientId id)
{
    const auto it = m_clients.find(id);
    if (it == m_clients.end())
        return;
    Client &client = it->second;
    const QByteArray waiting = std::exchange(client.unsent, QByteArray());
    client.writer->setEnabled(false);
    if (!send(id, client, waiting))
        return;
    if (client.unsent.size() < waiting.size())
        client.lastActivityMs = m_clock.elapsed(); // answers taken away: progress
    if (client.unsent.size() < kMaxUnsent && !client.reader->isEnabled())
        serve(id); // reads again, and takes up what waited meanwhile
    else
        account(client);
}

void DeviceServer::account(Client &client)
{
    const qint64 now = client.endpoint.buffered() + client.unsent.size();
    m_totalBuffered += now - client.buffered;
    client.buffered = now;
}

void DeviceServer::enforceTotal()
{
    while (m_totalBuffered > m_limits.maxTotalBytes) {
        const ClientId victim = longestIdle(true);
        if (victim == 0)
            return;
        drop(victim, QStringLiteral("all connections hold more than %1 bytes, this one idle longest")
                         .arg(m_limits.maxTotalBytes));
    }
}

void DeviceServer::sweep()
{
    const qint64 now = m_clock.elapsed();
    std::vector<ClientId> stalled;
    for (auto &[id, client] : m_clients) {
        account(client);
        if (client.buffered > 0 && now - client.lastActivityMs > m_limits.frameTimeoutMs)
            stalled.push_back(id);
    }
    for (const ClientId id : stalled)
        drop(id, QStringLiteral("no progress for %1 ms with an unfinished frame or unread answers")
                     .arg(m_limits.frameTimeoutMs));
    if (m_clients.empty())
        m_sweepTimer->stop();
}

DeviceServer::ClientId DeviceServer::longestIdle(bool onlyBuffering) const
{
    ClientId oldest = 0;
    qint64 oldestMs = 0;
    for (const auto &[id, client] : m_clients) {
        if (onlyBuffering && client.buffered == 0)
            continue;
        if (oldest == 0 || client.lastActivityMs < oldestMs) {
            oldest = id;
            oldestMs = client.lastActivityMs;
        }
    }
    return oldest;
}

void DeviceServer::drop(ClientId id, const QString &reason)
{
    const auto it = m_clients.find(id);
    if (it == m_clients.end())
        return;
    Client &client = it->second;
    const QString peer = client.peer;
    m_totalBuffered -= client.buffered;
    // The notifiers may be the ones whose signal brought us here: they go
    // on a later turn, switched off before their descriptor closes.
    for (QSocketNotifier *n : {client.reader, client.writer}) {
        n->setEnabled(false);
        n->disconnect(this);
        n->deleteLater();
    }
    ::close(client.fd);
    m_clients.erase(it);
    emit clientDisconnected(peer, reason);
}

} // namespace emu
