// "CashControl" through its widgets: lines from TCP clients and UDP
// datagrams shown and counted, a line split across packets shown once, no
// client kept after it broke, 200 clients at once with garbage and silent
// ones among them, and a kassio-emulator sending its tape to the page.
#include "BenchFixture.h"
#include "EmulatorProcess.h"
#include "driver/Kassio.h"
#include "testbench/pages/other/CashControl.h"
#include "testbench/pages/other/WSockets.h"

#include <QLabel>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <memory>
#include <vector>

namespace {

// A port nobody listens on just now.
quint16 FreePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

bool Connect(QTcpSocket &socket, quint16 port)
{
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(5000);
}

// Sends the pieces one by one, each leaving before the next is written.
void SendPieces(QTcpSocket &socket, const QList<QByteArray> &pieces)
{
    for (const QByteArray &piece : pieces) {
        socket.write(piece);
        socket.waitForBytesWritten(1000);
        QTest::qWait(30);
    }
}

} // namespace

class TestCashControl : public QObject, BenchPageFixture<TfmCashControl>
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(StartFresh());
        OpenWindow();
    }
    void cleanup() { Finish(); }
    void splitLines_data();
    void splitLines();
    void tcpLineAcrossPacketsShownOnce();
    void pieces_data();
    void pieces();
    void udpDatagrams();
    void portInUse();
    void brokenClientsAreLetGo();
    void closeEndsClients();
    void twoHundredClients();
    void emulatorSendsItsTape();

private:
    quint16 OpenTcp()
    {
        const quint16 port = FreePort();
        Edit("edtPort")->setText(QString::number(port));
        Button("btnOpenPort")->click();
        return port;
    }
    QString Count() const { return Control<QLabel>("lblLineCount")->text(); }
    TTCPServer *Server() const { return FPage->findChild<TTCPServer *>(); }
};

void TestCashControl::splitLines_data()
{
    QTest::addColumn<QByteArray>("piece");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::newRow("crlf") << QByteArray("A\r\nB") << QList<QByteArray>{"A", "B"};
    QTest::newRow("break at end") << QByteArray("A\r\n") << QList<QByteArray>{"A"};
    QTest::newRow("no break") << QByteArray("abc") << QList<QByteArray>{"abc"};
    QTest::newRow("cr and lf alone") << QByteArray("A\rB\nC") << QList<QByteArray>{"A", "B", "C"};
    QTest::newRow("empty lines") << QByteArray("\n\nX") << QList<QByteArray>{"", "", "X"};
    QTest::newRow("lf cr is two breaks") << QByteArray("A\n\rB") << QList<QByteArray>{"A", "", "B"};
}

void TestCashControl::splitLines()
{
    QFETCH(QByteArray, piece);
    QFETCH(QList<QByteArray>, lines);
    QCOMPARE(SplitLines(piece), lines);
}

void TestCashControl::tcpLineAcrossPacketsShownOnce()
{
    const quint16 port = OpenTcp();
    QVERIFY(!Button("btnOpenPort")->isEnabled());
    QVERIFY(Button("btnClosePort")->isEnabled());
    QTcpSocket client;
    QVERIFY(Connect(client, port));
    // "ПРИХОД" in code page 866, cut in the middle of the word and between CR and LF.
    SendPieces(client, {QByteArray("\x8f\x90\x88"), QByteArray("\x95\x8e\x84\r"), QByteArray("\nИТОГ"),
                        QByteArray(" =10.00\r\n")});
    QTRY_COMPARE(Count(), QStringLiteral("2"));
    // The second line was in code page 866 too, so it reads differently; what
    // matters is that each line is whole and on its own.
    const QStringList lines = MemoText().split(u'\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QStringLiteral("ПРИХОД"));
    QVERIFY(lines[1].endsWith(QStringLiteral(" =10.00")));
}

void TestCashControl::pieces_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("show");
    QTest::addColumn<bool>("cp866");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("count");
    QTest::newRow("two lines") << QByteArray("A\r\nB") << true << true << QStringLiteral("A\nB") << QStringLiteral("2");
    QTest::newRow("no break, one line") << QByteArray("abc") << true << true << QStringLiteral("abc")
                                        << QStringLiteral("1");
    QTest::newRow("not shown, still counted") << QByteArray("A\nB\nC\n") << false << true << QString()
                                              << QStringLiteral("3");
    // Box drawing has no place in code page 1251.
    QTest::newRow("cp866 box drawing") << QByteArray("\xb0\xa0\r\n") << true << true << QStringLiteral("?а")
                                       << QStringLiteral("1");
    QTest::newRow("cp1251 as it is") << QByteArray("\xcf\xf0\xe8\r\n") << true << false << QStringLiteral("При")
                                     << QStringLiteral("1");
}

