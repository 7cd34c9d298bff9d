// Driver calls per second, for a read-only call and for one that commits a
// tape line: to the built-in emulator, and over TCP on loopback to a device
// server running on its own thread in this process; beside them the floor of
// TCP, a bare ping-pong of a status call's request and reply sizes between
// two threads on loopback (RawLoopback/PingPong). Each of these also counts
// the process's CPU time a call (both ends are threads of this process).
// Then the emulated register itself on a new drive and on one with 20 000
// documents (status, a tag sent into a document, a correction receipt made
// start to end), a bare durable SQLite commit on the same disk as the floor,
// and status while another process writes to the same state file.
#include "driver/FrameCodec.h"
#include "driver/Kassio.h"
#include "driver/PortMap.h"
#include "emulator/DeviceServer.h"
#include "emulator/EmulatedRegister.h"
#include "emulator/History.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A device server living on its own thread and event loop.
class ServerThread
{
public:
    explicit ServerThread(const QString &stateFile)
        : m_server(new emu::DeviceServer(emu::EmulatedRegister::shared(stateFile)))
    {
        m_server->moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            m_server, [this] { m_port = m_server->listen() ? m_server->port() : 0; }, Qt::BlockingQueuedConnection);
    }
    ~ServerThread()
    {
        QMetaObject::invokeMethod(m_server, [s = m_server] { delete s; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    quint16 port() const { return m_port; }

private:
    QThread m_thread;
    emu::DeviceServer *m_server; // deleted on its own thread
    quint16 m_port = 0;
};

// Two plain sockets on loopback, no event loop on either side: the echo
// thread reads a request of requestSize bytes and writes replySize bytes back.
// On a virtual machine its time depends on where the scheduler puts the two
// threads: a few microseconds on one CPU, tens when each round trip wakes the
// other CPU. Compare the TCP case with it only from runs where both were in
// the same state (taskset -c 1 keeps every thread on one CPU). Both ends here
// sleep in recv at once; the driver's link looks for a quick answer for a
// moment first, which is why its TCP case can add less than this.
class RawPingPong
{
public:
    RawPingPong(std::size_t requestSize, std::size_t replySize) : m_request(requestSize, 'R'), m_reply(replySize)
    {
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0
            || ::listen(listener, 1) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
            if (listener >= 0)
                ::close(listener);
            return;
        }
        m_client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(m_client, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
            ::close(listener);
            return;
        }
        const int server = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        ::close(listener);
        const int one = 1;
        ::setsockopt(m_client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        m_echo = std::thread([server, requestSize, reply = std::vector<char>(replySize, 'A')] {
            std::vector<char> buffer(requestSize);
            while (readAll(server, buffer.data(), buffer.size()) && writeAll(server, reply.data(), reply.size())) {
            }
            ::close(server);
        });
        m_ok = server >= 0;
    }
    ~RawPingPong()
    {
        if (m_client >= 0)
            ::shutdown(m_client, SHUT_RDWR);
        if (m_echo.joinable())
            m_echo.join();
        if (m_client >= 0)
            ::close(m_client);
    }
    bool ok() const { return m_ok; }
    bool exchange()
    {
        return writeAll(m_client, m_request.data(), m_request.size()) && readAll(m_client, m_reply.data(), m_reply.size());
    }

private:
    static bool readAll(int fd, char *p, std::size_t n)
    {
        while (n > 0) {
            const ssize_t got = ::recv(fd, p, n, 0);
            if (got <= 0)
                return false;
            p += got;
            n -= static_cast<std::size_t>(got);
        }
        return true;
    }
    static bool writeAll(int fd, const char *p, std::size_t n)
    {
        while (n > 0) {
            const ssize_t put = ::send(fd, p, n, MSG_NOSIGNAL);
            if (put <= 0)
                return false;
            p += put;
            n -= static_cast<std::size_t>(put);
        }
        return true;
    }

    std::vector<char> m_request;
    std::vector<char> m_reply;
    int m_client = -1;
    std::thread m_echo;
    bool m_ok = false;
};

// CPU time of the whole process, every thread (the device server's and the
// echo thread's too): what a call costs in work, which a loaded machine
// disturbs far less than the wall time of a round trip.
double processCpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void countProcessCpu(benchmark::State &state, double startSeconds)
{
    state.counters["process_cpu_us"] =
        benchmark::Counter((processCpuSeconds() - startSeconds) * 1e6, benchmark::Counter::kAvgIterations);
}

void callLoop(benchmark::State &state, TKassio &k, kassio::MethodId method)
{
    const double cpu = processCpuSeconds();
    for (auto _ : state) {
        if (k.call(method) != 0) {
            state.SkipWithError(k.ResultCodeDescription.toStdString().c_str());
            break;
        }
    }
    countProcessCpu(state, cpu);
    state.SetItemsProcessed(state.iterations());
}

void registerCalls(const std::string &link, TKassio &k)
{
    k.StringForPrinting = QStringLiteral("Строка для бенчмарка");
    benchmark::RegisterBenchmark((link + "/GetShortECRStatus").c_str(), [&k](benchmark::State &s) {
        callLoop(s, k, kassio::MethodId::GetShortECRStatus);
    })->UseRealTime();
    benchmark::RegisterBenchmark((link + "/PrintString").c_str(), [&k](benchmark::State &s) {
        callLoop(s, k, kassio::MethodId::PrintString);
    })->UseRealTime();
}

using kassio::MethodId;
using kassio::PropId;

kassio::Reply call(emu::EmulatedRegister &reg, MethodId m, kassio::PropList props = {})
{
    kassio::Request req;
    req.method = m;
    req.props = std::move(props);
    return reg.execute(req);
}

bool ok(benchmark::State &state, const kassio::Reply &reply)
{
    if (reply.resultCode == 0)
        return true;
    state.SkipWithError(reply.description.toStdString().c_str());
    return false;
}

const kassio::PropList Tag{{PropId::TagNumber, 1192, true}, {PropId::TagType, 7, true},
                           {PropId::TagValueStr, QStringLiteral("дополнительный реквизит"), true}};

// A register on its own state file: fiscalized with an open shift, and
// 'documents' documents in its drive.
std::unique_ptr<emu::EmulatedRegister> makeRegister(const QString &file, int documents)
{
    auto reg = std::make_unique<emu::EmulatedRegister>(file);
    emu::History h;
    h.shifts = std::max(1, documents / 200);
    // Registration, one open per shift and one close per shift but the last.
    h.receipts = std::max(0, documents - 2 * h.shifts);
    h.unsent = 50;
    if (!emu::writeHistory(*reg, h))
        return nullptr;
    return reg;
}

void registerEmulatorCases(const std::string &name, emu::EmulatedRegister &reg)
{
    benchmark::RegisterBenchmark((name + "/GetShortECRStatus").c_str(), [&reg](benchmark::State &s) {
        for (auto _ : s)
            if (!ok(s, call(reg, MethodId::GetShortECRStatus)))
                break;
    })->UseRealTime();
    benchmark::RegisterBenchmark((name + "/FNSendTag").c_str(), [&reg](benchmark::State &s) {
        int sent = 0;
        for (auto _ : s) {
            if (!ok(s, call(reg, MethodId::FNSendTag, Tag)))
                break;
            // The tags of one document stay a handful, as in a real receipt.
            if (++sent % 20 == 0) {
                s.PauseTiming();
                call(reg, MethodId::FNCancelDocument);
                s.ResumeTiming();
            }
        }
        call(reg, MethodId::FNCancelDocument);
    })->UseRealTime();
    // A fiscal-drive receipt: three positions and the close.
    benchmark::RegisterBenchmark((name + "/FiscalReceipt").c_str(), [&reg](benchmark::State &s) {
        const kassio::PropList position{{PropId::CheckType, 1, true},
                                        {PropId::Price, qint64(1500000), true},
                                        {PropId::Quantity, 1.0, true},
                                        {PropId::Tax1, 1, true},
                                        {PropId::StringForPrinting, QStringLiteral("Товар"), true}};
        for (auto _ : s) {
            for (int i = 0; i < 3; ++i)
                if (!ok(s, call(reg, MethodId::FNOperation, position)))
                    return;
            if (!ok(s, call(reg, MethodId::FNCloseCheckEx, {{PropId::Summ1, qint64(4500000), true}})))
                break;
        }
        s.counters["calls"] = 4;
    })->UseRealTime();
    // A correction receipt: open, three tags, close.
    benchmark::RegisterBenchmark((name + "/CorrectionReceipt").c_str(), [&reg](benchmark::State &s) {
        for (auto _ : s) {
            if (!ok(s, call(reg, MethodId::FNBeginCorrectionReceipt)))
                break;
            for (int i = 0; i < 3; ++i)
                if (!ok(s, call(reg, MethodId::FNSendTag, Tag)))
                    return;
            if (!ok(s, call(reg, MethodId::FNBuildCorrectionReceipt,
                            {{PropId::CheckType, 1, true}, {PropId::Summ1, 1500000, true}})))
                break;
        }
        s.counters["calls"] = 5;
    })->UseRealTime();
}

// The least a durable commit costs on this disk: one small row, WAL, FULL.
void durableCommit(benchmark::State &state, const QString &file)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK
        || sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                            "CREATE TABLE IF NOT EXISTS t (id INTEGER PRIMARY KEY, v INTEGER)",
                        nullptr, nullptr, nullptr)
            != SQLITE_OK) {
        state.SkipWithError("cannot open the floor's database");
        sqlite3_close(db);
        return;
    }
    for (auto _ : state)
        sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO t (v) VALUES (1); COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Another process writing to the register's state file the whole time.
