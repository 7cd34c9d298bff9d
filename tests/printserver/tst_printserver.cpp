// "Сервер печати" through its widgets: a second process holds a port on
// the print server while the page locks, force-unlocks and takes it; the
// driver's own port stays as it was; a deleted driver stays deleted.
#include "BenchFixture.h"
#include "driver/ResultCodes.h"
#include "testbench/pages/other/PrintServer.h"

#include <QComboBox>
#include <QProcess>

namespace {

// The other program, driven line by line.
class LockHolder
{
public:
    ~LockHolder()
    {
        FProcess.kill();
        FProcess.waitForFinished(5000);
    }
    bool Start()
    {
        FProcess.start(QStringLiteral(LOCKHOLDER_BIN), {});
        return FProcess.waitForStarted(5000) && Answer() == QStringLiteral("ready 0");
    }
    // The answer to one command.
    QString Ask(const QString &command)
    {
        FProcess.write((command + u'\n').toUtf8());
        return Answer();
    }
    void Kill()
    {
        FProcess.kill();
        FProcess.waitForFinished(5000);
    }
    qint64 Pid() const { return FProcess.processId(); }

private:
    QString Answer()
    {
        while (!FProcess.canReadLine())
            if (!FProcess.waitForReadyRead(10000))
                return QStringLiteral("no answer");
        return QString::fromUtf8(FProcess.readLine()).trimmed();
    }
    QProcess FProcess;
};

} // namespace

class TestPrintServer : public QObject, BenchPageFixture<TfmPrintServer>
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(StartFresh());
        // The locks live in the temporary folder: one of this test's own.
        qputenv("TMPDIR", QFile::encodeName(FHome->path()));
        OpenWindow();
    }
    void cleanup()
    {
        Finish();
        qunsetenv("TMPDIR");
    }
    void comList();
    void twoProcessesContend();
    void adminUnlocksAll();
    void localLockAndServerLockContend();
    void unknownServer();
    void deletedDriverStaysDeleted();

private:
    void ConnectToServer()
    {
        Edit("edtComputerName")->setText(QStringLiteral("localhost"));
        Click("btnServerConnect");
        QCOMPARE(Driver()->ResultCode, 0);
    }
    void ChoosePort(int number) { Control<QComboBox>("cbCOMNumber")->setCurrentIndex(number - 1); }
    int Code() const { return Driver()->ResultCode; }
};

void TestPrintServer::comList()
{
    auto *list = Control<QComboBox>("cbCOMNumber");
    QCOMPARE(list->count(), 256);
    QCOMPARE(list->itemText(0), QStringLiteral("COM1"));
    QCOMPARE(list->itemData(255).toInt(), 256);
}

void TestPrintServer::twoProcessesContend()
{
    LockHolder other;
    QVERIFY(other.Start());
    QCOMPARE(other.Ask(QStringLiteral("lock 5")), QStringLiteral("lock 0"));
    ConnectToServer();
    const int ownPort = Driver()->ComNumber;
    ChoosePort(5);
    Click("btnLockPort");
    QCOMPARE(Code(), kassio::rc::PortBusy);
    QVERIFY2(ResultPanel().contains(QString::number(other.Pid())), qPrintable(ResultPanel()));
    // Locking a port of the server leaves the driver's own port alone.
    QCOMPARE(Driver()->ComNumber, ownPort);

    // The administrator takes the port from the other program; the page gets it.
    Click("btnAdminUnlockPort");
    QCOMPARE(Code(), 0);
    Click("btnLockPort");
    QCOMPARE(Code(), 0);
    QCOMPARE(other.Ask(QStringLiteral("lock 5")), QStringLiteral("lock -3"));
    // The other program letting go of the lock it lost does not free the page's.
    QCOMPARE(other.Ask(QStringLiteral("unlock")), QStringLiteral("unlock 0"));
    QCOMPARE(other.Ask(QStringLiteral("lock 5")), QStringLiteral("lock -3"));
    // Another port is free meanwhile.
    QCOMPARE(other.Ask(QStringLiteral("lock 6")), QStringLiteral("lock 0"));

    Click("btnUnlockPort");
    QCOMPARE(Code(), 0);
    QCOMPARE(other.Ask(QStringLiteral("lock 5")), QStringLiteral("lock 0"));
    // A program that dies leaves a lock the next one takes over.
    other.Kill();
    Click("btnLockPort");
    QCOMPARE(Code(), 0);
    QCOMPARE(Driver()->ComNumber, ownPort);
}

void TestPrintServer::adminUnlocksAll()
{
    LockHolder other;
    QVERIFY(other.Start());
    QCOMPARE(other.Ask(QStringLiteral("lock 7")), QStringLiteral("lock 0"));
    ConnectToServer();
    ChoosePort(7);
    Click("btnLockPort");
    QCOMPARE(Code(), kassio::rc::PortBusy);
    Click("btnAdminUnlockPorts");
    QCOMPARE(Code(), 0);
    Click("btnLockPort");
    QCOMPARE(Code(), 0);
    // Disconnecting from the server lets go of its port.
    Click("btnServerDisconnect");
    QCOMPARE(other.Ask(QStringLiteral("lock 7")), QStringLiteral("lock 0"));
}

// The built-in emulator is the driver's COM1: a program holding COM1 on the
// print server keeps the page's own LockPort off it.
void TestPrintServer::localLockAndServerLockContend()
{
    LockHolder other;
    QVERIFY(other.Start());
    QCOMPARE(other.Ask(QStringLiteral("lock 1")), QStringLiteral("lock 0"));
    ChoosePort(1);
    Click("btnLockPort");
    QCOMPARE(Code(), kassio::rc::PortBusy);
    QCOMPARE(other.Ask(QStringLiteral("unlock")), QStringLiteral("unlock 0"));
    Click("btnLockPort");
    QCOMPARE(Code(), 0);
    QCOMPARE(other.Ask(QStringLiteral("lock 1")), QStringLiteral("lock -3"));
}

void TestPrintServer::unknownServer()
{
    Edit("edtComputerName")->setText(QStringLiteral("no-such-computer.invalid"));
    Click("btnServerConnect");
    QCOMPARE(Code(), kassio::rc::NoLink);
    QVERIFY(ResultPanel().contains(QStringLiteral("no-such-computer.invalid")));
}

void TestPrintServer::deletedDriverStaysDeleted()
{
    Click("btnCreateDriver");
    QVERIFY(DriverExists());
    QCOMPARE(Code(), 0);
    Driver()->Password = 4242;
    Click("btnDeleteDriver");
    QVERIFY(!DriverExists());
    QTest::qWait(50);
    QVERIFY(!DriverExists());
    // Showing the page again makes none either.
    FPage->UpdatePage();
    QVERIFY(!DriverExists());
    // The next action works on a fresh instance.
    Click("btnCreateDriver");
    QVERIFY(DriverExists());
    QVERIFY(Driver()->Password != 4242);
}

QTEST_MAIN(TestPrintServer)
#include "tst_printserver.moc"