void TestCashControl::pieces()
{
    QFETCH(QByteArray, sent);
    QFETCH(bool, show);
    QFETCH(bool, cp866);
    QFETCH(QString, memo);
    QFETCH(QString, count);
    Box("chbShowData")->setChecked(show);
    Box("chbCP866")->setChecked(cp866);
    const quint16 port = OpenTcp();
    {
        QTcpSocket client;
        QVERIFY(Connect(client, port));
        client.write(sent);
        QVERIFY(client.waitForBytesWritten(1000));
        // An unfinished last line comes when the client goes.
        client.disconnectFromHost();
    }
    QTRY_COMPARE(Count(), count);
    QCOMPARE(MemoText(), memo);
    QTRY_COMPARE(Server()->ClientCount(), 0);
}

void TestCashControl::udpDatagrams()
{
    Control<QRadioButton>("rbUDP")->setChecked(true);
    Box("chbCP866")->setChecked(false);
    QUdpSocket probe;
    QVERIFY(probe.bind(QHostAddress::LocalHost, 0));
    const quint16 port = probe.localPort();
    probe.close();
    Edit("edtPort")->setText(QString::number(port));
    Button("btnOpenPort")->click();
    QUdpSocket sender;
    sender.writeDatagram("one\r\ntwo", QHostAddress::LocalHost, port);
    sender.writeDatagram("three", QHostAddress::LocalHost, port);
    QTRY_COMPARE(Count(), QStringLiteral("3"));
    QCOMPARE(MemoText(), QStringLiteral("one\ntwo\nthree"));
    // Opening again starts the count anew; closing stops the listening.
    Button("btnClosePort")->click();
    sender.writeDatagram("lost", QHostAddress::LocalHost, port);
    QTest::qWait(200);
    QCOMPARE(Count(), QStringLiteral("3"));
    Button("btnOpenPort")->click();
    QCOMPARE(Count(), QStringLiteral("0"));
}

void TestCashControl::portInUse()
{
    QTcpServer other;
    QVERIFY(other.listen(QHostAddress::Any, 0));
    Edit("edtPort")->setText(QString::number(other.serverPort()));
    Button("btnOpenPort")->click();
    QCOMPARE(FMessages.size(), 1);
    QVERIFY2(FMessages[0].text.contains(QStringLiteral("Address already in use")), qPrintable(FMessages[0].text));
    QVERIFY(Button("btnOpenPort")->isEnabled());
    QVERIFY(!Button("btnClosePort")->isEnabled());
    // A port that is not a number is refused before any socket is made.
    FMessages.clear();
    Edit("edtPort")->setText(QStringLiteral("70000"));
    Button("btnOpenPort")->click();
    QCOMPARE(FMessages.size(), 1);
    QVERIFY(Button("btnOpenPort")->isEnabled());
}

void TestCashControl::brokenClientsAreLetGo()
{
    const quint16 port = OpenTcp();
    QTcpSocket reset;
    QTcpSocket polite;
    QVERIFY(Connect(reset, port));
    QVERIFY(Connect(polite, port));
    QTRY_COMPARE(Server()->ClientCount(), 2);
    reset.write("kept\r\nhalf a li");
    QVERIFY(reset.waitForBytesWritten(1000));
    QTRY_COMPARE(Count(), QStringLiteral("1"));
    // A client that breaks off goes, and its unfinished line with it, shown once.
    reset.abort();
    QTRY_COMPARE(Server()->ClientCount(), 1);
    QTRY_COMPARE(Count(), QStringLiteral("2"));
    QCOMPARE(MemoText(), QStringLiteral("kept\nhalf a li"));
    // The other client goes on.
    polite.write("still here\n");
    QTRY_COMPARE(Count(), QStringLiteral("3"));
}

void TestCashControl::closeEndsClients()
{
    const quint16 port = OpenTcp();
    QTcpSocket client;
    QVERIFY(Connect(client, port));
    client.write("unfinished");
    QVERIFY(client.waitForBytesWritten(1000));
    QTRY_COMPARE(Server()->ClientCount(), 1);
    QTest::qWait(100);
    Button("btnClosePort")->click();
    QCOMPARE(Server()->ClientCount(), 0);
    QCOMPARE(Count(), QStringLiteral("1"));
    QCOMPARE(MemoText(), QStringLiteral("unfinished"));
    QTRY_COMPARE(client.state(), QAbstractSocket::UnconnectedState);
    QVERIFY(Button("btnOpenPort")->isEnabled());
}

