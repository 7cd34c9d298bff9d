// The component's calling pattern against the built-in emulator and over
// links that fail.
#include "KassioTestEnv.h"

#include "driver/FrameCodec.h"
#include "driver/Kassio.h"
#include "driver/ResultCodes.h"
#include "emulator/DeviceCall.h"
#include "emulator/EmulatedRegister.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QtTest>

#include <atomic>
#include <future>
#include <thread>

// Unless a test sets a connection, TKassio instances reach the built-in emulator, whose state file
// is the one m_register has open. So a test can check the tape or inject faults through m_register
// and see the effect on calls made through TKassio.
class TestKassio : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void printStringReachesTape();
    void propertiesKeepTheirValues();
    void busyInjectionThenSuccess();
    void unmodelledMethodIsNotSupported();
    void operatorNumberFollowsPassword();
    void driverVersionIsRecentEnough();
    void tableWriteTakesTheInputAssignedLast();
    void linkErrors_data();
    void linkErrors();
    void silentPeerTimesOut();
    void peerClosingMidCallIsLinkLoss();
    void settingsAreShared();
    void oneInstanceFromTwoThreads();
    void frameCarriesTheMethodsInputsOnly_data();
    void frameCarriesTheMethodsInputsOnly();
    void largeTlvStaysWithItsCall();
    void replySetsDeclaredOutputsOnly_data();
    void replySetsDeclaredOutputsOnly();
    void strayHandlerIsLoud_data();
    void strayHandlerIsLoud();

private:
    std::unique_ptr<KassioTestEnv> m_env;
    // Points at the register for the default state file and is reset to the default model before
    // each test in init.
    std::shared_ptr<emu::EmulatedRegister> m_register;
};

// The request of the last call, read back from ECRInput.
static kassio::Request sentRequest(const TKassio &k)
{
    // ECRInput holds the sent frame as hex bytes separated by spaces. The spaces are removed
    // before decoding. A frame that does not decode yields an empty Request, so the test sees no
    // inputs.
    QString hex = k.ECRInput;
    hex.remove(u' ');
    const kassio::FrameScan scan = kassio::scanFrame(QByteArray::fromHex(hex.toLatin1()));
    const kassio::DecodedRequest d = kassio::decodeRequest(scan.payload);
    return d.ok ? d.request : kassio::Request{};
}

// A register on TCP that answers one request with the given outputs.
class OneAnswerPeer
{
public:
    // The thread listens on a free loopback port and publishes it through the promise, or 0 if
    // listening fails. It then waits up to 5 s for one client and reads until a whole frame
    // arrives. It answers with the given outputs and keeps the socket until the client
    // disconnects.
    explicit OneAnswerPeer(kassio::PropList outputs)
        : m_thread([this, outputs] {
              QTcpServer server;
              m_port.set_value(server.listen(QHostAddress::LocalHost) ? server.serverPort() : 0);
              if (!server.waitForNewConnection(5000))
                  return;
              QTcpSocket *s = server.nextPendingConnection();
              QByteArray buffer;
              kassio::FrameScan scan;
              // Bytes are collected until scanFrame stops reporting Incomplete or 5 s pass with
              // nothing to read.
              while (scan.status == kassio::FrameStatus::Incomplete && s->waitForReadyRead(5000)) {
                  buffer += s->readAll();
                  scan = kassio::scanFrame(buffer);
              }
              const kassio::DecodedRequest d = kassio::decodeRequest(scan.payload);
              kassio::Reply reply;
              // The reply carries the request's own sequence and raw method number, so the client
              // takes it as the answer to its call.
              reply.sequence = d.sequence;
              reply.method = d.rawMethod;
              reply.description = QStringLiteral("Ошибок нет");
              reply.props = outputs;
              s->write(kassio::encodeReply(reply));
              s->waitForBytesWritten(5000);
              // The socket stays open until the client hangs up, which the test does with
              // Disconnect, so the reply is not cut off.
              s->waitForDisconnected(5000);
          })
    {
    }
    // Joining waits for the thread. A test that never connects would hold here until the 5 s
    // accept wait ends.
    ~OneAnswerPeer() { m_thread.join(); }
    // Blocks until the thread has tried to listen. A std::promise hands out its future only once,
    // so this can be called once per peer.
    quint16 port() { return m_port.get_future().get(); }

private:
    std::promise<quint16> m_port;
    std::thread m_thread;
};

