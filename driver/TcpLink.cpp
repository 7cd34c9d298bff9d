#include "driver/TcpLink.h"

#include "driver/FrameCodec.h"
#include "driver/ResultCodes.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace kassio {
namespace {

using Clock = std::chrono::steady_clock;

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

// How long a call looks for the answer before it sleeps in recv. It looks
// only while answers have been coming sooner than that.
constexpr std::chrono::microseconds kSpin{100};

// Looks for the answer for a moment without sleeping: what recv says, or -1
// with EAGAIN when nothing came in that time.
ssize_t spinForAnswer(int fd, char *buffer, std::size_t size)
{
    const auto until = Clock::now() + kSpin;
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, size, MSG_DONTWAIT);
        if (n >= 0 || !wouldBlock(errno) || Clock::now() >= until)
            return n;
        // A register served on this same CPU runs meanwhile.
        ::sched_yield();
    }
}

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
            // The usual call: the request went out at once. A register on
            // this computer answers within microseconds, sooner than a thread
            // asleep in recv would wake (tens of microseconds on a virtual
            // machine), so the call looks for the answer a moment first. A
            // register whose answers have been slow lately is waited for in
            // recv alone, bounded by the receive timeout.
            const auto sentAt = Clock::now();
            const bool spin = m_answerTime < kSpin;
            n = spin ? spinForAnswer(m_fd, chunk, sizeof chunk) : -1;
            if (!spin || (n < 0 && wouldBlock(errno))) {
                if (!setReceiveTimeout(timeoutMs))
                    return lost();
                n = ::recv(m_fd, chunk, sizeof chunk, 0);
            }
            // A running mean, so that one slow answer among quick ones does
            // not stop the looking, nor one quick one among slow ones start
            // it; a long print counts as no longer than 1 ms, so the looking
            // starts again a few quick calls after it.
            const auto took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sentAt);
            m_answerTime = (3 * m_answerTime + std::min(took, 10 * kSpin)) / 4;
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
