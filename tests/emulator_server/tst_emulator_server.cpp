// kassio-emulator over TCP, kassio-call, one state file used by several
// processes at once, and state files that are not a register's.
#include "EmulatorCalls.h"
#include "EmulatorProcess.h"

#include "driver/FrameCodec.h"
#include "driver/Kassio.h"
#include "driver/ResultCodes.h"
#include "driver/PortMap.h"
#include "emulator/EmulatedRegister.h"
#include "emulator/FiscalDrive.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <memory>

namespace {

// A kassio-emulator process on a free port, its tape on standard output.
class Emulator : public EmulatorProcess
{
public:
    // Only the tape mode is fixed here; each test gives start() the state file and any extra
    // arguments, such as --no-tape.
    Emulator() : EmulatorProcess(ShowTape) {}
};

// Outcome of one child process. exitCode stays -1 when the child timed out or did not exit
// normally, so a crash never compares equal to an expected 0, 1 or 2.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program to completion with a 30-second limit. An empty environment is never set, so the
// child inherits this process's own, including anything builtInDriver put there with qputenv.
Run runProgram(const QString &program, const QStringList &args, const QProcessEnvironment &env = {})
{
    QProcess p;
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    // On timeout the child is killed and reaped, so it cannot outlive the test, and err carries
    // "timed out" for the failure message.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("timed out");
        return r;
    }
    // exitCode() only means something after a normal exit, so an abnormal one is reported as -1.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Every kassio-call run inherits this process's environment, so the XDG homes set in initTestCase
// apply to it too.
Run kassioCall(const QStringList &args) { return runProgram(QStringLiteral(KASSIO_CALL_BIN), args); }

// ConnectionType 6 with IPAddress and TCPPort is the TCP setup each networked test starts from.
// hostByNameOrAddress overwrites the address and name afterwards, and other tests change the
// timeouts.
std::unique_ptr<TKassio> tcpDriver(int port)
{
    auto k = std::make_unique<TKassio>();
    k->ConnectionType = 6;
    k->IPAddress = QStringLiteral("127.0.0.1");
    k->TCPPort = port;
    return k;
}

// ConnectionType 0 with the reserved BuiltInEmulatorCom port selects the built-in emulator, which
// finds its file through KASSIO_EMULATOR_STATE. The variable is set process-wide before the driver
// is made and stays set until another call replaces it.
std::unique_ptr<TKassio> builtInDriver(const QString &stateFile)
{
    qputenv("KASSIO_EMULATOR_STATE", stateFile.toLocal8Bit());
    auto k = std::make_unique<TKassio>();
    k->ConnectionType = 0;
    k->ComNumber = kassio::PortMap::BuiltInEmulatorCom;
    return k;
}

// Opens the state file directly, outside any server, and keeps the tape's order.
// killedProcessLosesNothingAcknowledged relies on that order, while twoProcessesShareOneTape sorts
// it away.
QStringList tapeTexts(const QString &stateFile)
{
    emu::EmulatedRegister reg(stateFile);
    QStringList texts;
    for (const auto &line : reg.tape())
        texts << line.text;
    return texts;
}

// Returns a marker instead of an empty array when the file can't be opened, so a vanished file
// never compares equal to an empty file's earlier contents.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Truncates, so any earlier file at the path is replaced whole. An empty array makes the empty
// files used by the "empty" row and the reset case.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Another program's database, in rollback-journal mode as most are.
void foreignDatabase(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // Runs the statements with SQLite's default journal mode and then closes the handle, so no
    // -wal log is left beside the file. foreignFilesAreRefusedUntouched depends on that when it
    // checks that no log appears.
    QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// SQLite's header keeps the application id big-endian at offset 68.
quint32 applicationId(const QString &path)
{
    // A file shorter than the 72 bytes that reach the id yields 0. For example, bytes 12 34 56 78
    // at offsets 68 to 71 combine to 0x12345678, the marked database's id.
    const QByteArray b = contents(path);
    if (b.size() < 72)
        return 0;
    return quint32(quint8(b[68])) << 24 | quint32(quint8(b[69])) << 16 | quint32(quint8(b[70])) << 8 | quint8(b[71]);
}

// Encodes one GetShortECRStatus request for tests that write raw bytes to a socket instead of
// using a driver. The sequence lets halfFrameDoesNotBlockOthers match the reply to its request.
QByteArray shortStatusRequest(std::uint16_t sequence)
{
    kassio::Request r;
    r.sequence = sequence;
    r.method = kassio::MethodId::GetShortECRStatus;
    return kassio::encodeRequest(r);
}

} // namespace

// Each test function and data row gets its own state file under one temporary home, so no test
// sees another's register.
class TestEmulatorServer : public QObject
{
    Q_OBJECT

private:
    // Lives for the whole run, and also holds the config and data homes set in initTestCase.
    QTemporaryDir m_home;
    // Built from the running function and data tag, with spaces turned into underscores. For
    // example, tag "wrong checksum" of badClientIsClosedOthersGoOn gives
    // badClientIsClosedOthersGoOn-wrong_checksum.db. Repeated calls within one test return the
    // same path.
    QString stateFile() const
    {
        QString name = QString::fromLatin1(QTest::currentTestFunction());
        if (QTest::currentDataTag())
            name += u'-' + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
        return m_home.filePath(name + QStringLiteral(".db"));
    }

private slots:
    // Points the XDG homes into the temporary directory before any child starts, so children that
    // inherit this environment look up config and data there.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", m_home.filePath("data").toLocal8Bit());
    }

