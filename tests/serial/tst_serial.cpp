// The component on a serial line: kassio-emulator behind a pseudo-terminal,
// answering at one baud rate only; the port list; the UDP announcement.
#include "EmulatorProcess.h"
#include "KassioTestEnv.h"

#include "driver/ComportUtils.h"
#include "driver/FrameCodec.h"
#include "driver/Kassio.h"
#include "driver/PortMap.h"
#include "driver/ResultCodes.h"
#include "driver/SerialLink.h"
#include "emulator/DeviceCatalog.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QThread>
#include <QUdpSocket>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// A line whose far end counts the requests it gets and answers each with
// noise, not at all, or with the start of a frame it then abandons followed,
// after a pause, by the real answer.
class FakeLine
{
public:
    // Silent never writes back; Noise writes four fixed bytes for each request;
    // StaleStartThenReply writes a truncated frame start, waits 250 ms, then writes a reply
    // carrying the request's own sequence and method.
    enum Answer { Silent, Noise, StaleStartThenReply };
    explicit FakeLine(Answer answer) : m_answer(answer)
    {
        // If any of posix_openpt, grantpt, unlockpt or ptsname_r fails, the constructor returns
        // early with m_slavePath empty and no thread started, so tests check slavePath() before
        // using the line.
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        char name[128] = {};
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0
            || ::ptsname_r(m_master, name, sizeof name) != 0)
            return;
        m_slavePath = QString::fromLocal8Bit(name);
        m_keepOpen = ::open(name, O_RDWR | O_NOCTTY); // no hang-ups on the master between clients
        // The thread is started last, once m_master is set, because run() polls that descriptor;
        // it captures this, so the object must outlive it, which the destructor's join ensures.
        m_thread = std::thread([this] { run(); });
    }
    ~FakeLine()
    {
        // Order matters: the flag is set first, and run() notices it within one 20 ms poll; the
        // descriptors are closed only after the join, so the thread never polls or reads a closed
        // descriptor.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_keepOpen >= 0)
            ::close(m_keepOpen);
        if (m_master >= 0)
            ::close(m_master);
    }
    // Empty when the pseudo-terminal could not be set up.
    QString slavePath() const { return m_slavePath; }
    // Read from the test's thread while run() increments it, hence the atomic counter.
    int requests() const { return m_requests; }

private:
    void run()
    {
        // Bytes gather here across reads, since a request may arrive split over several chunks.
        QByteArray received;
        while (!m_stop) {
            pollfd p{m_master, POLLIN, 0};
            // A timeout, an error or an event without POLLIN, such as a hang-up, just loops back
            // to check m_stop.
            if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN))
                continue;
            char chunk[512];
            const ssize_t n = ::read(m_master, chunk, sizeof chunk);
            if (n <= 0)
                continue;
            received.append(chunk, n);
            // Drains every complete frame now buffered; any status other than Complete leaves the
            // bytes in place until the next read adds more.
            for (;;) {
                const kassio::FrameScan scan = kassio::scanFrame(received);
                if (scan.status != kassio::FrameStatus::Complete)
                    break;
                // Decoded before the frame is removed; its sequence and raw method are what the
                // delayed reply echoes.
                const kassio::DecodedRequest request = kassio::decodeRequest(scan.payload);
                received.remove(0, scan.frameSize);
                // Counted for every complete frame whatever the answer mode, so a Silent line
                // still shows how many times the caller sent.
                ++m_requests;
                // A failed or short write ends the thread, leaving later requests uncounted.
                if (m_answer == Noise && ::write(m_master, "\xFF\xFE\x00\x13", 4) != 4)
                    return;
                if (m_answer == StaleStartThenReply) {
                    // Announces 80 bytes, brings 10 and falls silent.
                    const QByteArray start = QByteArray::fromHex("0250000000") + QByteArray(10, 'x');
                    // Only sequence and method are filled in; every other reply field keeps its
                    // default.
                    kassio::Reply reply;
                    reply.sequence = request.sequence;
                    reply.method = request.rawMethod;
                    const QByteArray frame = kassio::encodeReply(reply);
                    if (::write(m_master, start.constData(), size_t(start.size())) != start.size())
                        return;
                    // A 250 ms pause between the abandoned start and the real frame, so the reader
                    // must discard the start to find the answer.
                    std::this_thread::sleep_for(std::chrono::milliseconds(250));
                    if (::write(m_master, frame.constData(), size_t(frame.size())) != frame.size())
                        return;
                }
            }
        }
    }

    // Fixed at construction; run() reads it without synchronisation.
    Answer m_answer;
    // -1 means no master was opened; the destructor closes only valid descriptors.
    int m_master = -1;
    int m_keepOpen = -1;
    QString m_slavePath;
    // Set by the destructor on the test's thread, read by run() on its own.
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

