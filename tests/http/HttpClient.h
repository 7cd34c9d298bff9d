/*
 * Test helpers that start the HTTP service and the emulator as child processes and talk to them
 * over loopback. request builds a raw HTTP/1.1 request and writes it. It reads until the declared
 * body is complete, the peer closes, or the time runs out, then splits what arrived into a Reply.
 * HttpProcess starts the service on port 0 and learns the real port by scanning its standard
 * output for the listening line, so port() means something only after start returned true.
 * runProgram runs a program to completion, and prepareRegister uses it to reset a register's state
 * file before any service opens it.
 */
#pragma once
// A kassio-http process on a free port, plain HTTP requests to it (each on a
// connection of its own) and registers made ready for receipts with
// kassio-emulator. The test target defines KASSIO_HTTP_BIN and
// KASSIO_EMULATOR_BIN.

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTcpSocket>

#include <utility>
#include <vector>

namespace httptest {

// The value request returns; status 0 with empty fields means nothing usable came back.
struct Reply {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    // A body that is not a JSON object, including an array or an empty body, gives an empty object
    // here, so lookups on it fall back to their defaults.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

using Headers = std::vector<std::pair<QByteArray, QByteArray>>;

// One request on a connection of its own, waited for without an event loop
// (so any thread may send one). Status 0: no answer within the time.
inline Reply request(quint16 port, const QByteArray &method, const QByteArray &path, const QByteArray &body = {},
              const Headers &headers = {}, int timeoutMs = 60000)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return {};
    // Connection: close makes the server end the connection after answering, so the read loop can
    // also stop once the socket leaves the connected state.
    QByteArray head = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    // A POST always gets Content-Length, 0 for an empty body, so the server need not wait for
    // bytes that never come; a bodiless GET sends none.
    if (!body.isEmpty() || method == "POST")
        head += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    for (const auto &[name, value] : headers)
        head += name + ": " + value + "\r\n";
    socket.write(head + "\r\n" + body);
    QByteArray in;
    QElapsedTimer t;
    t.start();
    qsizetype headerEnd = -1;
    qint64 length = -1;
    // Reads in slices of up to 200 ms until the headers and the declared body are all in, the peer
    // has closed, or timeoutMs has passed.
    while (t.elapsed() < timeoutMs) {
        // The header end is searched for only until found; the assignment inside the condition
        // keeps its offset for the later slicing.
        if (headerEnd < 0 && (headerEnd = in.indexOf("\r\n\r\n")) >= 0) {
            // Case-insensitive and tied to the CRLF before the header name, so only a header line
            // that begins with Content-Length matches.
            static const QRegularExpression contentLength(QStringLiteral("(?i)\r\ncontent-length: *(\\d+)"));
            const auto m = contentLength.match(QString::fromLatin1(in.left(headerEnd)));
            length = m.hasMatch() ? m.captured(1).toLongLong() : -1;
        }
        // Example: headers ending at offset 100 and a Content-Length of 20 need 124 bytes, the 4
        // being the CRLF CRLF that ends the headers.
        if (headerEnd >= 0 && length >= 0 && in.size() >= headerEnd + 4 + length)
            break;
        // A quiet wait alone does not end the loop; only a wait with nothing new on a socket that
        // is no longer connected stops it early.
        if (!socket.waitForReadyRead(200) && socket.state() != QAbstractSocket::ConnectedState)
            break;
        in += socket.readAll();
    }
    in += socket.readAll();
    // No header terminator at all means no usable answer, reported as status 0.
    if (headerEnd < 0)
        return {};
    Reply r;
    const QList<QByteArray> lines = in.left(headerEnd).split('\n');
    // The status code is the second space-separated word of the first line, e.g. HTTP/1.1 404 Not
    // Found gives 404.
    r.status = lines.value(0).split(' ').value(1).toInt();
    for (const QByteArray &line : lines)
        if (line.toLower().startsWith("content-type:"))
            r.contentType = line.mid(13).trimmed();
    // With Content-Length, bytes past the declared body are cut off; without it, the body is
    // everything read until the close.
    r.body = in.mid(headerEnd + 4, length >= 0 ? length : -1);
    return r;
}

// A kassio-http process on a free port.
class HttpProcess
{
public:
    // Kills rather than asks the service to stop, then waits up to 5 s so the process is gone by
    // the time the object is.
    ~HttpProcess()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool start(const QStringList &args)
    {
        // Port 0 lets the service choose a free port; the caller's arguments follow it.
        m_process.start(QStringLiteral(KASSIO_HTTP_BIN), QStringList{"--port", "0"} + args);
        if (!m_process.waitForStarted(5000))
            return false;
        static const QRegularExpression listening(QStringLiteral("listening on [^:]+:(\\d+)"));
        QElapsedTimer t;
        t.start();
        // Polls standard output for up to 20 s; if the process ends first, start returns false.
        while (t.elapsed() < 20000 && m_process.state() == QProcess::Running) {
            m_output += m_process.readAllStandardOutput();
            // Matches against all output gathered so far, so a listening line split across reads
            // is still found; the digits after the colon are the port.
            if (const auto m = listening.match(QString::fromUtf8(m_output)); m.hasMatch()) {
                m_port = static_cast<quint16>(m.captured(1).toUInt());
                return true;
            }
            m_process.waitForReadyRead(100);
        }
        return false;
    }
    quint16 port() const { return m_port; }
    // Returns only error output not read before, so a second call gives just what came since.
    QString errors() { return QString::fromUtf8(m_process.readAllStandardError()); }

private:
    QProcess m_process;
    QByteArray m_output;
    // Stays 0 until start has found the listening line.
    quint16 m_port = 0;
};

struct Run {
    // -1 stands for a run that timed out or did not end normally.
    int exitCode = -1;
    QString out;
};

// Waits up to 60 s; a program still running then is killed and reported as exit code -1 with empty
// output. Output is standard output followed by standard error.
inline Run runProgram(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

// A registered register with an open shift and no receipts.
inline bool prepareRegister(const QString &stateFile)
{
    // Success is only an exit code of 0 from the emulator; its output is dropped.
    return runProgram(QStringLiteral(KASSIO_EMULATOR_BIN), {"--state", stateFile, "--reset", "--history", "0:1:0", "--once"})
               .exitCode
        == 0;
}

} // namespace httptest
