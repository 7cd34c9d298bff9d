#pragma once
// The listening sockets of the CashControl page: a TCP server taking any
// number of clients and a UDP receiver, both on the event loop of the thread
// that made them. They hand on text only at line breaks: a line that reaches
// a TCP server in several pieces comes out once and whole, and what a client
// leaves unfinished comes out when it goes (closed, reset or broken), so no
// line is lost and none is cut in two. A datagram is a whole piece.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;
class QUdpSocket;

enum class TSocketState { ssNotStarted, ssClosed, ssConnected, ssListening, ssOpen };

// Cuts a stream into pieces that end at a line break (CR LF, CR or LF). A CR
// at the very end is held back: its LF may be in the next piece.
class TLineAssembler
{
public:
    // Adds bytes; returns the complete lines received so far, with their
    // breaks, or nothing.
    QByteArray Add(const QByteArray &bytes);
    // What is left (an unfinished line), emptied.
    QByteArray TakeRest();
    bool IsEmpty() const { return FPending.isEmpty(); }

    // A line this long without a break is handed on as it is, so a client
    // that never ends a line cannot fill the memory.
    static constexpr int MaxLine = 64 * 1024;

private:
    QByteArray FPending;
};

// The text lines of a piece: split at CR LF, CR or LF; a break at the end
// opens no further line, and a piece without a break is one line.
QList<QByteArray> SplitLines(const QByteArray &piece);

// The port text as a number 0..65535; anything else raises the conversion error.
quint16 PortNumber(const QString &port);

class TTCPServer : public QObject
{
    Q_OBJECT
public:
    explicit TTCPServer(QObject *parent = nullptr);
    ~TTCPServer() override;

    QString Port;
    // Listens on any local address; only from ssClosed. A failure raises
    // EKassioError with the socket error's text and leaves it closed.
    void Open();
    // Ends every client (their unfinished lines are handed on) and stops listening.
    void Close();
    TSocketState SocketState() const { return FState; }
    int ClientCount() const { return int(FClients.size()); }
    quint16 LocalPort() const;

signals:
    // Complete lines of one client, or a client's last unfinished line.
    void Data(const QByteArray &text);

private:
    void Accept();
    void Read(QTcpSocket *client);
    // Hands on what the client left, forgets it and lets it go.
    void Drop(QTcpSocket *client);

    QTcpServer *FServer;
    QHash<QTcpSocket *, TLineAssembler> FClients;
    TSocketState FState = TSocketState::ssClosed;
};

class TUDPServer : public QObject
{
    Q_OBJECT
public:
    explicit TUDPServer(QObject *parent = nullptr);
    ~TUDPServer() override;

    QString Port;
    void Open();
    void Close();
    TSocketState SocketState() const { return FState; }
    quint16 LocalPort() const;

signals:
    // One datagram.
    void Data(const QByteArray &text);

private:
    void Read();

    QUdpSocket *FSocket;
    TSocketState FState = TSocketState::ssClosed;
};

// The text of a socket error as the system words it ("Address already in
// use", ...), for the error codes of a failed listen or bind.
QString SocketErrorText(int error, const QString &fallback);
