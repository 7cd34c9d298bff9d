#pragma once
// Sends what the register prints to a listener on the network, as registers
// feed a shop's monitoring program: each printed line in code page 866,
// ended by CR LF, over TCP (kept connected, reconnected when lost) or as UDP
// datagrams. Lines printed while no connection stands wait, up to a limit;
// the oldest go first when it is reached.

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include <optional>

namespace emu {

class TapeSender : public QObject
{
    Q_OBJECT
public:
    struct Target {
        bool udp = false;
        QString host;
        quint16 port = 0;
    };
    // "[tcp:|udp:]HOST:PORT"; nothing when the text is not of that form.
    static std::optional<Target> parseTarget(const QString &text);

    explicit TapeSender(Target target, QObject *parent = nullptr);

    // The printed text, one line a line.
    void send(const QString &text);

    static constexpr qsizetype MaxWaiting = 1024 * 1024;
    // A datagram carries whole lines and at most this many bytes (a longer
    // line goes alone, cut to it), so the listener's reads take it whole.
    static constexpr qsizetype MaxDatagram = 2048;

signals:
    void problem(const QString &text);

private:
    void connectToListener();
    void flush();

    Target m_target;
    QTcpSocket m_tcp;
    QUdpSocket m_udp;
    QHostAddress m_udpAddress;
    QTimer m_retry;
    QByteArray m_waiting;
};

} // namespace emu
