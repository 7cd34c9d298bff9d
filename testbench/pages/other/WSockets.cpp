/*
 * Receives text on a TCP server and a UDP socket and passes it on line-wise through the Data
 * signal. Each TCP client gets its own TLineAssembler in FClients, keyed by socket. Read feeds it
 * chunks and emits only complete lines, and Drop hands on the unfinished rest when the client
 * disconnects, errors or is closed. The UDP side emits each non-empty datagram as it is. Open
 * works only from ssClosed and Close only from a later state. PortNumber and SocketErrorText serve
 * both servers.
 */
#include "testbench/pages/other/WSockets.h"

#include "driver/Helpers.h"
#include "testbench/shell/InputChecks.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <utility>

namespace {

// Read in pieces of this size, as the sockets' read buffer holds.
constexpr qint64 ReadPiece = 2048;
// Many clients may connect at once (a shop's registers after a power cut);
// the queue of connections not yet accepted must hold them.
constexpr int ListenBacklog = 256;

// The end of the last line break in bytes, before a CR left at the very end.
qsizetype LastBreakEnd(const QByteArray &bytes)
{
    // Scans from the end: an LF ends a break, and a CR ends one only when something follows it.
    // For example, "ab\r\ncd" gives 4, "ab\rcd" gives 3, and "ab\r" gives 0.
    for (qsizetype i = bytes.size() - 1; i >= 0; --i) {
        if (bytes[i] == '\n')
            return i + 1;
        if (bytes[i] == '\r' && i + 1 < bytes.size())
            return i + 1;
    }
    return 0;
}

[[noreturn]] void RaiseSocketError(QAbstractSocket::SocketError error, const QString &text)
{
    throw EKassioError(SocketErrorText(int(error), text));
}

} // namespace

QByteArray TLineAssembler::Add(const QByteArray &bytes)
{
    FPending.append(bytes);
    const qsizetype end = LastBreakEnd(FPending);
    // Without a break, bytes wait until MaxLine, that is 64 KiB, has built up. Then all of them
    // are handed on unbroken.
    if (end == 0) {
        if (FPending.size() >= MaxLine)
            return TakeRest();
        return {};
    }
    // Only complete lines go out, with their breaks. The rest stays for the next call.
    QByteArray lines = FPending.left(end);
    FPending.remove(0, end);
    return lines;
}

QByteArray TLineAssembler::TakeRest()
{
    // Returns the pending bytes and leaves the assembler empty.
    return std::exchange(FPending, {});
}