using Emulator = EmulatorProcess;

// The component's BaudRate code of a rate.
int codeOf(int baud)
{
    // A rate's code is its index here: 2400 gives 0, 19200 gives 3, 115200 gives 6; a rate not
    // listed gives -1.
    const QList<int> rates{2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
    return static_cast<int>(rates.indexOf(baud));
}

// ConnectionType 0 selects the serial line by COM number, unlike the 6 used with IPAddress and
// TCPPort for TCP; Timeout is in milliseconds.
void useSerial(TKassio &k, int com, int baud, int timeoutMs)
{
    k.ConnectionType = 0;
    k.ComNumber = com;
    k.BaudRate = codeOf(baud);
    k.Timeout = timeoutMs;
}

} // namespace

// QtTest runs these slots in declaration order, with initTestCase first, so m_env exists before
// any test needs it.
class TestSerial : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void answersOnlyAtItsBaud_data();
    void answersOnlyAtItsBaud();
    void defaultRateComesFromThePortTable();
    void searchFindsTheRateWithinSearchTimeouts();
    void lineRateChangesOnlyOnOpen();
    void probesRunInParallelThreads();
    void openFailures_data();
    void openFailures();
    void lockedPortIsBusy();
    void unansweredRequests_data();
    void unansweredRequests();
    void staleFrameStartCostsNothing();
    void registerAbandonedFrameStart();
    void answersTakeWireTime();
    void ptyLinkLifecycle();

    void enumerationListsThePseudoTerminal();
    void friendlyNameComNumber_data();
    void friendlyNameComNumber();
    void searchSkipsByVidPid_data();
    void searchSkipsByVidPid();

    void announcesEverySecond();

private:
    // A fresh emulator behind a pseudo-terminal; the link has a name no other
    // run uses, since the serial port's lock file is named after it. Its
    // answers are not paced unless pacing is asked for.
    bool startPty(Emulator &emulator, const QStringList &extra = {}, bool paced = false);

    // Supplies the paths for state files and pseudo-terminal links; m_runs numbers them so no two
    // emulators share a name.
    std::unique_ptr<KassioTestEnv> m_env;
    int m_runs = 0;
};

void TestSerial::initTestCase() { m_env = std::make_unique<KassioTestEnv>(); }

// Each call raises m_runs, so the third call uses state3.db and tty3; --no-pacing is appended only
// when paced is false. Returns what the emulator's start reports.
bool TestSerial::startPty(Emulator &emulator, const QStringList &extra, bool paced)
{
    ++m_runs;
    return emulator.start(m_env->path(QStringLiteral("state%1.db").arg(m_runs)),
                          QStringList{"--pty", m_env->path(QStringLiteral("tty%1").arg(m_runs))} + extra
                              + (paced ? QStringList() : QStringList{"--no-pacing"}));
}

void TestSerial::answersOnlyAtItsBaud_data()
{
    QTest::addColumn<int>("registerBaud");
    QTest::addColumn<int>("wrongBaud");
    QTest::newRow("115200 asked at 4800") << 115200 << 4800;
    QTest::newRow("9600 asked at 115200") << 9600 << 115200;
    QTest::newRow("921600 asked at 2400") << 921600 << 2400;
}

void TestSerial::answersOnlyAtItsBaud()
{
    QFETCH(int, registerBaud);
    QFETCH(int, wrongBaud);
    Emulator emulator;
    // The register is told its rate with --baud while the component is set to a different one.
    QVERIFY2(startPty(emulator, {"--baud", QString::number(registerBaud)}), qPrintable(emulator.errors()));

    TKassio k;
    // SearchTimeout 0 leaves Timeout, 300 ms, as the only wait; the 1300 ms bound below leaves
    // room for opening the line.
    useSerial(k, emulator.com(), wrongBaud, 300);
    k.SearchTimeout = 0;
    QElapsedTimer t;
    t.start();
    QCOMPARE(k.GetECRStatus(), kassio::rc::NoLink);
    QVERIFY2(t.elapsed() < 1300, qPrintable(QString::number(t.elapsed())));
    QVERIFY(k.ResultCodeDescription.startsWith(QStringLiteral("Нет связи")));

    // The same register answers once the line is set to its rate, the
    // dropped request leaving nothing behind.
    k.Disconnect();
    // Timeout goes up to 5000 so a slow answer at the right rate is not mistaken for silence.
    useSerial(k, emulator.com(), registerBaud, 5000);
    QCOMPARE(k.GetECRStatus(), 0);
    QCOMPARE(k.ReadSerialNumber(), 0);
    QVERIFY(!k.SerialNumber.trimmed().isEmpty());
    QVERIFY(!k.ECROutput.isEmpty());
    k.Disconnect();
}