void statusBesideWriter(benchmark::State &state, emu::EmulatedRegister &reg, const QString &file)
{
    QProcess writer;
    writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--writer"), file});
    if (!writer.waitForStarted() || !writer.waitForReadyRead(10000)) {
        state.SkipWithError("the writer did not start");
        return;
    }
    for (auto _ : state)
        if (!ok(state, call(reg, MethodId::GetShortECRStatus)))
            break;
    writer.kill();
    writer.waitForFinished();
}

// The second process of statusBesideWriter: prints lines until killed.
int writeForever(const QString &file)
{
    emu::EmulatedRegister reg(file);
    bool told = false;
    for (;;) {
        if (call(reg, MethodId::PrintString, {{PropId::StringForPrinting, QStringLiteral("вторая касса"), true}}).resultCode != 0)
            return 1;
        if (!told) {
            std::puts("writing");
            std::fflush(stdout);
            told = true;
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && std::string(argv[1]) == "--writer") {
        QCoreApplication app(argc, argv);
        return writeForever(QString::fromLocal8Bit(argv[2]));
    }
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    // Settings and state files of our own, whatever the user has configured.
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    qputenv("KASSIO_EMULATOR_STATE", home.filePath("builtin.db").toLocal8Bit());
    QCoreApplication app(argc, argv);

    TKassio builtIn;
    builtIn.ConnectionType = 0;
    builtIn.ComNumber = kassio::PortMap::BuiltInEmulatorCom;

    const ServerThread server(home.filePath("tcp.db"));
    if (server.port() == 0)
        return 1;
    TKassio tcp;
    tcp.ConnectionType = 6;
    tcp.IPAddress = QStringLiteral("127.0.0.1");
    tcp.TCPPort = server.port();

    registerCalls("BuiltIn", builtIn);
    registerCalls("Tcp", tcp);

    // The frames of a status call, for the bare ping-pong of the same sizes.
    kassio::Request status;
    status.method = MethodId::GetShortECRStatus;
    status.props = {{PropId::Password, 30, true}};
    const auto requestSize = static_cast<std::size_t>(kassio::encodeRequest(status).size());
    const auto replySize = static_cast<std::size_t>(
        kassio::encodeReply(emu::EmulatedRegister(home.filePath("sizes.db")).execute(status)).size());
    benchmark::RegisterBenchmark("RawLoopback/PingPong", [requestSize, replySize](benchmark::State &s) {
        RawPingPong link(requestSize, replySize);
        if (!link.ok()) {
            s.SkipWithError("no loopback connection");
            return;
        }
        const double cpu = processCpuSeconds();
        for (auto _ : s)
            if (!link.exchange()) {
                s.SkipWithError("the echo thread went away");
                break;
            }
        countProcessCpu(s, cpu);
        s.counters["request_bytes"] = static_cast<double>(requestSize);
        s.counters["reply_bytes"] = static_cast<double>(replySize);
        s.SetItemsProcessed(s.iterations());
    })->UseRealTime();

    const auto fresh = makeRegister(home.filePath("docs0.db"), 0);
    const auto worn = makeRegister(home.filePath("docs20000.db"), 20000);
    if (!fresh || !worn)
        return 1;
    registerEmulatorCases("Emulator/0docs", *fresh);
    registerEmulatorCases("Emulator/20000docs", *worn);
    const QString floorFile = home.filePath("floor.db");
    benchmark::RegisterBenchmark("SQLite/DurableCommit", [&floorFile](benchmark::State &s) {
        durableCommit(s, floorFile);
    })->UseRealTime();
    const QString sharedFile = home.filePath("docs20000.db");
    benchmark::RegisterBenchmark("Emulator/20000docs/GetShortECRStatusBesideWriter", [&](benchmark::State &s) {
        statusBesideWriter(s, *worn, sharedFile);
    })->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
