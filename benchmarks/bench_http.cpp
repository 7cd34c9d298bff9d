// What HTTP adds to a call: the status and a three-position receipt through
// a kassio-http process (one kept-alive connection, as a POS program holds
// it) against the same driver calls made in this process on the built-in
// emulator. Each side has a register of its own, registered with an open
// shift; the receipts' documents pile up in both alike.
#include "BenchKit.h"

#include "driver/Kassio.h"
#include "driver/PortMap.h"
#include "emulator/EmulatedRegister.h"
#include "emulator/History.h"
#include "tools/http/HttpRequests.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using kassio::MethodId;

// Builds two prepared registers, starts kassio-http on a port it picks itself and learns that port
// from the process's output, then times the same status and receipt work over one HTTP connection
// and through direct driver calls. kReceipt is the single body both sides use: the HTTP side posts
// it as is, and the in-process side turns it into driver steps with the server's own parser. The
// Client blocks on each reply, so one iteration is one full round trip.
const QByteArray kReceipt = R"({"type": "sale",
    "positions": [{"name": "Хлеб", "price": 45.50, "quantity": 2, "tax": "vat10"},
                  {"name": "Молоко", "price": 89.90, "quantity": 1, "tax": "vat10"},
                  {"name": "Пакет", "price": 5, "quantity": 1, "tax": "vat20"}],
    "payments": [{"type": "cash", "amount": 200}]})";

// Fails when the state file cannot be opened or the default History cannot be written; the message
// then joins the history error with the register's own.
bool prepare(const QString &stateFile)
{
    emu::EmulatedRegister reg(stateFile);
    QString why;
    if (reg.isOpen() && emu::writeHistory(reg, emu::History{}, &why))
        return true;
    std::fprintf(stderr, "bench_http: cannot prepare %s: %s\n", qPrintable(stateFile), qPrintable(why + reg.lastError()));
    return false;
}

// One kept-alive connection to kassio-http; a request waits for its answer.
class Client
{
public:
    bool connect(quint16 port)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        return m_socket.waitForConnected(5000);
    }
    // Frames the request by hand and reads until the header and Content-Length bytes of body are
    // in. It returns the status code from bytes 9 to 11 of a line like "HTTP/1.1 200 OK", or 0
    // when 30 s pass with nothing to read or the connection closes.
    int request(const QByteArray &method, const QByteArray &path, const QByteArray &body = {})
    {
        m_socket.write(method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                       + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        QByteArray in;
        qsizetype end = -1;
        qint64 length = -1;
        static const QRegularExpression contentLength(QStringLiteral("(?i)\r\ncontent-length: *(\\d+)"));
        while (m_socket.waitForReadyRead(30000)) {
            in += m_socket.readAll();
            // The header end is looked for only until it is first found; after that, each read
            // only checks whether the body is complete.
            if (end < 0 && (end = in.indexOf("\r\n\r\n")) >= 0)
                length = contentLength.match(QString::fromLatin1(in.left(end))).captured(1).toLongLong();
            // Example: a header ending at index 100 with Content-Length 20 is complete at 100 + 4
            // + 20 = 124 bytes.
            if (end >= 0 && in.size() >= end + 4 + length)
                return in.mid(9, 3).toInt();
        }
        return 0;
    }

private:
    QTcpSocket m_socket;
};

void inProcessStatus(benchmark::State &s, TKassio &k)
{
    for (auto _ : s) {
        // The calls of GET /status.
        for (const MethodId m : {MethodId::GetShortECRStatus, MethodId::GetECRStatus, MethodId::FNGetCurrentSessionParams,
                                 MethodId::FNGetStatus, MethodId::FNGetInfoExchangeStatus})
            if (k.call(m) != 0) {
                s.SkipWithError("a status call failed");
                return;
            }
    }
}