// Without --baud the register listens at the rate its port table holds.
void TestSerial::defaultRateComesFromThePortTable()
{
    // The port table's number is looked up by its name in the default model's catalog rather than
    // assumed.
    const emu::ModelDef *model = emu::findModel(emu::defaultModelId());
    QVERIFY(model);
    int portTable = 0;
    for (const emu::TableDef &table : model->tables)
        if (table.name == QStringLiteral("Параметры портов"))
            portTable = table.number;
    QVERIFY(portTable > 0);

    // Both emulators share this state file, so the rate written over TCP is the one the serial
    // emulator later listens at.
    const QString state = m_env->path(QStringLiteral("table-rate.db"));
    {
        Emulator tcp;
        QVERIFY2(tcp.start(state, {}), qPrintable(tcp.errors()));
        TKassio k;
        k.ConnectionType = 6;
        k.IPAddress = QStringLiteral("127.0.0.1");
        k.TCPPort = tcp.port();
        k.TableNumber = portTable;
        k.RowNumber = 1;
        k.FieldNumber = 1;
        // Row 1, field 1 of the port table receives code 3, the code for 19200.
        k.ValueOfFieldInteger = codeOf(19200);
        QCOMPARE(k.WriteTable(), 0);
    }
    Emulator emulator;
    // startPty would make a fresh state file, so the run counter is raised here by hand to keep
    // only the link name unique.
    ++m_runs;
    QVERIFY2(emulator.start(state, {"--pty", m_env->path(QStringLiteral("tty%1").arg(m_runs))}),
             qPrintable(emulator.errors()));
    TKassio k;
    useSerial(k, emulator.com(), 115200, 300);
    k.SearchTimeout = 0;
    // Without --baud the register answers only at the stored 19200, so 115200 fails and 19200
    // succeeds.
    QCOMPARE(k.GetECRStatus(), kassio::rc::NoLink);
    k.Disconnect();
    useSerial(k, emulator.com(), 19200, 5000);
    QCOMPARE(k.GetECRStatus(), 0);
}

void TestSerial::searchFindsTheRateWithinSearchTimeouts()
{
    Emulator emulator;
    QVERIFY2(startPty(emulator, {"--baud", "9600"}), qPrintable(emulator.errors()));

    // The device search's way: rates in its order, each with a lock, the
    // metrics and an unlock; a silent rate costs SearchTimeout, not Timeout.
    const QList<int> order{115200, 4800, 230400, 460800, 921600, 57600, 19200, 9600, 38400, 2400};
    TKassio k;
    int found = 0;
    // The loop ends at the first rate that answers.
    for (int i = 0; i < order.size() && !found; ++i) {
        k.Disconnect();
        useSerial(k, emulator.com(), order[i], 3000);
        // Timeout is 3000 but each silent rate must end well under 1500 ms, showing that
        // SearchTimeout, 200, governs the wait while the port is locked.
        k.SearchTimeout = 200;
        // One send and one read per rate keep each silent rate to a single wait.
        k.MaxCommandSendCount = 1;
        k.MaxAnswerReadCount = 1;
        QCOMPARE(k.LockPort(), 0);
        QElapsedTimer t;
        t.start();
        const int code = k.GetDeviceMetrics();
        QCOMPARE(k.UnlockPort(), 0);
        if (code == 0) {
            found = i + 1;
            QVERIFY(!k.UDescription.trimmed().isEmpty());
        } else {
            QCOMPARE(code, kassio::rc::NoLink);
            QVERIFY2(t.elapsed() < 1500, qPrintable(QString::number(t.elapsed())));
        }
    }
    QCOMPARE(found, 8);
}