// ECRInput and ECROutput must be upper-case hex byte pairs separated by single spaces, starting
// with the byte 02.
static const QRegularExpression kHexFrame(QStringLiteral("^02( [0-9A-F]{2})+$"));

void TestKassio::initTestCase() { m_env = std::make_unique<KassioTestEnv>(); }

void TestKassio::init()
{
    // Resetting before each test gives every test an empty tape, no faults and default tables on
    // the shared state file.
    m_register = emu::EmulatedRegister::shared(emu::EmulatedRegister::defaultStateFile());
    QVERIFY(m_register->factoryReset(emu::defaultModelId()));
}

void TestKassio::printStringReachesTape()
{
    TKassio k;
    k.StringForPrinting = QStringLiteral("Привет");
    QCOMPARE(k.PrintString(), 0);
    QCOMPARE(k.ResultCode, 0);
    QVERIFY(!k.ResultCodeDescription.isEmpty());
    QVERIFY2(kHexFrame.match(k.ECRInput).hasMatch(), qPrintable(k.ECRInput));
    QVERIFY2(kHexFrame.match(k.ECROutput).hasMatch(), qPrintable(k.ECROutput));
    const auto tape = m_register->tape();
    // A single tape line also confirms that init left the tape empty.
    QCOMPARE(tape.size(), std::size_t(1));
    QCOMPARE(tape.back().text, QStringLiteral("Привет"));
}

void TestKassio::propertiesKeepTheirValues()
{
    TKassio k;
    k.StringForPrinting = QStringLiteral("строка");
    QCOMPARE(k.GetECRStatus(), 0);
    QCOMPARE(k.StringForPrinting, QStringLiteral("строка"));
    const int mode = k.ECRMode;
    QVERIFY(!k.ECRModeDescription.isEmpty());
    // Outputs stay until the next call that sets them; inputs are sent again.
    QCOMPARE(k.PrintString(), 0);
    QCOMPARE(k.ECRMode, mode);
    QCOMPARE(k.PrintString(), 0);
    const auto tape = m_register->tape();
    QCOMPARE(tape.size(), std::size_t(2));
    QCOMPARE(tape[0].text, QStringLiteral("строка"));
    QCOMPARE(tape[1].text, QStringLiteral("строка"));
}

void TestKassio::busyInjectionThenSuccess()
{
    // Three PrintString calls fail with 80. The description must be the emulator's own text for
    // that code.
    QVERIFY(m_register->injectFault(QStringLiteral("PrintString"), 80, 3));
    TKassio k;
    k.StringForPrinting = QStringLiteral("после занятости");
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(k.PrintString(), 80);
        QCOMPARE(k.ResultCodeDescription, emu::errorDescription(80));
    }
    // Other methods are not affected by a fault aimed at one.
    QCOMPARE(k.GetShortECRStatus(), 0);
    QCOMPARE(k.PrintString(), 0);
    // One line on the tape shows the three failed calls printed nothing.
    QCOMPARE(m_register->tape().size(), std::size_t(1));
}

void TestKassio::unmodelledMethodIsNotSupported()
{
    // A command this register does not know.
    TKassio k;
    QCOMPARE(k.InterruptFullReport(), kassio::rc::NotSupported);
    QCOMPARE(k.ResultCode, kassio::rc::NotSupported);
    QVERIFY(!k.ResultCodeDescription.isEmpty());
}