void inProcessReceipt(benchmark::State &s, TKassio &k)
{
    // std::get throws if parseReceipt returns anything other than a ReceiptPlan.
    const auto parsed = kassio::http::parseReceipt(kReceipt);
    const auto &plan = std::get<kassio::http::ReceiptPlan>(parsed);
    for (auto _ : s) {
        for (const kassio::http::Step &step : plan.steps) {
            // A step's inputs go onto the driver as properties before its call, because the call
            // reads them from there.
            for (const auto &[id, value] : step.inputs)
                k.setProperty(id, value);
            if (k.call(step.method) != 0) {
                s.SkipWithError("a receipt call failed");
                return;
            }
        }
    }
    // kIsRate divides the iteration count by the run's time, which gives receipts per second.
    s.counters["receipts/s"] = benchmark::Counter(static_cast<double>(s.iterations()), benchmark::Counter::kIsRate);
}

void httpStatus(benchmark::State &s, Client &c)
{
    for (auto _ : s)
        if (c.request("GET", "/registers/com1/status") != 200) {
            s.SkipWithError("status failed");
            return;
        }
}

void httpReceipt(benchmark::State &s, Client &c)
{
    for (auto _ : s)
        if (c.request("POST", "/registers/com1/receipt", kReceipt) != 200) {
            s.SkipWithError("receipt failed");
            return;
        }
    s.counters["receipts/s"] = benchmark::Counter(static_cast<double>(s.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

int main(int argc, char *argv[])
{
    const benchkit::Home home;
    if (!home.isValid())
        return 1;
    QCoreApplication app(argc, argv);
    const QString httpState = home.filePath("http.db");
    if (!prepare(home.filePath("builtin.db")) || !prepare(httpState))
        return 1;

    TKassio k;
    k.ConnectionType = 0;
    k.ComNumber = kassio::PortMap::BuiltInEmulatorCom;

    QProcess http;
    // With port 0 the server picks a free port; the loop below reads it from the "listening on
    // host:port" line.
    http.start(QStringLiteral(KASSIO_HTTP_BIN), {"--port", "0", "--state", httpState});
    http.waitForStarted(5000);
    static const QRegularExpression listening(QStringLiteral("listening on [^:]+:(\\d+)"));
    QByteArray out;
    quint16 port = 0;
    QElapsedTimer t;
    t.start();
    // Polls stdout 100 ms at a time for at most 20 s, and stops if the process exits. The match
    // runs over all output so far, so a line split across two reads still matches; with no match,
    // toUInt gives 0 and the loop goes on.
    while (port == 0 && t.elapsed() < 20000 && http.state() == QProcess::Running) {
        http.waitForReadyRead(100);
        out += http.readAllStandardOutput();
        port = static_cast<quint16>(listening.match(QString::fromUtf8(out)).captured(1).toUInt());
    }
    Client client;
    if (port == 0 || !client.connect(port)) {
        std::fprintf(stderr, "bench_http: kassio-http did not start: %s\n", http.readAllStandardError().constData());
        return 1;
    }

    // Wall-clock time: the server's work is in another process. The
    // receipts take as many iterations on each side, so both drives end as
    // full as each other.
    benchmark::RegisterBenchmark("InProcess/Status", [&k](benchmark::State &s) { inProcessStatus(s, k); })->UseRealTime();
    benchmark::RegisterBenchmark("Http/Status", [&client](benchmark::State &s) { httpStatus(s, client); })->UseRealTime();
    benchmark::RegisterBenchmark("InProcess/Receipt3", [&k](benchmark::State &s) { inProcessReceipt(s, k); })
        ->UseRealTime()
        ->Iterations(2000);
    benchmark::RegisterBenchmark("Http/Receipt3", [&client](benchmark::State &s) { httpReceipt(s, client); })
        ->UseRealTime()
        ->Iterations(2000);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Benchmarks must be finished before the kill, because the server is killed while the client's
    // connection is still open.
    http.kill();
    http.waitForFinished(5000);
    return 0;
}