// BaudRate also names the rate of any register interface for the exchange
// parameters; setting another interface's rate keeps our line where it is,
// while Connect takes up the rate the caller set.
void TestSerial::lineRateChangesOnlyOnOpen()
{
    Emulator emulator;
    QVERIFY2(startPty(emulator), qPrintable(emulator.errors()));
    TKassio k;
    useSerial(k, emulator.com(), 115200, 5000);
    QCOMPARE(k.GetECRStatus(), 0);

    // These describe register interface 2, not the line in use: its rate is set to 9600 and its
    // TCP port to 7790.
    k.PortNumber = 2;
    k.BaudRate = codeOf(9600);
    k.TCPPort = 7790;
    QCOMPARE(k.SetExchangeParam(), 0);
    // BaudRate is reset to 115200 first, so reading 9600 back proves GetExchangeParam overwrote
    // it.
    k.BaudRate = codeOf(115200);
    QCOMPARE(k.GetExchangeParam(), 0);
    QCOMPARE(k.BaudRate, codeOf(9600));
    // Succeeds although BaudRate now holds the 9600 code: the open line stays at 115200.
    QCOMPARE(k.GetECRStatus(), 0);

    k.Timeout = 300;
    // Connect opens at the 9600 code still in BaudRate, where the register, started without
    // --baud, does not answer; Timeout 300 keeps the failure short.
    QCOMPARE(k.Connect(), kassio::rc::NoLink);
    k.BaudRate = codeOf(115200);
    k.Timeout = 5000;
    QCOMPARE(k.Connect(), 0);
    QVERIFY(k.Connected);
}

// The device search probes every port at once, one thread and one instance
// per port, threads with no event loop running.
void TestSerial::probesRunInParallelThreads()
{
    // Any warning fails the test, such as Qt complaining about objects used in a thread without an
    // event loop.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    Emulator first;
    Emulator second;
    QVERIFY2(startPty(first, {"--baud", "4800"}), qPrintable(first.errors()));
    QVERIFY2(startPty(second, {"--baud", "57600"}), qPrintable(second.errors()));

    struct Probe {
        Probe(int com, int baud) : com(com), baud(baud) {}
        int com;
        int baud;
        int wrongCode = 0;
        // Starts at -100 so a thread that never reached its second probe cannot pass as success,
        // which is 0.
        int rightCode = -100;
        QString serial;
    };
    // Each lambda holds a reference to its own element; the array outlives the threads because
    // each is waited for below.
    Probe probes[] = {{first.com(), 4800}, {second.com(), 57600}};
    std::vector<std::unique_ptr<QThread>> threads;
    for (Probe &probe : probes) {
        // QThread::create runs the lambda with no event loop, each thread with its own TKassio.
        threads.emplace_back(QThread::create([&probe] {
            TKassio k;
            // First a rate neither register uses, so each probe must fail with NoLink before it
            // finds its register.
            useSerial(k, probe.com, 115200, 3000);
            k.SearchTimeout = 300;
            k.LockPort();
            probe.wrongCode = k.GetDeviceMetrics();
            k.UnlockPort();
            useSerial(k, probe.com, probe.baud, 5000);
            k.LockPort();
            probe.rightCode = k.GetDeviceMetrics();
            k.ReadSerialNumber();
            probe.serial = k.SerialNumber;
            k.UnlockPort();
        }));
        threads.back()->start();
    }
    for (auto &thread : threads)
        QVERIFY(thread->wait(20000));
    for (const Probe &probe : probes) {
        QCOMPARE(probe.wrongCode, kassio::rc::NoLink);
        QCOMPARE(probe.rightCode, 0);
        QVERIFY(!probe.serial.trimmed().isEmpty());
    }
}

void TestSerial::openFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("baudCode");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<int>("expected");
    const QString missing = QStringLiteral("/nonexistent/ttyGone");
    // Code 6 is 115200, a valid rate, so only the missing device can cause the failure.
    QTest::newRow("missing device") << missing << 6 << 0 << kassio::rc::PortUnavailable;
    // Codes run 0 to 9 for the ten rates; 10 is one past the last.
    QTest::newRow("unknown baud code") << QStringLiteral("/dev/null") << 10 << 0 << kassio::rc::BadParameter;
    QTest::newRow("negative baud code") << QStringLiteral("/dev/null") << -1 << 0 << kassio::rc::BadParameter;
    // Any ProtocolType but 0 is rejected before the port is touched.
    QTest::newRow("other protocol") << QStringLiteral("/dev/null") << 6 << 1 << kassio::rc::BadParameter;
}

void TestSerial::openFailures()
{
    QFETCH(QString, path);
    QFETCH(int, baudCode);
    QFETCH(int, protocol);
    QFETCH(int, expected);
    // COM 250 is mapped to the row's path for this test and removed again at its end.
    kassio::PortMap::setUserEntry(250, path);
    TKassio k;
    k.ConnectionType = 0;
    k.ComNumber = 250;
    k.BaudRate = baudCode;
    k.ProtocolType = protocol;
    k.Timeout = 5000;
    QElapsedTimer t;
    t.start();
    // The same code comes from LockPort and GetECRStatus and is left in ResultCode, all within a
    // second, so no Timeout wait is spent.
    QCOMPARE(k.LockPort(), expected);
    QCOMPARE(k.GetECRStatus(), expected);
    QCOMPARE(k.ResultCode, expected);
    QVERIFY(t.elapsed() < 1000);
    kassio::PortMap::removeUserEntry(250);
}

