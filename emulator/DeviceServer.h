#pragma once
// The emulated register on a TCP port. Every connection gets its own endpoint
// and is served on the event loop of the thread the server lives in: what a
// client sends is read from its descriptor and answered in the same turn.
// Nothing here waits on a socket, so a client that stops in the middle of a
// frame holds up no one; a client whose stream can never hold a frame again
// is dropped.
//
// The server protects itself and its good clients from the others: when the
// process runs out of descriptors it stops accepting for a moment instead of
// spinning on the listening socket; a frame left incomplete (or answers left
// unread) longer than the frame timeout closes that connection; and the
// number of connections and the bytes held for each and for all are capped,
// the longest idle connections going first when a cap is reached.

#include "driver/FrameCodec.h"
#include "emulator/DeviceEndpoint.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QByteArray>
#include <QObject>
#include <QString>

#include <map>
#include <memory>

class QSocketNotifier;
class QTimer;
class QTcpServer;

namespace emu {

struct ServerLimits {
    // Open connections; a new one beyond this closes the longest idle one.
    int maxConnections = 512;
    // An incomplete frame, or answers the client does not read, left this long
    // without progress closes the connection.
    int frameTimeoutMs = 5000;
    // Received bytes not yet a whole frame plus answers not yet sent, for one
    // connection. The default holds the largest frame and a backlog of answers.
    qint64 maxConnectionBytes = qint64(kassio::MaxPayload) + kassio::FrameOverhead + 1024 * 1024;
    // The same for all connections together; beyond it the longest idle
    // connections holding bytes are closed until it fits.
    qint64 maxTotalBytes = 64 * 1024 * 1024;
    // Pause before accepting again when the process is out of descriptors.
    int acceptPauseMs = 200;
};

class DeviceServer : public QObject
{
    Q_OBJECT
public:
    explicit DeviceServer(std::shared_ptr<EmulatedRegister> reg, QObject *parent = nullptr);
    DeviceServer(std::shared_ptr<EmulatedRegister> reg, const ServerLimits &limits, QObject *parent = nullptr);
    ~DeviceServer() override;

    // Port 0 takes any free port; port() then tells which one.
    bool listen(const QHostAddress &address = QHostAddress::LocalHost, quint16 port = 0);
    void close();
    bool isListening() const;
    QHostAddress address() const;
    quint16 port() const;
    QString errorString() const;
    int connectionCount() const { return static_cast<int>(m_clients.size()); }
    // Bytes held for all connections now (see ServerLimits).
    qint64 bufferedBytes() const { return m_totalBuffered; }
    const ServerLimits &limits() const { return m_limits; }

signals:
    void clientConnected(const QString &peer);
    // reason is empty when the client closed the connection itself.
    void clientDisconnected(const QString &peer, const QString &reason);
    // Accepting stopped for a while (out of descriptors, say); told once until
    // a connection is accepted again.
    void acceptPaused(const QString &reason);

private:
    // A connection is known by its own number, never reused, so a late
    // signal of a closed connection cannot reach another that took its
    // descriptor.
    using ClientId = quint64;
    struct Client {
        int fd; // owned, closed by drop()
        QSocketNotifier *reader; // Qt children of the server
        QSocketNotifier *writer; // on only while answers wait unsent
        DeviceEndpoint endpoint;
        QString peer;
        QByteArray unsent; // answers the kernel has not taken yet
        qint64 lastActivityMs = 0;
        qint64 buffered = 0;
    };

    void acceptPending();
    void pauseAccepting(const QString &reason);
    void adopt(int descriptor);
    void serve(ClientId id);
    // Sends bytes now, keeping what the kernel does not take; false when the
    // connection failed and was dropped.
    bool send(ClientId id, Client &client, const QByteArray &bytes);
    void flush(ClientId id);
    void account(Client &client);
    void enforceTotal();
    void sweep();
    void drop(ClientId id, const QString &reason);
    // The connection idle longest, holding bytes if onlyBuffering; 0 when no one qualifies.
    ClientId longestIdle(bool onlyBuffering) const;

    std::shared_ptr<EmulatedRegister> m_register;
    ServerLimits m_limits;
    QTcpServer *m_server;
    // Qt children, so they follow the server to another thread.
    QSocketNotifier *m_acceptNotifier = nullptr;
    QTimer *m_acceptRetry;
    QTimer *m_sweepTimer;
    QElapsedTimer m_clock;
    bool m_acceptStarved = false;
    qint64 m_totalBuffered = 0;
    ClientId m_lastId = 0;
    std::map<ClientId, Client> m_clients;
};

} // namespace emu
