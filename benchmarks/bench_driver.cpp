// Driver calls per second, for a read-only call and for one that commits a
// tape line: to the built-in emulator, and over TCP on loopback to a device
// server running on its own thread in this process; beside them the floor of
// TCP, a bare ping-pong of a status call's request and reply sizes between
// two threads on loopback (RawLoopback/PingPong). Each of these also counts
// the process's CPU time a call (both ends are threads of this process).
// The emulated register's own costs are in bench_receipts.
#include "BenchKit.h"

#include "driver/FrameCodec.h"
#include "driver/Kassio.h"
#include "driver/PortMap.h"
#include "emulator/DeviceServer.h"
#include "emulator/EmulatedRegister.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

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

void countProcessCpu(benchmark::State &state, double startSeconds)
{
    state.counters["process_cpu_us"] =
        benchmark::Counter((benchkit::processCpuSeconds() - startSeconds) * 1e6, benchmark::Counter::kAvgIterations);
}

void callLoop(benchmark::State &state, TKassio &k, kassio::MethodId method)
{
    const double cpu = benchkit::processCpuSeconds();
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

} // namespace

int main(int argc, char *argv[])
{
    const benchkit::Home home;
    if (!home.isValid())
        return 1;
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
    status.method = kassio::MethodId::GetShortECRStatus;
    status.props = {{kassio::PropId::Password, 30, true}};
    const auto requestSize = static_cast<std::size_t>(kassio::encodeRequest(status).size());
    const auto replySize = static_cast<std::size_t>(
        kassio::encodeReply(emu::EmulatedRegister(home.filePath("sizes.db")).execute(status)).size());
    benchmark::RegisterBenchmark("RawLoopback/PingPong", [requestSize, replySize](benchmark::State &s) {
        RawPingPong link(requestSize, replySize);
        if (!link.ok()) {
            s.SkipWithError("no loopback connection");
            return;
        }
        const double cpu = benchkit::processCpuSeconds();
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

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