void TestSerial::lockedPortIsBusy()
{
    Emulator emulator;
    QVERIFY2(startPty(emulator), qPrintable(emulator.errors()));
    TKassio holder;
    TKassio other;
    useSerial(holder, emulator.com(), 115200, 5000);
    useSerial(other, emulator.com(), 115200, 5000);

    QCOMPARE(holder.LockPort(), 0);
    QElapsedTimer t;
    t.start();
    // The second instance is refused at once with PortBusy rather than waiting out its 5000 ms
    // Timeout.
    QCOMPARE(other.LockPort(), kassio::rc::PortBusy);
    QCOMPARE(other.GetECRStatus(), kassio::rc::PortBusy);
    QVERIFY(t.elapsed() < 1000);
    QCOMPARE(holder.GetECRStatus(), 0); // the holder keeps talking meanwhile

    QCOMPARE(holder.UnlockPort(), 0);
    QCOMPARE(other.LockPort(), 0);
    QCOMPARE(other.GetECRStatus(), 0);
    // Once the lock has changed hands, the former holder is the one refused.
    QCOMPARE(holder.GetECRStatus(), kassio::rc::PortBusy);
    QCOMPARE(other.UnlockPort(), 0);
}

void TestSerial::unansweredRequests_data()
{
    QTest::addColumn<FakeLine::Answer>("answer");
    QTest::addColumn<int>("sendCount");
    QTest::addColumn<int>("readCount");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("minMs"); // the waits the counts ask for
    // Noise gives BadAnswer after a single request although three sends are allowed, so a garbled
    // answer is not resent.
    QTest::newRow("noise") << FakeLine::Noise << 3 << 3 << kassio::rc::BadAnswer << 1 << 0;
    // minMs is Timeout 250 times sends times reads: two sends and one read give 500, one send and
    // three reads give 750.
    QTest::newRow("silent, one send, one read") << FakeLine::Silent << 1 << 1 << kassio::rc::NoLink << 1 << 250;
    QTest::newRow("silent, sent twice") << FakeLine::Silent << 2 << 1 << kassio::rc::NoLink << 2 << 500;
    QTest::newRow("silent, read three times") << FakeLine::Silent << 1 << 3 << kassio::rc::NoLink << 1 << 750;
}

// Whatever the far end does, the call ends, and within the waits asked for.
void TestSerial::unansweredRequests()
{
    QFETCH(FakeLine::Answer, answer);
    QFETCH(int, sendCount);
    QFETCH(int, readCount);
    QFETCH(int, expected);
    QFETCH(int, requests);
    QFETCH(int, minMs);
    FakeLine line(answer);
    QVERIFY(!line.slavePath().isEmpty());
    // COM 251 is mapped to the fake line's slave side.
    kassio::PortMap::setUserEntry(251, line.slavePath());
    TKassio k;
    useSerial(k, 251, 115200, 250);
    k.SearchTimeout = 0;
    k.MaxCommandSendCount = sendCount;
    k.MaxAnswerReadCount = readCount;
    QElapsedTimer t;
    t.start();
    QCOMPARE(k.GetECRStatus(), expected);
    const qint64 elapsed = t.elapsed();
    // The call must take at least the waits its counts ask for and end within a second of them.
    QVERIFY2(elapsed >= minMs && elapsed < minMs + 1000, qPrintable(QString::number(elapsed)));
    // Retried because the line's thread counts requests asynchronously; the count must equal the
    // number of sends.
    QTRY_COMPARE(line.requests(), requests);
    kassio::PortMap::removeUserEntry(251);
}

// A writer that went away in the middle of a request leaves its first bytes
// on the line; after a pause longer than a gap the register forgets them and
// answers the next caller.
void TestSerial::staleFrameStartCostsNothing()
{
    Emulator emulator;
    QVERIFY2(startPty(emulator), qPrintable(emulator.errors()));
    {
        // A direct port writes only the first 9 bytes of a request and is closed when the scope
        // ends.
        QSerialPort broken(kassio::PortMap::pathFor(emulator.com()));
        broken.setBaudRate(115200);
        QVERIFY(broken.open(QIODevice::ReadWrite));
        kassio::Request request;
        request.method = kassio::MethodId::GetShortECRStatus;
        broken.write(kassio::encodeRequest(request).left(9));
        QVERIFY(broken.waitForBytesWritten(3000) || broken.bytesToWrite() == 0);
    }
    // The 300 ms pause is what makes the register forget the partial frame before the next caller
    // writes.
    QTest::qWait(300);
    TKassio k;
    useSerial(k, emulator.com(), 115200, 3000);
    QCOMPARE(k.GetECRStatus(), 0);
    QString errors;
    // QTRY_VERIFY re-evaluates the expression, so errors gathers the emulator's output over the
    // retries until it reports the 9 dropped bytes.
    QTRY_VERIFY((errors += emulator.errors()).contains(QStringLiteral("dropped 9 bytes")));
}