QList<QByteArray> SplitLines(const QByteArray &piece)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < piece.size(); ++i) {
        const char c = piece[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(piece.mid(start, i - start));
        // CR LF counts as one break. For example, "a\r\nb" gives "a", "b", and "a\n\nb" gives "a",
        // "", "b".
        if (c == '\r' && i + 1 < piece.size() && piece[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < piece.size())
        lines.append(piece.mid(start));
    return lines;
}

quint16 PortNumber(const QString &port)
{
    const int number = StrToInt(port.trimmed());
    // The trimmed text must convert to a number in 0..65535. Any other number raises EKassioError.
    if (number < 0 || number > 65535)
        throw EKassioError(QCoreApplication::translate("KassioTest", "Неверный номер порта: %1").arg(port));
    return quint16(number);
}

QString SocketErrorText(int error, const QString &fallback)
{
    // Maps the listed socket errors to fixed texts. Any other code gives the fallback, or a fixed
    // text when the fallback is empty.
    switch (QAbstractSocket::SocketError(error)) {
    case QAbstractSocket::AddressInUseError:
        return QStringLiteral("Address already in use");
    case QAbstractSocket::SocketAccessError:
        return QStringLiteral("Permission denied");
    case QAbstractSocket::SocketAddressNotAvailableError:
        return QStringLiteral("Cannot assign requested address");
    case QAbstractSocket::SocketResourceError:
        return QStringLiteral("Too many open files");
    case QAbstractSocket::NetworkError:
        return QStringLiteral("Network is down");
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("Connection reset by peer");
    case QAbstractSocket::DatagramTooLargeError:
        return QStringLiteral("Message too long");
    default:
        return fallback.isEmpty() ? QStringLiteral("Not a Winsock error") : fallback;
    }
}

TTCPServer::TTCPServer(QObject *parent)
    : QObject(parent)
    , FServer(new QTcpServer(this))
{
    FServer->setListenBacklogSize(ListenBacklog);
    connect(FServer, &QTcpServer::newConnection, this, &TTCPServer::Accept);
}

TTCPServer::~TTCPServer()
{
    // The clients' last lines have no one to go to any more.
    blockSignals(true);
    Close();
}

void TTCPServer::Open()
{
    // A server that is already listening is left alone. The port is parsed before listening, so a
    // bad port raises before any socket is bound.
    if (FState != TSocketState::ssClosed)
        return;
    const quint16 port = PortNumber(Port);
    // A failure raises EKassioError and leaves FState at ssClosed.
    if (!FServer->listen(QHostAddress::Any, port))
        RaiseSocketError(FServer->serverError(), FServer->errorString());
    FState = TSocketState::ssListening;
}

void TTCPServer::Close()
{
    if (FState == TSocketState::ssNotStarted || FState == TSocketState::ssClosed)
        return;
    FServer->close();
    // The keys are copied first because Drop erases entries from FClients.
    const auto clients = FClients.keys();
    for (QTcpSocket *client : clients)
        Drop(client);
    FState = TSocketState::ssClosed;
}

quint16 TTCPServer::LocalPort() const
{
    return FServer->serverPort();
}

void TTCPServer::Accept()
{
    // One signal may stand for several pending connections, so the loop takes them until none are
    // left.
    while (QTcpSocket *client = FServer->nextPendingConnection()) {
        FClients.insert(client, TLineAssembler());
        connect(client, &QTcpSocket::readyRead, this, [this, client] { Read(client); });
        connect(client, &QTcpSocket::disconnected, this, [this, client] { Drop(client); });
        // Any error ends the client, a network that went down included: its
        // socket is closed and forgotten, never left behind in the list.
        connect(client, &QTcpSocket::errorOccurred, this, [this, client] { Drop(client); });
        // Data may have come with the connection.
        if (client->bytesAvailable() > 0)
            Read(client);
    }
}

void TTCPServer::Read(QTcpSocket *client)
{
    auto it = FClients.find(client);
    if (it == FClients.end())
        return;
    while (client->bytesAvailable() > 0) {
        // Reads at most ReadPiece bytes per pass and emits whatever complete lines the assembler
        // returns.
        const QByteArray lines = it->Add(client->read(ReadPiece));
        if (!lines.isEmpty()) {
            emit Data(lines);
            // A slot may have closed the server.
            it = FClients.find(client);
            if (it == FClients.end())
                return;
        }
    }
}

void TTCPServer::Drop(QTcpSocket *client)
{
    auto it = FClients.find(client);
    if (it == FClients.end())
        return;
    // Bytes still waiting in the socket and the unfinished line are joined, so nothing received is
    // lost.
    QByteArray rest = it->Add(client->readAll());
    rest.append(it->TakeRest());
    FClients.erase(it);
    // Detaches this object from the client before abort, then deletes the client later, since Drop
    // may run from one of the client's own signals.
    client->disconnect(this);
    client->abort();
    client->deleteLater();
    // Emitted after the client is removed, so a slot already sees the lower ClientCount.
    if (!rest.isEmpty())
        emit Data(rest);
}

TUDPServer::TUDPServer(QObject *parent)
    : QObject(parent)
    , FSocket(new QUdpSocket(this))
{
    connect(FSocket, &QUdpSocket::readyRead, this, &TUDPServer::Read);
}

TUDPServer::~TUDPServer()
{
    blockSignals(true);
    Close();
}

void TUDPServer::Open()
{
    if (FState != TSocketState::ssClosed)
        return;
    const quint16 port = PortNumber(Port);
    // A bind failure raises EKassioError and leaves FState at ssClosed.
    if (!FSocket->bind(QHostAddress::Any, port))
        RaiseSocketError(FSocket->error(), FSocket->errorString());
    FState = TSocketState::ssListening;
}

void TUDPServer::Close()
{
    if (FState == TSocketState::ssNotStarted || FState == TSocketState::ssClosed)
        return;
    FSocket->close();
    FState = TSocketState::ssClosed;
}

quint16 TUDPServer::LocalPort() const
{
    return FSocket->localPort();
}

void TUDPServer::Read()
{
    // The state is checked on each pass, so datagrams still queued after a slot calls Close are
    // not emitted. Empty datagrams are skipped.
    while (FState == TSocketState::ssListening && FSocket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = FSocket->receiveDatagram();
        if (!datagram.data().isEmpty())
            emit Data(datagram.data());
    }
}
