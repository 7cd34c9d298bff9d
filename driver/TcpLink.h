#pragma once
// A register on a TCP socket (ConnectionType 6). Blocking calls bounded by
// the timeouts, so it works on any thread without an event loop.

#include "driver/Link.h"

#include <chrono>

namespace kassio {

class TcpLink : public Link
{
public:
    TcpLink(QString host, int port, int connectTimeoutMs)
        : m_host(std::move(host)), m_port(port), m_connectTimeoutMs(connectTimeoutMs) {}
    ~TcpLink() override { close(); }
    TcpLink(const TcpLink &) = delete;
    TcpLink &operator=(const TcpLink &) = delete;

    int open(int timeoutMs, QString *detail) override;
    void close() override;
    bool isOpen() const override { return m_fd >= 0; }
    int exchange(const QByteArray &requestFrame, QByteArray &replyFrame, int timeoutMs) override;
    QString target() const override { return QStringLiteral("tcp:%1:%2").arg(m_host).arg(m_port); }

private:
    // Before a request: drops bytes nobody asked for and tells whether the
    // peer has closed the connection since the last call.
    bool peerStillThere();
    // SO_RCVTIMEO, set only when it changes.
    bool setReceiveTimeout(int timeoutMs);

    QString m_host;
    int m_port;
    int m_connectTimeoutMs;
    // The connection's descriptor, ours alone: no event loop of any thread
    // watches it, so a call may run on any thread and nothing reads between
    // calls.
    int m_fd = -1;
    int m_receiveTimeoutMs = 0;
    // How soon answers have been coming after their requests, lately.
    std::chrono::microseconds m_answerTime{0};
    QByteArray m_pending;
};

} // namespace kassio