// The same on the component's side: the start of an answer abandoned by the
// far end is forgotten when, after a pause, the real answer comes.
void TestSerial::registerAbandonedFrameStart()
{
    FakeLine line(FakeLine::StaleStartThenReply);
    QVERIFY(!line.slavePath().isEmpty());
    // SerialLink is used directly, without TKassio, to test the component's reader on the fake
    // line.
    kassio::SerialLink link(kassio::SerialSettings{line.slavePath(), 115200});
    QCOMPARE(link.open(0, nullptr), 0);
    kassio::Request request;
    request.sequence = 5;
    request.method = kassio::MethodId::GetShortECRStatus;
    QByteArray replyFrame;
    QCOMPARE(link.exchange(kassio::encodeRequest(request), replyFrame, 3000), 0);
    const kassio::FrameScan scan = kassio::scanFrame(replyFrame);
    QCOMPARE(scan.status, kassio::FrameStatus::Complete);
    const auto reply = kassio::decodeReply(scan.payload);
    QVERIFY(reply);
    // Sequence 5 shows the real reply was returned, not the abandoned start written before it.
    QCOMPARE(reply->sequence, 5);
}

// Paced answers take at least their wire time at the line's rate, ten bits a
// byte; a lower bound only, so a busy machine cannot make it fail.
void TestSerial::answersTakeWireTime()
{
    Emulator emulator;
    QVERIFY2(startPty(emulator, {"--baud", "9600"}, true), qPrintable(emulator.errors()));
    TKassio k;
    useSerial(k, emulator.com(), 9600, 10000);
    // This first call opens the port, so opening is not part of the timed call.
    QCOMPARE(k.GetShortECRStatus(), 0); // the port is open from here on
    QElapsedTimer t;
    t.start();
    QCOMPARE(k.GetECRStatus(), 0);
    const qint64 elapsed = t.elapsed();
    // ECROutput holds the reply as hex text; decoding it gives the reply's size in bytes.
    const qsizetype replyBytes = QByteArray::fromHex(k.ECROutput.toString().toLatin1()).size();
    QVERIFY(replyBytes > 20);
    // Ten bits a byte at 9600: a 48-byte reply gives 48 × 10 × 1000 / 9600 = 50 ms, and the check
    // asks for at least 45.
    const qint64 wireMs = replyBytes * 10 * 1000 / 9600;
    QVERIFY2(elapsed >= wireMs * 9 / 10,
             qPrintable(QStringLiteral("%1 bytes in %2 ms, wire time %3 ms").arg(replyBytes).arg(elapsed).arg(wireMs)));
}