void TestKassio::operatorNumberFollowsPassword()
{
    TKassio k;
    // The operator number reported by the status follows the password, checked for 1 and 30.
    k.Password = 1;
    QCOMPARE(k.GetShortECRStatus(), 0);
    QCOMPARE(k.OperatorNumber, 1);
    k.Password = 30;
    QCOMPARE(k.GetShortECRStatus(), 0);
    QCOMPARE(k.OperatorNumber, 30);
}

void TestKassio::driverVersionIsRecentEnough()
{
    TKassio k;
    const auto version = std::make_tuple(k.DriverMajorVersion, k.DriverMinorVersion, k.DriverRelease, k.DriverBuild);
    QVERIFY(version >= std::make_tuple(4, 13, 0, 594));
    QCOMPARE(k.DriverVersion, QStringLiteral("%1.%2.%3.%4").arg(k.DriverMajorVersion).arg(k.DriverMinorVersion)
                                   .arg(k.DriverRelease).arg(k.DriverBuild));
}

void TestKassio::tableWriteTakesTheInputAssignedLast()
{
    // Find a writable number field in the first table.
    TKassio k;
    k.TableNumber = 1;
    QCOMPARE(k.GetTableStruct(), 0);
    const int fields = k.FieldNumber;
    int field = 0;
    for (int f = 1; f <= fields && !field; ++f) {
        k.FieldNumber = f;
        QCOMPARE(k.GetFieldStruct(), 0);
        // Number fields have FieldType 0. The range must hold more than two values so that both
        // low and low + 1 can be written. The comparison is unsigned, as the limits are.
        if (!k.FieldType && quint32(k.MAXValueOfField) > quint32(k.MINValueOfField) + 1)
            field = f;
    }
    QVERIFY2(field, "table 1 has no number field to write");
    const int low = k.MINValueOfField;

    k.RowNumber = 1;
    k.FieldNumber = field;
    QCOMPARE(k.ReadTable(), 0);
    // The table page writes numbers as text; a stale integer must not win.
    k.ValueOfFieldString = QString::number(low + 1);
    QCOMPARE(k.WriteTable(), 0);
    QCOMPARE(k.ReadTable(), 0);
    QCOMPARE(k.ValueOfFieldInteger, low + 1);
    // And an integer assigned after a read wins over the text the read left.
    k.ValueOfFieldInteger = low;
    QCOMPARE(k.WriteTable(), 0);
    QCOMPARE(k.ReadTable(), 0);
    QCOMPARE(k.ValueOfFieldString, QString::number(low));
}

void TestKassio::linkErrors_data()
{
    QTest::addColumn<int>("connectionType");
    QTest::addColumn<int>("comNumber");
    QTest::addColumn<int>("tcpPort");
    QTest::addColumn<int>("expected");
    // A port nobody listens on: bind one, note it, close it.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const int closedPort = probe.serverPort();
    probe.close();
    QTest::newRow("remote port type 1") << 1 << 1 << 0 << kassio::rc::ConnectionTypeUnsupported;
    QTest::newRow("remote port type 2") << 2 << 1 << 0 << kassio::rc::ConnectionTypeUnsupported;
    QTest::newRow("unmapped COM port") << 0 << 250 << 0 << kassio::rc::PortUnavailable;
    QTest::newRow("TCP port closed") << 6 << 1 << closedPort << kassio::rc::PortUnavailable;
    // 70000 is beyond the 16-bit range of TCP ports.
    QTest::newRow("TCP port out of range") << 6 << 1 << 70000 << kassio::rc::PortUnavailable;
}