    // Over TCP the register is found by its network name unless the
    // address is asked for or no name is given.
    void hostByNameOrAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("useAddress");
        QTest::addColumn<int>("expected");
        // The address given is not the emulator's, so success here shows that the name, not the
        // address, was used.
        QTest::newRow("name") << "192.0.2.1" << "localhost" << false << 0;
        QTest::newRow("address asked for") << "127.0.0.1" << "no-such-host.invalid" << true << 0;
        QTest::newRow("no name") << "127.0.0.1" << "" << false << 0;
        // A name that does not resolve fails with PortUnavailable even though the address is
        // right: whenever a name is given and UseIPAddress is false, the name is used.
        QTest::newRow("unknown name") << "127.0.0.1" << "no-such-host.invalid" << false
                                      << static_cast<int>(kassio::rc::PortUnavailable);
    }

    void hostByNameOrAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        QFETCH(bool, useAddress);
        QFETCH(int, expected);
        Emulator emulator;
        QVERIFY(emulator.start(stateFile()));
        auto k = tcpDriver(emulator.port());
        k->IPAddress = address;
        k->ComputerName = name;
        k->UseIPAddress = useAddress;
        // Bounds the connection wait for the row whose name does not resolve.
        k->TCPConnectionTimeout = 2000;
        QCOMPARE(k->GetECRStatus(), expected);
    }

    void printStringShowsOnTape()
    {
        const QString file = stateFile();
        Emulator emulator;
        QVERIFY(emulator.start(file));
        auto k = tcpDriver(emulator.port());
        k->StringForPrinting = QStringLiteral("Привет");
        QCOMPARE(k->PrintString(), 0);
        QCOMPARE(k->ResultCode, 0);
        // Reading the file from this process while the server still holds it shows the line was
        // stored, not only printed.
        QVERIFY(tapeTexts(file).contains(QStringLiteral("Привет")));
        // The running emulator prints the tape as it grows.
        QTRY_VERIFY_WITH_TIMEOUT(emulator.output().contains(QStringLiteral("\nПривет\n")), 5000);
    }

    void statusMatchesBuiltInEmulator()
    {
        const QString file = stateFile();
        Emulator emulator;
        QVERIFY(emulator.start(file));
        auto remote = tcpDriver(emulator.port());
        // The built-in driver opens the same file the server is serving, so both sides read one
        // register at the same time.
        auto local = builtInDriver(file);
        QCOMPARE(remote->GetECRStatus(), 0);
        QCOMPARE(local->GetECRStatus(), 0);
        QCOMPARE(remote->ECRMode, local->ECRMode);
        QCOMPARE(remote->ECRModeDescription, local->ECRModeDescription);
        QVERIFY(!remote->ECRModeDescription.isEmpty());
        // A new register gets a random factory number: equal numbers mean one register.
        QCOMPARE(remote->SerialNumber, local->SerialNumber);
    }

    void injectedBusyThenSuccess_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("named method") << QStringLiteral("GetShortECRStatus");
        QTest::newRow("any method") << QStringLiteral("*");
    }
    void injectedBusyThenSuccess()
    {
        QFETCH(QString, method);
        const QString file = stateFile();
        Emulator emulator;
        QVERIFY(emulator.start(file));
        auto k = tcpDriver(emulator.port());
        // A successful call first, so the driver is already talking to the server before another
        // process changes the shared file.
        QCOMPARE(k->GetShortECRStatus(), 0);
        // Injected by another process while the server runs.
        const Run inject = runProgram(QStringLiteral(KASSIO_EMULATOR_BIN),
                                      {"--once", "--state", file, "--inject", method + QStringLiteral(":80:3")});
        QCOMPARE(inject.exitCode, 0);
        // "method:80:3" makes the next three matching calls answer 80, whether the method is named
        // or "*"; the fourth call goes through.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(k->GetShortECRStatus(), 80);
            QVERIFY(!k->ResultCodeDescription.isEmpty());
        }
        QCOMPARE(k->GetShortECRStatus(), 0);
    }

    void badClientIsClosedOthersGoOn_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text") << QByteArray("GET / HTTP/1.0\r\n\r\n");
        QByteArray badCrc = shortStatusRequest(1);
        // XOR with 0x5A changes the last byte, which this row treats as the checksum, and leaves
        // the frame's length as it was.
        badCrc[badCrc.size() - 1] = static_cast<char>(badCrc.back() ^ 0x5A);
        QTest::newRow("wrong checksum") << badCrc;
        QTest::newRow("oversized length") << QByteArray::fromHex("02FFFFFF7F");
        // 1 << 20, that is 1048576 bytes of 'x', with no frame in them at all.
        QTest::newRow("flood") << QByteArray(1 << 20, 'x');
    }
    void badClientIsClosedOthersGoOn()
    {
        QFETCH(QByteArray, bytes);
        Emulator emulator;
        QVERIFY(emulator.start(stateFile()));
        auto good = tcpDriver(emulator.port());
        QCOMPARE(good->GetShortECRStatus(), 0);

        QTcpSocket bad;
        bad.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(emulator.port()));
        QVERIFY(bad.waitForConnected(3000));
        bad.write(bytes);
        // Either the server has already closed the socket or it must close it within five seconds;
        // a server that kept the client open fails here.
        QVERIFY(bad.state() == QAbstractSocket::UnconnectedState || bad.waitForDisconnected(5000));

        QCOMPARE(good->GetShortECRStatus(), 0);
        QVERIFY(good->Connected); // the same connection, not a reopened one
    }

    void halfFrameDoesNotBlockOthers()
    {
        Emulator emulator;
        QVERIFY(emulator.start(stateFile()));
        const QByteArray frame = shortStatusRequest(7);
        QTcpSocket slow;
        slow.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(emulator.port()));
        QVERIFY(slow.waitForConnected(3000));
        // The first half (rounded down) is left waiting while another client is served.
        slow.write(frame.left(frame.size() / 2));
        QVERIFY(slow.waitForBytesWritten(3000));

        auto other = tcpDriver(emulator.port());
        // Bounds the other call's wait if the server were held up by the half-sent frame.
        other->Timeout = 2000;
        QCOMPARE(other->GetShortECRStatus(), 0);

        // The half frame was kept: the rest completes it.
        slow.write(frame.mid(frame.size() / 2));
        QByteArray received;
        kassio::FrameScan scan;
        // Reads until scanFrame reports a complete frame and fails on anything invalid; each pass
        // rescans everything received so far.
        while (scan.status != kassio::FrameStatus::Complete) {
            QVERIFY(slow.waitForReadyRead(3000));
            received += slow.readAll();
            scan = kassio::scanFrame(received);
            QVERIFY(scan.status != kassio::FrameStatus::Invalid);
        }
        const auto reply = kassio::decodeReply(scan.payload);
        QVERIFY(reply);
        // Sequence 7 ties this reply to the request that was split in two.
        QCOMPARE(reply->sequence, 7);
        QCOMPARE(reply->resultCode, 0);
    }

    void twoProcessesShareOneTape()
    {
        const QString file = stateFile();
        // 500 lines per process, so the tape must end with exactly 1000 lines, interleaved in any
        // order.
        constexpr int kLines = 500;
        // The register exists before both start, so they race on commands only.
        QCOMPARE(runProgram(QStringLiteral(KASSIO_EMULATOR_BIN), {"--once", "--state", file}).exitCode, 0);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KASSIO_EMULATOR_STATE"), file);
        QProcess a, b;
        // Both children are started before either is waited on, so their commands overlap on the
        // one file.
        for (auto [p, prefix] : {std::pair{&a, "A"}, std::pair{&b, "B"}}) {
            p->setProcessEnvironment(env);
            p->start(QStringLiteral(PRINT_LINES_BIN), {QString::fromLatin1(prefix), QString::number(kLines)});
        }
        QElapsedTimer took;
        took.start();
        QVERIFY(a.waitForFinished(60000));
        QVERIFY(b.waitForFinished(60000));
        QVERIFY2(a.exitCode() == 0, a.readAllStandardError().constData());
        QVERIFY2(b.exitCode() == 0, b.readAllStandardError().constData());
        qInfo("%d lines from two processes in %lld ms", 2 * kLines, took.elapsed());

        const QStringList tape = tapeTexts(file);
        // Exactly 2 * kLines entries: nothing lost and nothing written twice.
        QCOMPARE(tape.size(), 2 * kLines);
        QStringList expected;
        for (int i = 1; i <= kLines; ++i)
            expected << QStringLiteral("A-%1").arg(i) << QStringLiteral("B-%1").arg(i);
        // Sorting both lists compares them as multisets, since the interleaving of A and B lines
        // is not fixed. The order within each prefix is not checked here.
        QStringList sorted = tape;
        sorted.sort();
        expected.sort();
        QCOMPARE(sorted, expected);
        // The verifier must also find the counters consistent after the concurrent writes.
        QVERIFY2(emutest::violations(file).isEmpty(), qPrintable(emutest::violations(file)));
    }

    // A process killed with SIGKILL at any moment loses none of the commands
    // it had an answer for: each is committed before it is answered.
    void killedProcessLosesNothingAcknowledged()
    {
        const QString file = stateFile();
        QCOMPARE(runProgram(QStringLiteral(KASSIO_EMULATOR_BIN), {"--once", "--state", file}).exitCode, 0);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KASSIO_EMULATOR_STATE"), file);
        QProcess p;
        p.setProcessEnvironment(env);
        // A million tagged lines, far more than can finish, so the kill lands while the child is
        // still working.
        p.start(QStringLiteral(PRINT_LINES_BIN), {QStringLiteral("K"), QStringLiteral("1000000"), QStringLiteral("tags")});
        QVERIFY(p.waitForStarted(5000));
        QByteArray out;
        QElapsedTimer t;
        t.start();
        // Waits for 40 acknowledgements, for at most a minute, or until the child ends by itself.
        while (out.count('\n') < 40 && t.elapsed() < 60000 && p.state() == QProcess::Running) {
            p.waitForReadyRead(100);
            out += p.readAllStandardOutput();
        }
        p.kill();
        QVERIFY(p.waitForFinished(5000));
        // Collects output that was written before the kill but not yet read, so the last
        // acknowledged number is complete.
        out += p.readAllStandardOutput();
        // The last "ok N" line wins. Numbers only grow, so it is the highest count acknowledged.
        int acknowledged = 0;
        for (const QByteArray &line : out.split('\n'))
            if (line.startsWith("ok "))
                acknowledged = line.mid(3).toInt();
        QVERIFY2(acknowledged >= 40, p.readAllStandardError().constData());

        const QStringList tape = tapeTexts(file);
        // The tape may hold more lines than were acknowledged, since one can be committed but
        // unanswered when the kill lands, but never fewer. The first N lines must be K-1 to K-N in
        // order.
        QVERIFY(tape.size() >= acknowledged);
        for (int i = 1; i <= acknowledged; ++i)
            QCOMPARE(tape.at(i - 1), QStringLiteral("K-%1").arg(i));
        emu::EmulatedRegister reg(file);
        // A command runs on the reopened file before its drive is loaded, showing that the
        // register still answers after the kill.
        QCOMPARE(emutest::run(reg, kassio::MethodId::GetShortECRStatus).resultCode, 0);
        // print_lines sent one tag per line into the registration report it left open, so
        // pendingTags holds at least one per acknowledged line, and tag N carries value N. With 40
        // acknowledged, tags[39] must read "40".
        const QJsonArray tags = emu::FiscalDrive::load(reg.snapshot(), QDateTime::currentDateTime()).pendingTags;
        QVERIFY(tags.size() >= acknowledged);
        QCOMPARE(tags.at(acknowledged - 1).toObject().value(u"value").toString(), QString::number(acknowledged));
        QVERIFY2(emutest::violations(file).isEmpty(), qPrintable(emutest::violations(file)));
    }

    // Refused by kassio-emulator and by the built-in emulator alike, each
    // naming the file and what it is, and not a byte of it changed.
    void foreignFilesAreRefusedUntouched_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // Each row pairs a kind of file with the words that both refusals must contain.
        QTest::newRow("empty") << "empty" << "пустой файл";
        QTest::newRow("text") << "text" << "file is not a database";
        QTest::newRow("unmarked database") << "unmarked" << "другой программы (таблицы people)";
        // 305419896, the id that the marked database sets, is 0x12345678 in hex.
        QTest::newRow("marked database") << "marked" << "application_id 0x12345678";
        // A database that has a user_version set but no tables at all.
        QTest::newRow("tables only") << "no tables" << "пустая база SQLite";
    }
    void foreignFilesAreRefusedUntouched()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString path = stateFile();
        if (kind == u"text")
            writeFile(path, QByteArray("name;phone\nИванов;123\n").repeated(200));
        else if (kind == u"unmarked")
            foreignDatabase(path, "CREATE TABLE people (name TEXT); INSERT INTO people VALUES ('Иванов')");
        else if (kind == u"marked")
            foreignDatabase(path, "PRAGMA application_id = 305419896; CREATE TABLE scalars (key, value)");
        else if (kind == u"no tables")
            foreignDatabase(path, "PRAGMA user_version = 7");
        else
            writeFile(path, {});
        // The earlier contents are taken after the file is written and before either emulator
        // touches it.
        const QByteArray before = contents(path);

        const Run run = runProgram(QStringLiteral(KASSIO_EMULATOR_BIN), {"--once", "--state", path});
        // kassio-emulator refuses with exit code 1.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(path) && run.err.contains(reason), qPrintable(run.err));

        const auto k = builtInDriver(path);
        // The built-in driver refuses the same file with PortUnavailable, and its description
        // carries the same path and reason.
        QCOMPARE(k->GetShortECRStatus(), kassio::rc::PortUnavailable);
        QVERIFY2(k->ResultCodeDescription.contains(path) && k->ResultCodeDescription.contains(reason),
                 qPrintable(k->ResultCodeDescription));

        // Both refusals leave every byte as it was, and neither creates a -wal log beside the
        // file.
        QCOMPARE(contents(path), before);
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
    }

    // A new register is made where no file is, or over an empty one only
    // when asked for; either way the file carries the mark.
    void newRegisterWhereNoFileOrWithReset()
    {
        const QString fresh = stateFile();
        // No file exists at this path yet, so --once makes a register there and exits.
        QCOMPARE(runProgram(QStringLiteral(KASSIO_EMULATOR_BIN), {"--once", "--state", fresh}).exitCode, 0);
        // The new file carries the application id that the emulator marks its registers with.
        QCOMPARE(applicationId(fresh), 0x4B615374u);
        const QString empty = m_home.filePath(QStringLiteral("reset-empty.db"));
        writeFile(empty, {});
        // Without --reset an empty file is refused, as the "empty" row shows; with it, a register
        // is made over the file.
        const Run reset = runProgram(QStringLiteral(KASSIO_EMULATOR_BIN), {"--reset", "--once", "--state", empty});
        QVERIFY2(reset.exitCode == 0, qPrintable(reset.err));
        QCOMPARE(applicationId(empty), 0x4B615374u);
        // Opened again, it is the same register, not another new one.
        QCOMPARE(runProgram(QStringLiteral(KASSIO_EMULATOR_BIN), {"--once", "--state", empty}).exitCode, 0);
    }

    // The log deleted while the server runs: the next write is refused with
    // the reason, nothing acknowledged before is lost to a kill -9, and the
    // server goes on with a log of its own.
    void walRemovedUnderRunningServer()
    {
        const QString path = stateFile();
        Emulator server;
        // --no-tape keeps the tape off standard output; the tape is read from the file at the end.
        QVERIFY(server.start(path, {"--no-tape"}));
        const auto driver = tcpDriver(server.port());
        TKassio &k = *driver;
        constexpr int kLines = 30;
        for (int i = 1; i <= kLines; ++i) {
            k.StringForPrinting = QStringLiteral("до-%1").arg(i);
            QCOMPARE(k.PrintString(), 0);
        }
        // The -wal log is removed while the server runs; remove() fails if no log existed, so the
        // test also proves the server was using one.
        QVERIFY(QFile::remove(path + QStringLiteral("-wal")));

        k.StringForPrinting = QStringLiteral("отказ");
        // The first write after the removal fails, and its description names the log.
        QVERIFY(k.PrintString() != 0);
        QVERIFY2(k.ResultCodeDescription.contains(QStringLiteral("журнал")), qPrintable(k.ResultCodeDescription));
        k.StringForPrinting = QStringLiteral("после");
        QCOMPARE(k.PrintString(), 0);
        // The server is killed before the tape is read, so the tape shows only what was committed.
        server.kill();

        QStringList expected;
        for (int i = 1; i <= kLines; ++i)
            expected << QStringLiteral("до-%1").arg(i);
        // Expected tape: до-1 to до-30 and then после, without the refused отказ.
        expected << QStringLiteral("после");
        QCOMPARE(tapeTexts(path), expected);
    }

    void propertiesPersistBetweenCalls_data()
    {
        QTest::addColumn<bool>("overTcp");
        QTest::newRow("built-in") << false;
        QTest::newRow("tcp") << true;
    }
    void propertiesPersistBetweenCalls()
    {
        QFETCH(bool, overTcp);
        const QString file = stateFile();
        Emulator emulator;
        // Only the TCP row needs a server; in the built-in row the emulator object is never
        // started.
        if (overTcp)
            QVERIFY(emulator.start(file, {"--no-tape"}));
        auto k = overTcp ? tcpDriver(emulator.port()) : builtInDriver(file);
        k->StringForPrinting = QStringLiteral("ещё раз");
        QCOMPARE(k->PrintString(), 0);
        QCOMPARE(k->PrintString(), 0); // not assigned again: the value still holds
        QCOMPARE(k->StringForPrinting, QStringLiteral("ещё раз"));
        // Two calls made two lines with the same text.
        QCOMPARE(tapeTexts(file).count(QStringLiteral("ещё раз")), 2);
    }

    void kassioCallReportsResult()
    {
        const QString file = stateFile();
        Emulator emulator;
        // The server starts with exactly one PrintString call set to fail with 80.
        QVERIFY(emulator.start(file, {"--inject", "PrintString:80:1"}));
        const QString tcp = QStringLiteral("127.0.0.1:%1").arg(emulator.port());

        const Run busy = kassioCall({"--tcp", tcp, "StringForPrinting=Строка 1", "PrintString"});
        // kassio-call exits 1 when the register answers with an error, and it still prints the
        // result lines.
        QCOMPARE(busy.exitCode, 1);
        QVERIFY2(busy.out.startsWith(QStringLiteral("ResultCode: 80\nResultCodeDescription: ")), qPrintable(busy.out));

        // The same call now succeeds, because the single injected failure was used up.
        const Run done = kassioCall({"--tcp", tcp, "--timeout", "3000", "StringForPrinting=Строка 1", "PrintString"});
        QCOMPARE(done.exitCode, 0);
        const QStringList lines = done.out.split(u'\n', Qt::SkipEmptyParts);
        // Exactly five lines: result code, description, ECRInput and ECROutput as hex starting
        // with 02, and OperatorNumber.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], QStringLiteral("ResultCode: 0"));
        QVERIFY(lines[1].startsWith(QStringLiteral("ResultCodeDescription: ")));
        QVERIFY(lines[2].startsWith(QStringLiteral("ECRInput: 02 ")));
        QVERIFY(lines[3].startsWith(QStringLiteral("ECROutput: 02 ")));
        QCOMPARE(lines[4], QStringLiteral("OperatorNumber: 30"));
        // Only the successful call left a line on the tape.
        QCOMPARE(tapeTexts(file), QStringList{QStringLiteral("Строка 1")});

        // The same register through the built-in emulator, with named outputs.
        emu::EmulatedRegister reg(file);
        // Property names given after the method are printed as "Name: value" lines and checked
        // against the register's own snapshot.
        const Run status = kassioCall({"--state", file, "GetECRStatus", "SerialNumber", "ECRMode"});
        QCOMPARE(status.exitCode, 0);
        QVERIFY2(status.out.contains(QStringLiteral("\nSerialNumber: %1\n").arg(reg.snapshot().serialNumber)),
                 qPrintable(status.out));
        QVERIFY(status.out.contains(QStringLiteral("\nECRMode: %1\n").arg(reg.snapshot().ecrMode)));
    }

    void kassioCallUsageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown method") << QStringList{"NoSuchMethod"} << "unknown method \"NoSuchMethod\"";
        QTest::newRow("unknown property") << QStringList{"NoSuchProp=1", "Beep"} << "unknown property \"NoSuchProp\"";
        QTest::newRow("unknown output") << QStringList{"Beep", "NoSuchOut"} << "unknown property \"NoSuchOut\"";
        QTest::newRow("bad integer") << QStringList{"Password=abc", "Beep"} << "bad value \"abc\" for property Password";
        QTest::newRow("bad date") << QStringList{"Date=31.02.2024", "Beep"} << "bad value \"31.02.2024\" for property Date";
        QTest::newRow("bad amount") << QStringList{"Summ1=12,3x", "Beep"} << "bad value \"12,3x\" for property Summ1";
        QTest::newRow("no method") << QStringList{"Password=30"} << "no method given";
        // A --tcp value without a port is refused before anything is called.
        QTest::newRow("bad port") << QStringList{"--tcp", "localhost", "Beep"} << "--tcp needs HOST:PORT";
    }
    void kassioCallUsageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // Every row adds --state, so only the argument error can stop the call.
        const Run r = kassioCall(QStringList{"--state", stateFile()} + args);
        // Usage errors exit with 2, apart from the 1 used for an error answered by the register.
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty()); // nothing was called
    }
};

// Creates a QCoreApplication only, since the tests use sockets and processes but no widgets.
QTEST_GUILESS_MAIN(TestEmulatorServer)
#include "tst_emulator_server.moc"
