#include "driver/TcpLink.h"

#include "driver/FrameCodec.h"
#include "driver/ResultCodes.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace kassio {
namespace {

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

} // namespace

int TcpLink::open(int, QString *detail)
{
    close();
    if (m_port <= 0 || m_port > 65535) {
        if (detail)
            *detail = QStringLiteral("неверный TCP-порт %1").arg(m_port);
        return rc::PortUnavailable;
    }
    // Qt looks the name up, connects within the timeout and words the
    // failures; the connection then goes on on a descriptor of our own.
    QTcpSocket socket;
    socket.connectToHost(m_host, static_cast<quint16>(m_port));
    if (!socket.waitForConnected(m_connectTimeoutMs)) {
        if (detail)
            *detail = socket.errorString();
        const bool refused = socket.error() == QAbstractSocket::ConnectionRefusedError
            || socket.error() == QAbstractSocket::HostNotFoundError;
        return refused ? rc::PortUnavailable : rc::NoLink;
    }
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_fd = ::fcntl(static_cast<int>(socket.socketDescriptor()), F_DUPFD_CLOEXEC, 0);
    if (m_fd < 0) {
        if (detail)
            *detail = QString::fromLocal8Bit(std::strerror(errno));
        return rc::NoLink;
    }
    socket.abort(); // closes Qt's descriptor only; the connection stays on ours
    // Blocking, so a call can wait in recv; every other send and receive
    // says MSG_DONTWAIT.
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    return rc::Ok;
}

void TcpLink::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        m_receiveTimeoutMs = 0;
    }
    m_pending.clear();
}

bool TcpLink::peerStillThere()
{
    char stale[4096];
    // Bounded, so a peer that talks without end cannot hold the call here;
    // what it sends after is no reply frame and fails the call.
    for (int round = 0; round < 64; ++round) {
        const ssize_t n = ::recv(m_fd, stale, sizeof stale, MSG_DONTWAIT);
        if (n <= 0)
            return n < 0 && wouldBlock(errno); // 0: closed; an error other than "nothing yet": gone
    }
    return true;
}

// One loop on the descriptor: send what the kernel takes, wait for the
// answer (and for room for the rest of a large request), take what came,
// until the reply frame is whole.
int TcpLink::exchange(const QByteArray &requestFrame, QByteArray &replyFrame, int timeoutMs)
{
    if (!isOpen())
        return rc::LinkLost;
    timeoutMs = std::max(1, timeoutMs);
    const QDeadlineTimer deadline(timeoutMs);
    m_pending.clear(); // a late answer to an abandoned request must not be taken for this one
    if (!peerStillThere()) {
        // Closed while we were idle (the register restarted, say): nothing of
        // this request went out yet, so a new connection carries it safely.
        if (const int code = open(0, nullptr); code != rc::Ok)
            return code;
    }
    const auto lost = [this] {
        close();
        return rc::LinkLost;
    };
    char chunk[16 * 1024];
    qsizetype sent = 0;
    bool firstWait = true;
    for (;;) {
        while (sent < requestFrame.size()) {
            const ssize_t n = ::send(m_fd, requestFrame.constData() + sent,
                                     static_cast<size_t>(requestFrame.size() - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n >= 0)
                sent += n;
            else if (wouldBlock(errno))
                break;
            else
                return lost();
        }
        const FrameScan scan = scanFrame(m_pending);
        if (scan.status == FrameStatus::Complete) {
            replyFrame = m_pending.left(scan.frameSize);
            m_pending.remove(0, scan.frameSize);
            return rc::Ok;
        }
        if (scan.status == FrameStatus::Invalid) {
            close();
            return rc::BadAnswer;
        }
        if (deadline.hasExpired()) {
            close(); // the stream is out of step now: start afresh next time
            return rc::NoLink;
        }
        ssize_t n = 0;
        if (firstWait && sent == requestFrame.size()) {
            // The usual call: the request went out at once, and the wait for
            // the answer is recv itself, bounded by the receive timeout.
            if (!setReceiveTimeout(timeoutMs))
                return lost();
            n = ::recv(m_fd, chunk, sizeof chunk, 0);
        } else {
            pollfd waiting{m_fd, static_cast<short>(POLLIN | (sent < requestFrame.size() ? POLLOUT : 0)), 0};
            const int ready = ::poll(&waiting, 1, static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 1, INT_MAX)));
            if (ready < 0 && errno != EINTR)
                return lost();
            // Room to send alone: the loop sends more. Anything else (bytes,
            // the peer's end, an error) recv tells.
            if (ready <= 0 || (waiting.revents & ~POLLOUT) == 0)
                continue;
            n = ::recv(m_fd, chunk, sizeof chunk, MSG_DONTWAIT);
        }
        firstWait = false;
        if (n > 0)
            m_pending.append(chunk, n);
        else if (n == 0 || !wouldBlock(errno))
            return lost(); // the peer closed or reset the connection, maybe in the middle of a frame
    }
}

bool TcpLink::setReceiveTimeout(int timeoutMs)
{
    if (timeoutMs == m_receiveTimeoutMs)
        return true;
    const timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    if (::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) != 0)
        return false;
    m_receiveTimeoutMs = timeoutMs;
    return true;
}

} // namespace kassio
