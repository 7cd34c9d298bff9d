// "Поиск устройства" driven through its button: kassio-emulator on a
// pseudo-terminal that answers at 9600 only, found on the port the
// component is set to and taken on at that rate; the built-in emulator
// found when the port set has nothing; a register over TCP found where the
// settings say, and not found once it is gone.
#include "BenchFixture.h"
#include "EmulatorProcess.h"

#include "driver/DeviceSearch.h"
#include "testbench/pages/connection/FindDevice.h"

class TestFindDevice : public QObject, BenchPageFixture<TfmFindDevice>
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(StartFresh());
        OpenWindow();
    }
    void cleanup() { Finish(); }

    void onThePortItIsSetTo();
    void elsewhereWhenThatPortIsEmpty();
    void overTcp();
};

void TestFindDevice::onThePortItIsSetTo()
{
    EmulatorProcess emulator;
    QVERIFY2(emulator.start(FHome->filePath(QStringLiteral("pty.db")),
                            {"--pty", FHome->filePath(QStringLiteral("tty")), "--baud", "9600"}),
             qPrintable(emulator.errors()));
    TDriver *driver = Driver();
    driver->ComNumber = emulator.com();
    driver->BaudRate = TKassioBaudrate::BaudrateToCode(115200);
    Click("btnRead");
    QCOMPARE(MemoText(), QStringLiteral("Устройство найдено.\nПорт: COM%1, Скорость: 9600").arg(emulator.com()));
    QCOMPARE(driver->BaudRate, TKassioBaudrate::BaudrateToCode(9600));
    // The connection is the one found: the register answers over the line.
    QCOMPARE(driver->GetECRStatus(), 0);
    QCOMPARE(driver->ComNumber, emulator.com());
}

void TestFindDevice::elsewhereWhenThatPortIsEmpty()
{
    TDriver *driver = Driver();
    driver->ComNumber = 250; // not mapped to anything
    Click("btnRead");
    QCOMPARE(MemoText(), QStringLiteral("Устройство найдено.\nПорт: COM1, Скорость: 115200"));
    QCOMPARE(driver->ComNumber, 1);
    QCOMPARE(driver->GetECRStatus(), 0);
}

void TestFindDevice::overTcp()
{
    auto emulator = std::make_unique<EmulatorProcess>();
    QVERIFY2(emulator->start(FHome->filePath(QStringLiteral("tcp.db"))), qPrintable(emulator->errors()));
    TDriver *driver = Driver();
    driver->ConnectionType = 6;
    driver->IPAddress = QStringLiteral("127.0.0.1");
    driver->TCPPort = emulator->port();
    driver->Timeout = 500;
    Click("btnRead");
    QVERIFY2(MemoText().startsWith(QStringLiteral("Устройство найдено.")), qPrintable(MemoText()));
    QCOMPARE(driver->GetECRStatus(), 0);

    emulator.reset();
    Click("btnRead");
    QCOMPARE(MemoText(), QStringLiteral("Устройство не найдено."));
}

QTEST_MAIN(TestFindDevice)
#include "tst_finddevice.moc"