void TestKassio::linkErrors()
{
    QFETCH(int, connectionType);
    QFETCH(int, comNumber);
    QFETCH(int, tcpPort);
    QFETCH(int, expected);
    TKassio k;
    k.ConnectionType = connectionType;
    k.ComNumber = comNumber;
    k.IPAddress = QStringLiteral("127.0.0.1");
    k.TCPPort = tcpPort;
    // With a 500 ms timeout every case must fail within 3 s. Apart from an unsupported connection
    // type, the description must begin with "Нет связи".
    k.Timeout = 500;
    QElapsedTimer t;
    t.start();
    QCOMPARE(k.GetECRStatus(), expected);
    QVERIFY(t.elapsed() < 3000);
    QCOMPARE(k.ResultCode, expected);
    QVERIFY(k.ResultCodeDescription.startsWith(QStringLiteral("Нет связи"))
            || expected == kassio::rc::ConnectionTypeUnsupported);
    // No answer was received, so ECROutput stays empty and the instance is not left connected.
    QVERIFY(k.ECROutput.isEmpty());
    QVERIFY(!k.Connected);
}

void TestKassio::silentPeerTimesOut()
{
    // The peer accepts the connection but never answers.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    TKassio k;
    k.ConnectionType = 6;
    k.IPAddress = QStringLiteral("127.0.0.1");
    k.TCPPort = silent.serverPort();
    // A 300 ms timeout against a peer that never answers. The failure must come no sooner than
    // about that and well before 2 s.
    k.Timeout = 300;
    QElapsedTimer t;
    t.start();
    QCOMPARE(k.GetShortECRStatus(), kassio::rc::NoLink);
    QVERIFY(t.elapsed() >= 250);
    QVERIFY(t.elapsed() < 2000);
    QCOMPARE(k.ResultCodeDescription, QStringLiteral("Нет связи"));
    // The request was sent, so ECRInput is filled, while no reply came back.
    QVERIFY(!k.ECRInput.isEmpty());
    QVERIFY(k.ECROutput.isEmpty());
}

void TestKassio::peerClosingMidCallIsLinkLoss()
{
    // The peer reads the request and hangs up without answering.
    std::promise<quint16> port;
    // The peer reads one request and closes the socket without answering.
    std::thread peer([&port] {
        QTcpServer server;
        port.set_value(server.listen(QHostAddress::LocalHost) ? server.serverPort() : 0);
        if (server.waitForNewConnection(5000)) {
            QTcpSocket *s = server.nextPendingConnection();
            s->waitForReadyRead(5000);
            s->close();
        }
    });
    TKassio k;
    k.ConnectionType = 6;
    k.IPAddress = QStringLiteral("127.0.0.1");
    k.TCPPort = port.get_future().get();
    // The timeout is 5 s, but the call must end within 4 s: the close has to be seen as link loss,
    // not waited out as a timeout.
    k.Timeout = 5000;
    QElapsedTimer t;
    t.start();
    const int code = k.GetShortECRStatus();
    // Joining before the checks makes sure the peer thread has finished, whatever the outcome.
    peer.join();
    QCOMPARE(code, kassio::rc::LinkLost);
    QVERIFY(t.elapsed() < 4000);
    QVERIFY(k.ResultCodeDescription.startsWith(QStringLiteral("Нет связи")));
    QVERIFY(!k.Connected);
}

void TestKassio::settingsAreShared()
{
    {
        TKassio k;
        k.ConnectionType = 6;
        k.IPAddress = QStringLiteral("10.0.0.5");
        k.TCPPort = 7000;
        k.Password = 1;
        // saveSettings stores the connection, and a new instance created after this one is gone
        // starts with the same values.
        k.saveSettings();
    }
    TKassio other;
    QCOMPARE(other.ConnectionType, 6);
    QCOMPARE(other.IPAddress, QStringLiteral("10.0.0.5"));
    QCOMPARE(other.TCPPort, 7000);
    QCOMPARE(other.Password, 1);
    // Put the built-in emulator back for the other tests.
    other.ConnectionType = 0;
    // Connection type 0 and password 30 are written back so that later tests again reach the
    // built-in emulator with the usual password.
    other.Password = 30;
    other.saveSettings();
}