// 200 clients at once: 150 send their lines in random pieces, 25 send
// garbage and vanish, 25 connect and say nothing. Every good line arrives
// whole, and the garbage harms nothing.
void TestCashControl::twoHundredClients()
{
    Box("chbCP866")->setChecked(false);
    const quint16 port = OpenTcp();
    constexpr int Good = 150;
    constexpr int Garbage = 25;
    constexpr int Silent = 25;
    constexpr int LinesEach = 4;
    QRandomGenerator random(20261213);
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    for (int i = 0; i < Good + Garbage + Silent; ++i) {
        clients.push_back(std::make_unique<QTcpSocket>());
        clients.back()->connectToHost(QHostAddress::LocalHost, port);
    }
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(clients.begin(), clients.end(),
                                         [](const auto &c) { return c->state() == QAbstractSocket::ConnectedState; }),
                             20000);
    QTRY_COMPARE_WITH_TIMEOUT(Server()->ClientCount(), Good + Garbage + Silent, 20000);
    // Garbage: random bytes without a line break; these clients break off later.
    for (int i = Good; i < Good + Garbage; ++i) {
        QByteArray junk(int(random.bounded(1, 3000)), '\0');
        for (char &c : junk) {
            c = char(random.bounded(256));
            if (c == '\r' || c == '\n')
                c = 'x';
        }
        clients[i]->write(junk);
    }
    // Good clients in rounds, each line cut at a random place and its two
    // halves sent apart.
    for (int line = 0; line < LinesEach; ++line) {
        std::vector<QByteArray> rest(Good);
        for (int i = 0; i < Good; ++i) {
            const QByteArray text = QStringLiteral("client %1 line %2\r\n").arg(i).arg(line).toLatin1();
            const int cut = int(random.bounded(1, int(text.size())));
            clients[i]->write(text.left(cut));
            rest[i] = text.mid(cut);
        }
        QTest::qWait(20);
        for (int i = 0; i < Good; ++i)
            clients[i]->write(rest[i]);
        QTest::qWait(20);
    }
    for (int i = Good; i < Good + Garbage; ++i) {
        clients[i]->flush();
        clients[i]->abort();
    }
    // Every good line and one line of each garbage client.
    QTRY_COMPARE_WITH_TIMEOUT(Count(), QString::number(Good * LinesEach + Garbage), 30000);
    const QStringList shown = MemoText().split(u'\n');
    for (int i = 0; i < Good; ++i)
        for (int line = 0; line < LinesEach; ++line)
            QCOMPARE(shown.count(QStringLiteral("client %1 line %2").arg(i).arg(line)), 1);
    QTRY_COMPARE(Server()->ClientCount(), Good + Silent);
    Button("btnClosePort")->click();
    QCOMPARE(Server()->ClientCount(), 0);
}

// kassio-emulator with --send-tape feeds the page: what the register prints
// shows on the page as it prints.
void TestCashControl::emulatorSendsItsTape()
{
    const quint16 port = OpenTcp();
    EmulatorProcess emulator;
    QVERIFY2(emulator.start(FHome->filePath(QStringLiteral("register.db")),
                            {QStringLiteral("--send-tape"), QStringLiteral("127.0.0.1:%1").arg(port)}),
             qPrintable(emulator.errors()));
    QTRY_COMPARE(Server()->ClientCount(), 1);
    TKassio driver;
    driver.ConnectionType = 6;
    driver.IPAddress = QStringLiteral("127.0.0.1");
    driver.TCPPort = emulator.port();
    for (const QString &text : {QStringLiteral("Привет, касса"), QStringLiteral("ИТОГ =10.50")}) {
        driver.StringForPrinting = text;
        QCOMPARE(driver.PrintString(), 0);
    }
    QTRY_VERIFY_WITH_TIMEOUT(MemoText().split(u'\n').contains(QStringLiteral("ИТОГ =10.50")), 10000);
    const QStringList shown = MemoText().split(u'\n');
    QCOMPARE(shown.count(QStringLiteral("Привет, касса")), 1);
    QCOMPARE(Count(), QString::number(shown.size()));
    // The emulator going away leaves no client behind.
    emulator.kill();
    QTRY_COMPARE(Server()->ClientCount(), 0);
}

QTEST_MAIN(TestCashControl)
#include "tst_cashcontrol.moc"