void TestSerial::ptyLinkLifecycle()
{
    const QString link = m_env->path(QStringLiteral("ttyLife"));
    const QString state = m_env->path(QStringLiteral("life.db"));
    int com = 0;
    {
        Emulator killed;
        QVERIFY2(killed.start(state, {"--pty", link}), qPrintable(killed.errors()));
        com = killed.com();
        TKassio k;
        // Timeout 1000 leaves the 2000 ms bound room for the failure to be detected.
        useSerial(k, com, 115200, 1000);
        QCOMPARE(k.GetECRStatus(), 0);
        // The line goes dead under a connected component: a prompt failure.
        killed.kill();
        QElapsedTimer t;
        t.start();
        QCOMPARE(k.GetECRStatus(), kassio::rc::LinkLost);
        QVERIFY(t.elapsed() < 2000);
    }
    // A killed emulator leaves its link behind; the next one takes it over
    // with the same COM number, and a clean stop takes it away.
    QVERIFY(QFileInfo(link).isSymLink());
    Emulator next;
    // The same link and state file are reused, so the new emulator keeps the COM number.
    QVERIFY2(next.start(state, {"--pty", link}), qPrintable(next.errors()));
    QCOMPARE(next.com(), com);
    {
        TKassio k;
        useSerial(k, com, 115200, 5000);
        QCOMPARE(k.GetECRStatus(), 0);
    }
    // A clean stop removes the link, so neither a link nor anything else remains at its path.
    QVERIFY(next.terminate());
    QVERIFY(!QFileInfo(link).isSymLink());
    QVERIFY(!QFileInfo::exists(link));

    // Anything but a link at the path is not the emulator's to replace.
    const QString path = m_env->path(QStringLiteral("not-a-link"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();
    QProcess p;
    // The emulator is started by hand to read its exit code and error text; it must refuse the
    // path and exit with 1, leaving the file's contents untouched.
    p.start(QStringLiteral(KASSIO_EMULATOR_BIN), {"--port", "0", "--no-tape", "--state", state, "--pty", path});
    QVERIFY(p.waitForFinished(15000));
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("not a symbolic link")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("keep me"));
}

void TestSerial::enumerationListsThePseudoTerminal()
{
    Emulator emulator;
    QVERIFY2(startPty(emulator), qPrintable(emulator.errors()));
    // A link whose emulator is gone names no present port.
    const QString dangling = m_env->path(QStringLiteral("gone"));
    // A link to a target that does not exist stands for an emulator that is gone.
    QVERIFY(QFile::link(QStringLiteral("/nonexistent/pts"), dangling));
    // The dangling path still gets a COM number; the listing must omit it.
    const int danglingCom = kassio::PortMap::registerPath(dangling);
    QVERIFY(danglingCom > 0);

    TSerialPorts ports;
    ports.EnumPorts();
    const int index = ports.IndexOfComNumber(emulator.com());
    QVERIFY(index >= 0);
    const TSerialPortRec &rec = ports.Items(index);
    // Name is COM plus the number, and the friendly name ends with that number in brackets.
    QCOMPARE(rec.Name, QStringLiteral("COM%1").arg(emulator.com()));
    QVERIFY2(rec.FriendlyName.endsWith(QStringLiteral("(COM%1)").arg(emulator.com())), qPrintable(rec.FriendlyName));
    QCOMPARE(ComNumberOfFriendlyName(rec.FriendlyName), emulator.com());
    QVERIFY(!IsSkippedBySearch(rec));

    // The built-in emulator's entry appears in the listing with COM1 in its friendly name.
    const int builtIn = ports.IndexOfComNumber(kassio::PortMap::BuiltInEmulatorCom);
    QVERIFY(builtIn >= 0);
    QVERIFY(ports.Items(builtIn).FriendlyName.endsWith(QStringLiteral("(COM1)")));
    QCOMPARE(ports.IndexOfComNumber(danglingCom), -1);
    QCOMPARE(ports.IndexOfComNumber(-1), -1);
    // Every listed port's friendly name must yield back its own ComNumber.
    for (int i = 0; i < ports.Count(); ++i)
        QCOMPARE(ComNumberOfFriendlyName(ports.Items(i).FriendlyName), ports.Items(i).ComNumber);
    kassio::PortMap::removeUserEntry(danglingCom);

    // The port found is one the component can talk to.
    TKassio k;
    useSerial(k, rec.ComNumber, 115200, 5000);
    QCOMPARE(k.GetECRStatus(), 0);
}

void TestSerial::friendlyNameComNumber_data()
{
    QTest::addColumn<QString>("friendlyName");
    QTest::addColumn<int>("com");
    // Only COM followed by unsigned digits and a closing bracket counts; LPT in brackets anywhere
    // in the name gives -1.
    QTest::newRow("usb device") << QStringLiteral("USB Serial Device (COM3)") << 3;
    QTest::newRow("two digits") << QStringLiteral("Псевдотерминал /tmp/tty (COM200)") << 200;
    QTest::newRow("printer port") << QStringLiteral("ECP Printer Port (LPT1)") << -1;
    QTest::newRow("lpt anywhere") << QStringLiteral("Dual (LPT1) (COM4)") << -1;
    QTest::newRow("no com") << QStringLiteral("Modem") << -1;
    QTest::newRow("no closing bracket") << QStringLiteral("Port (COM12") << -1;
    QTest::newRow("not a number") << QStringLiteral("Port (COMx)") << -1;
    QTest::newRow("empty number") << QStringLiteral("Port (COM)") << -1;
    QTest::newRow("signed number") << QStringLiteral("Port (COM+5)") << -1;
}

void TestSerial::friendlyNameComNumber()
{
    QFETCH(QString, friendlyName);
    QFETCH(int, com);
    QCOMPARE(ComNumberOfFriendlyName(friendlyName), com);
}

void TestSerial::searchSkipsByVidPid_data()
{
    QTest::addColumn<QString>("hwStr");
    QTest::addColumn<int>("com");
    QTest::addColumn<int>("vid");
    QTest::addColumn<int>("pid");
    QTest::addColumn<bool>("skipped");
    // Vendor 0E8D is skipped with any product and product 2012 with any vendor, in either letter
    // case.
    QTest::newRow("vendor 0E8D") << QStringLiteral("USB\\VID_0E8D&PID_0003") << 5 << 0x0E8D << 0x0003 << true;
    QTest::newRow("vendor 0E8D lower case")
        << QStringLiteral("usb\\vid_0e8d&pid_7777&rev_0100") << 5 << 0x0E8D << 0x7777 << true;
    QTest::newRow("product 2012 of any vendor")
        << QStringLiteral("USB\\VID_1234&PID_2012") << 5 << 0x1234 << 0x2012 << true;
    QTest::newRow("register") << QStringLiteral("USB\\VID_2A03&PID_0043") << 5 << 0x2A03 << 0x0043 << false;
    QTest::newRow("no ids") << QStringLiteral("SERIAL\\ttyS0") << 34 << 0 << 0 << false;
    // A vendor that is not hex reads as 0 while the product is still read, and 2012 alone makes
    // the port skipped.
    QTest::newRow("vid not hex, pid 2012") << QStringLiteral("USB\\VID_0E8G&PID_2012") << 5 << 0 << 0x2012 << true;
    QTest::newRow("ids cut short") << QStringLiteral("USB\\VID_0E8") << 5 << 0 << 0 << false;
    // An 0x prefix is not hex digits, so both ids read as 0.
    QTest::newRow("hex prefix is no id") << QStringLiteral("USB\\VID_0x0E&PID_0x20") << 5 << 0 << 0 << false;
    // A port without a COM number is skipped even with ids that would otherwise pass.
    QTest::newRow("no COM number") << QStringLiteral("USB\\VID_2A03&PID_0043") << -1 << 0x2A03 << 0x0043 << true;
}

void TestSerial::searchSkipsByVidPid()
{
    QFETCH(QString, hwStr);
    QFETCH(int, com);
    QFETCH(int, vid);
    QFETCH(int, pid);
    QFETCH(bool, skipped);
    QCOMPARE(HardwareVid(hwStr), vid);
    QCOMPARE(HardwarePid(hwStr), pid);
    TSerialPortRec rec;
    rec.ComNumber = com;
    rec.Name = QStringLiteral("COM%1").arg(com);
    rec.HWStr = hwStr;
    QCOMPARE(IsSkippedBySearch(rec), skipped);
}

void TestSerial::announcesEverySecond()
{
    QUdpSocket receiver;
    // Port 0 binds a free port on localhost, which the emulator is told to announce to.
    QVERIFY(receiver.bind(QHostAddress::LocalHost, 0));
    Emulator emulator;
    QVERIFY2(emulator.start(m_env->path(QStringLiteral("announce.db")),
                            {"--announce", "--announce-port", QString::number(receiver.localPort())}),
             qPrintable(emulator.errors()));

    TKassio k;
    k.ConnectionType = 6;
    k.IPAddress = QStringLiteral("127.0.0.1");
    k.TCPPort = emulator.port();
    // The serial number is read over TCP to build the text each announcement must match exactly.
    QCOMPARE(k.ReadSerialNumber(), 0);
    const QString expected =
        QStringLiteral("SN:%1;IP:127.0.0.1;port:%2").arg(k.SerialNumber.trimmed()).arg(emulator.port());

    QList<qint64> arrivals;
    QElapsedTimer t;
    t.start();
    // Collects three datagrams or stops after ten seconds, whichever comes first.
    while (arrivals.size() < 3 && t.elapsed() < 10000) {
        // With nothing pending, waits up to 2 s for one; a wait that times out just loops until
        // the overall limit.
        if (!receiver.hasPendingDatagrams() && !receiver.waitForReadyRead(2000))
            continue;
        const QNetworkDatagram d = receiver.receiveDatagram();
        QCOMPARE(QString::fromLatin1(d.data()), expected);
        arrivals << t.elapsed();
    }
    QCOMPARE(arrivals.size(), 3);
    for (int i = 1; i < arrivals.size(); ++i) {
        const qint64 gap = arrivals[i] - arrivals[i - 1];
        // Consecutive announcements must be 700 to 1500 ms apart, about one second.
        QVERIFY2(gap > 700 && gap < 1500, qPrintable(QString::number(gap)));
    }
}

QTEST_GUILESS_MAIN(TestSerial)
#include "tst_serial.moc"