void TestKassio::oneInstanceFromTwoThreads()
{
    // A worker calls while the user interface thread calls too and
    // disconnects: each call waits for the running one, none loses its link.
    TKassio k;
    constexpr int rounds = 100;
    std::atomic<int> failures = 0;
    // The worker thread and the main thread share one instance for 100 rounds each. Any nonzero
    // result is counted, and the atomic counter lets both threads add to it.
    std::thread worker([&] {
        for (int i = 0; i < rounds; ++i)
            if (k.GetShortECRStatus() != 0)
                ++failures;
    });
    for (int i = 0; i < rounds; ++i) {
        if (k.Disconnect() != 0)
            ++failures;
        if (k.GetECRStatus() != 0)
            ++failures;
    }
    worker.join();
    QCOMPARE(failures.load(), 0);
}

void TestKassio::frameCarriesTheMethodsInputsOnly_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QStringList>("sent");
    // The expected lists are in sorted order, because the test sorts the sent names before
    // comparing them.
    QTest::newRow("no inputs") << "Beep" << QStringList{"Password"};
    QTest::newRow("table") << "ReadTable" << QStringList{"FieldNumber", "Password", "RowNumber", "TableNumber"};
    QTest::newRow("register") << "GetCashReg" << QStringList{"Password", "RegisterNumber"};
    QTest::newRow("TLV") << "FNSendTLV" << QStringList{"Password", "TLVData"};
}

void TestKassio::frameCarriesTheMethodsInputsOnly()
{
    QFETCH(QString, method);
    QFETCH(QStringList, sent);
    // Inputs of other methods, assigned and left behind.
    TKassio k;
    // Inputs of other methods are assigned and left behind. None of them may travel in the frame
    // of the method under test.
    k.StringForPrinting = QStringLiteral("чек");
    k.TLVData = QByteArray("\x01\x02\x03", 3);
    k.TableNumber = 2;
    k.RowNumber = 1;
    k.FieldNumber = 1;
    k.RegisterNumber = 5;
    k.Department = 3;
    k.TagNumber = 1008;
    // The method is looked up by its name from the data row, and the instance calls it through the
    // result.
    k.call(*kassio::findMethod(method.toStdString()));
    QStringList names;
    for (const auto &p : sentRequest(k).props)
        names << kassio::propName(p.id);
    names.sort();
    QCOMPARE(names, sent);
}

void TestKassio::largeTlvStaysWithItsCall()
{
    TKassio plain;
    QCOMPARE(plain.GetShortECRStatus(), 0);
    const qsizetype plainSize = plain.ECRInput.size();

    TKassio k;
    // 3000 bytes written as hex pairs with spaces take about three characters each, hence the
    // check for more than 9000 characters.
    k.TLVData = QByteArray(3000, '\x5A');
    k.FNSendTLV();
    QVERIFY2(k.ECRInput.size() > 3 * 3000, "the TLV data travel with their own call");
    QCOMPARE(k.GetShortECRStatus(), 0);
    // The next call's frame must be exactly as long as a plain status call's, so the TLV data did
    // not travel with it.
    QCOMPARE(k.ECRInput.size(), plainSize);
}

void TestKassio::replySetsDeclaredOutputsOnly_data()
{
    using kassio::PropId;
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("result");
    // ECRAdvancedMode is accepted because it is an output of GetShortECRStatus. The other two rows
    // name properties that the method does not declare as outputs.
    QTest::newRow("declared output") << int(PropId::ECRAdvancedMode) << QVariant(3) << 0;
    QTest::newRow("input of another method") << int(PropId::StringForPrinting) << QVariant(QStringLiteral("чужое"))
                                              << kassio::rc::BadAnswer;
    QTest::newRow("output of another method") << int(PropId::SerialNumber) << QVariant(QStringLiteral("0000000000000001"))
                                               << kassio::rc::BadAnswer;
}

