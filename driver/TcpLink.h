#pragma once
// A register on a TCP socket (ConnectionType 6). Blocking calls bounded by
// the timeouts, so it works on any thread without an event loop.

#include "driver/Link.h"

#include <QTcpSocket>

#include <memory>

#include <sys/socket.h>

namespace kassio {

// Writes bytes to a connected socket now: straight to the kernel when
// nothing waits in the socket's own buffer (Qt would otherwise switch its
// write notifier on and off for every frame, which wakes the event loop for
// an extra turn), and what the kernel does not take yet into that buffer.
// The socket's bytesWritten() is not emitted for the bytes sent directly.
inline void writeNow(QTcpSocket &socket, const QByteArray &bytes)
{
    qsizetype sent = 0;
    if (socket.bytesToWrite() == 0 && socket.socketDescriptor() >= 0) {
        const auto n = ::send(static_cast<int>(socket.socketDescriptor()), bytes.constData(),
                              static_cast<size_t>(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        sent = n > 0 ? static_cast<qsizetype>(n) : 0;
    }
    if (sent < bytes.size()) {
        // Qt sends the rest, and reports an error the kernel gave.
        socket.write(bytes.constData() + sent, bytes.size() - sent);
        socket.flush();
    }
}

class TcpLink : public Link
{
public:
    TcpLink(QString host, int port, int connectTimeoutMs)
        : m_host(std::move(host)), m_port(port), m_connectTimeoutMs(connectTimeoutMs) {}
    int open(int timeoutMs, QString *detail) override;
    void close() override;
    bool isOpen() const override;
    int exchange(const QByteArray &requestFrame, QByteArray &replyFrame, int timeoutMs) override;
    QString target() const override { return QStringLiteral("tcp:%1:%2").arg(m_host).arg(m_port); }

private:
    QString m_host;
    int m_port;
    int m_connectTimeoutMs;
    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_pending;
};

} // namespace kassio
