/*
 * Turns printed text into lines in code page 866 ended by CR LF and delivers them to one network
 * target, read from text of the form "[tcp:|udp:]HOST:PORT". send appends the lines to a waiting
 * buffer capped at MaxWaiting and then calls flush. Over TCP, flush writes only while the socket
 * is connected, and the connected signal calls flush again, so lines queued before then go out at
 * that point. A socket error reports a problem, aborts the socket and starts a one-second
 * single-shot retry. Over UDP, the host is resolved once in the constructor, and flush cuts the
 * buffer into datagrams.
 */
#include "emulator/TapeSender.h"

#include "common/Tlv.h"

#include <QHostInfo>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace emu {

namespace {
constexpr int RetryMs = 1000;
}

std::optional<TapeSender::Target> TapeSender::parseTarget(const QString &text)
{
    // The host is either a run of characters with no colon or whitespace, or a bracketed literal.
    // With no prefix the target is TCP. The port may have up to five digits, so "99999" passes
    // here and is rejected by the range check below.
    static const QRegularExpression form(QStringLiteral(R"(^(?:(tcp|udp):)?([^:\s]+|\[[^\]]+\]):(\d{1,5})$)"));
    const auto match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int port = match.captured(3).toInt();
    if (port < 1 || port > 65535)
        return std::nullopt;
    QString host = match.captured(2);
    // "[::1]" becomes "::1" by dropping the first and last characters.
    if (host.startsWith(u'['))
        host = host.mid(1, host.size() - 2);
    return Target{match.captured(1) == u"udp", host, quint16(port)};
}

TapeSender::TapeSender(Target target, QObject *parent)
    : QObject(parent), m_target(std::move(target))
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &TapeSender::connectToListener);
    connect(&m_tcp, &QTcpSocket::connected, this, &TapeSender::flush);
    connect(&m_tcp, &QTcpSocket::errorOccurred, this, [this] {
        emit problem(QStringLiteral("cannot send the tape to %1:%2: %3")
                         .arg(m_target.host)
                         .arg(m_target.port)
                         .arg(m_tcp.errorString()));
        m_tcp.abort();
        // Several errors arriving before the timer fires start only one retry.
        if (!m_retry.isActive())
            m_retry.start(RetryMs);
    });
    if (!m_target.udp) {
        connectToListener();
        return;
    }
    m_udpAddress = QHostAddress(m_target.host);
    // Text that is not an address gives a null address, and a blocking name lookup then takes its
    // first result; if the lookup finds nothing, the address stays null.
    if (m_udpAddress.isNull()) {
        const auto addresses = QHostInfo::fromName(m_target.host).addresses();
        if (!addresses.isEmpty())
            m_udpAddress = addresses.first();
    }
}

void TapeSender::connectToListener()
{
    if (m_tcp.state() == QAbstractSocket::UnconnectedState)
        m_tcp.connectToHost(m_target.host, m_target.port);
}

void TapeSender::send(const QString &text)
{
    QByteArray bytes;
    for (const QString &line : text.split(u'\n'))
        bytes += kassio::tlv::toCp866(line) + "\r\n";
    m_waiting += bytes;
    if (m_waiting.size() > MaxWaiting) {
        // Drop whole lines from the front.
        const qsizetype from = m_waiting.indexOf('\n', m_waiting.size() - MaxWaiting);
        m_waiting.remove(0, from < 0 ? m_waiting.size() : from + 1);
    }
    flush();
}

void TapeSender::flush()
{
    if (m_waiting.isEmpty())
        return;
    if (!m_target.udp) {
        if (m_tcp.state() != QAbstractSocket::ConnectedState)
            return;
        // The whole buffer is handed to the socket and left empty in one step.
        m_tcp.write(std::exchange(m_waiting, {}));
        return;
    }
    while (!m_waiting.isEmpty()) {
        // Whole lines while they fit; a longer line is cut.
        qsizetype size = 0;
        while (size < m_waiting.size()) {
            const qsizetype end = m_waiting.indexOf('\n', size);
            const qsizetype next = end < 0 ? m_waiting.size() : end + 1;
            // With lines of 1000 and 1500 bytes, the first datagram carries 1000 bytes and the
            // second 1500. A first line of 3000 bytes yields 2048 bytes, and its remaining 952
            // bytes go in the next datagram.
            if (next > MaxDatagram) {
                if (size == 0)
                    size = MaxDatagram;
                break;
            }
            size = next;
        }
        if (m_udp.writeDatagram(m_waiting.left(size), m_udpAddress, m_target.port) < 0)
            emit problem(QStringLiteral("cannot send the tape to %1:%2: %3")
                             .arg(m_target.host)
                             .arg(m_target.port)
                             .arg(m_udp.errorString()));
        // The bytes are removed even when the send failed, so a failed datagram is reported and
        // dropped, not retried.
        m_waiting.remove(0, size);
    }
}

} // namespace emu