void TestKassio::replySetsDeclaredOutputsOnly()
{
    QFETCH(int, property);
    QFETCH(QVariant, value);
    QFETCH(int, result);
    // The reply sets ECRMode, an output of the method, beside the property
    // under test: a refused reply applies neither.
    const auto id = static_cast<kassio::PropId>(property);
    // The peer's reply sets ECRMode to 7 beside the property under test.
    OneAnswerPeer peer({{kassio::PropId::ECRMode, 7, false}, {id, value, false}});
    TKassio k;
    k.ConnectionType = 6;
    k.IPAddress = QStringLiteral("127.0.0.1");
    k.TCPPort = peer.port();
    k.Timeout = 3000;
    k.StringForPrinting = QStringLiteral("своё");
    k.SerialNumber = QStringLiteral("прежний");
    k.ECRMode = 1;
    // Known values are assigned first, so a refused reply can be shown to have changed nothing.
    const QVariant before = k.property(id);
    QCOMPARE(k.GetShortECRStatus(), result);
    if (result == 0) {
        QCOMPARE(k.property(id), value);
        QCOMPARE(k.ECRMode, 7);
    } else {
        QCOMPARE(k.property(id), before);
        QCOMPARE(k.ECRMode, 1);
        // A refused reply must name the offending property in its description.
        QVERIFY2(k.ResultCodeDescription.contains(kassio::propName(id)), qPrintable(k.ResultCodeDescription));
    }
    // Disconnecting ends the peer's wait for the client to hang up, so its thread can finish.
    k.Disconnect();
}

void TestKassio::strayHandlerIsLoud_data()
{
    QTest::addColumn<QString>("stray");
    QTest::addColumn<QString>("message");
    QTest::newRow("undeclared input") << "read" << "Beep: reads the undeclared input TableNumber";
    QTest::newRow("undeclared output") << "set" << "Beep: sets the undeclared output SerialNumber";
    QTest::newRow("wrong type") << "type" << "GetCashReg: sets a value of the wrong type (QString) to ContentsOfCashRegister";
}

void TestKassio::strayHandlerIsLoud()
{
    // The child process below plays a handler that strays from its method's
    // declaration: a checked build (the test builds) stops at once.
    QFETCH(QString, stray);
    QFETCH(QString, message);
    QProcess child;
    // The test runs its own executable with --stray-handler, so a stop in the checked build ends
    // only the child.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--stray-handler"), stray});
    QVERIFY(child.waitForFinished(30000));
    const QString err = QString::fromUtf8(child.readAllStandardError());
    QVERIFY2(err.contains(message), qPrintable(err));
#ifdef KASSIO_CHECK_DECLARATIONS
    // With declaration checks built in, the child must crash or exit with an error. Without them
    // it must run to the end. Either way the message is expected on stderr.
    QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
#else
    QCOMPARE(child.exitCode(), 0);
#endif
}

// A handler's stray, run in a child process by strayHandlerIsLoud.
static int playStrayHandler(const char *stray)
{
    using kassio::MethodId;
    using P = kassio::PropId;
    // Each case builds a DeviceCall with no inputs and does one thing its method does not declare.
    // It reads an input Beep lacks, sets an output Beep lacks, or gives GetCashReg's register
    // contents a string.
    if (qstrcmp(stray, "read") == 0)
        emu::DeviceCall(MethodId::Beep, {}).i(P::TableNumber);
    else if (qstrcmp(stray, "set") == 0)
        emu::DeviceCall(MethodId::Beep, {}).set(P::SerialNumber, QStringLiteral("1"));
    else
        emu::DeviceCall(MethodId::GetCashReg, {}).set(P::ContentsOfCashRegister, QStringLiteral("много"));
    return 0;
}

int main(int argc, char *argv[])
{
    // The child mode is checked before QCoreApplication and QTest are set up, so the option never
    // reaches the test runner's argument parsing.
    if (argc == 3 && qstrcmp(argv[1], "--stray-handler") == 0)
        return playStrayHandler(argv[2]);
    QCoreApplication app(argc, argv);
    TestKassio test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_kassio.moc"
