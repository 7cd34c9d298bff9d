// "Связь", "Проверка связи", "Команда", "Тест" and "Расширенное" driven
// through their widgets against the built-in emulator.
#include "BenchFixture.h"
#include "FnFixture.h"
#include "testbench/pages/connection/Connection.h"
#include "testbench/pages/connection/ConnectionTest.h"
#include "testbench/pages/connection/LogicDevice.h"
#include "testbench/pages/other/Command.h"
#include "testbench/pages/other/ExtendedService.h"
#include "testbench/pages/other/Test.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

// Each private slot is one Qt Test case run against the six pages named in the fixture's template
// list; init and cleanup wrap every one of them, so no test relies on state left by another.
class TestLinkPages
    : public QObject,
      BenchPageFixture<TfmConnection, TfmConnectionTest, TfmCommand, TfmTest, TfmExtendedService, TfmLogicDevice>
{
    Q_OBJECT
private slots:
    // QVERIFY returns from init on failure, so OpenWindow is reached only after StartFresh has
    // succeeded, and the test then counts as failed.
    void init()
    {
        QVERIFY(StartFresh());
        OpenWindow();
    }
    // Qt Test calls cleanup after each test even when a check inside it failed, so Finish always
    // runs.
    void cleanup() { Finish(); }
    void tcpPortCode();
    void connectKeepsTcpPort();
    void exchangeParamsRoundTrip();
    void baudRateThePortCannotTake();
    void waits();
    void statusLoopCountsBusy();
    void statusLoopStopsOnError();
    void printTiming();
    void commandSend();
    void commandOddDigits();
    void commandScan();
    void scanAsksOffTheEmulator();
    void ping();
    void testCycleRunsItsCount();
    void testStopLeavesNoReceipt();
    void testStopOnErrorStops();
    void serviceTableNeedsServicePassword();
    void serviceCommands();
    void printForms();
    void logicalDevicesSavedReopenedAndUsed();
};

// Interface index 4 enables the port code box and index 2 disables it; code 0x70 (112) must show
// 28720 as the real port.
void TestLinkPages::tcpPortCode()
{
    auto *iface = Control<QComboBox>("cbPortNumber");
    auto *code = Control<QSpinBox>("seTCPPortCode");
    iface->setCurrentIndex(4);
    QVERIFY(code->isEnabled());
    iface->setCurrentIndex(2);
    QVERIFY(!code->isEnabled());
    iface->setCurrentIndex(4);
    code->setValue(0x70);
    QCOMPARE(Edit("edtTCPPortReal")->text(), QStringLiteral("28720"));
}

void TestLinkPages::connectKeepsTcpPort()
{
    // 7778 has no code of its own: connecting must not turn it into 4146.
    Driver()->TCPPort = 7778;
    // UpdatePage makes the page show the driver's current port before Connect is pressed.
    FPage->UpdatePage();
    QCOMPARE(Edit("edtTCPPortReal")->text(), QStringLiteral("7778"));
    Click("btnConnect");
    QCOMPARE(Driver()->TCPPort, 7778);
    QVERIFY(Box("chkConnected")->isChecked());
    Click("btnDisconnect");
    QVERIFY(!Box("chkConnected")->isChecked());
}

// After the set, the page's baud rate and code are overwritten, so a successful get must bring
// 0x70 back from the register and set the driver's TCPPort to 28720, the same pair tcpPortCode
// shows.
void TestLinkPages::exchangeParamsRoundTrip()
{
    Control<QComboBox>("cbPortNumber")->setCurrentIndex(4);
    Control<QComboBox>("cbBaudRate")->setCurrentIndex(5);
    Control<QSpinBox>("seTCPPortCode")->setValue(0x70);
    Click("btnSetExchangeParam");
    QCOMPARE(Driver()->ResultCode, 0);
    Control<QComboBox>("cbBaudRate")->setCurrentIndex(0);
    Control<QSpinBox>("seTCPPortCode")->setValue(0);
    Click("btnGetExchangeParam");
    QCOMPARE(Driver()->ResultCode, 0);
    QCOMPARE(Control<QSpinBox>("seTCPPortCode")->value(), 0x70);
    QCOMPARE(Driver()->TCPPort, 28720);
}

// Index 0 with baud index 9 is refused before any exchange: exactly one message names the rate and
// ECRInput stays empty.
void TestLinkPages::baudRateThePortCannotTake()
{
    Control<QComboBox>("cbPortNumber")->setCurrentIndex(0);
    Control<QComboBox>("cbBaudRate")->setCurrentIndex(9); // 921600 on RS-232
    Click("btnSetExchangeParam");
    QCOMPARE(FMessages.size(), 1);
    QVERIFY(FMessages.first().text.contains(QStringLiteral("921600")));
    QVERIFY(Driver()->ECRInput.isEmpty());
}

// On an idle register all three waits return 0; once a receipt of type 0 is open, waiting for the
// receipt to close must fail, and CancelCheck closes that receipt before the test ends.
void TestLinkPages::waits()
{
    Click("btnWaitConnection");
    QCOMPARE(Driver()->ResultCode, 0);
    Click("btnWaitForPrinting");
    QCOMPARE(Driver()->ResultCode, 0);
    Click("btnWaitForCheckClose");
    QCOMPARE(Driver()->ResultCode, 0);
    QVERIFY(fnfixture::FiscalizeRegister(*Register()));
    QCOMPARE(Driver()->OpenSession(), 0);
    Driver()->CheckType = 0;
    QCOMPARE(Driver()->OpenCheck(), 0);
    Click("btnWaitForCheckClose");
    QVERIFY(Driver()->ResultCode != 0);
    Driver()->CancelCheck();
}

// Five GetDeviceMetrics faults with code 80 must show as exactly five errors; the loop runs in the
// background while QTRY_VERIFY and qWait keep the event loop turning.
void TestLinkPages::statusLoopCountsBusy()
{
    auto *page = Show<TfmConnectionTest>();
    Register()->injectFault(QStringLiteral("GetDeviceMetrics"), 80, 5);
    Press(page, "btnStart");
    QVERIFY(page->Running());
    QVERIFY(On<QPushButton>(page, "btnStop")->isEnabled());
    QVERIFY(!On<QPushButton>(page, "btnStart")->isEnabled());
    // The counters move while the loop runs.
    QTRY_VERIFY(On<QLineEdit>(page, "edtRepCount")->text().toInt() > 10);
    const int first = On<QLineEdit>(page, "edtRepCount")->text().toInt();
    QTest::qWait(1500);
    // A higher count 1.5 s after the first reading shows the loop keeps going rather than stopping
    // at some fixed number.
    QVERIFY(On<QLineEdit>(page, "edtRepCount")->text().toInt() > first);
    Press(page, "btnStop");
    // Stop is not immediate: QTRY_VERIFY polls until Running reports false.
    QTRY_VERIFY(!page->Running());
    QCOMPARE(On<QLineEdit>(page, "edtErrCount")->text(), QStringLiteral("5"));
    const int reps = On<QLineEdit>(page, "edtRepCount")->text().toInt();
    // The percentage is errors times 100 over repetitions with two decimals, for example 5 errors
    // in 200 repetitions gives "2.50".
    QCOMPARE(On<QLineEdit>(page, "edtErrPercent")->text(), QString::asprintf("%.2f", 500.0 / reps));
    QVERIFY(On<QLineEdit>(page, "edtTestTime")->text().toInt() >= 1);
    QVERIFY(On<QPushButton>(page, "btnStart")->isEnabled());
    QVERIFY(!On<QPushButton>(page, "btnStop")->isEnabled());
    QVERIFY(!Driver()->Connected); // the loop ends with Disconnect
}

// With stop on error set, the single GetShortECRStatus fault (the short request is chosen) must
// end the loop after its first repetition, so both counters read 1.
void TestLinkPages::statusLoopStopsOnError()
{
    auto *page = Show<TfmConnectionTest>();
    On<QCheckBox>(page, "chbStopOnError")->setChecked(true);
    On<QCheckBox>(page, "chbShortRequest")->setChecked(true);
    Register()->injectFault(QStringLiteral("GetShortECRStatus"), 80, 1);
    Press(page, "btnStart");
    QTRY_VERIFY(!page->Running());
    QCOMPARE(On<QLineEdit>(page, "edtErrCount")->text(), QStringLiteral("1"));
    QCOMPARE(On<QLineEdit>(page, "edtRepCount")->text(), QStringLiteral("1"));
}

// btnTestConnect must fill the print time on success; with the paper out the result code is
// non-zero, and the paper is put back before the test ends.
void TestLinkPages::printTiming()
{
    auto *page = Show<TfmConnectionTest>();
    Press(page, "btnTestConnect");
    QCOMPARE(Driver()->ResultCode, 0);
    QVERIFY(!On<QLineEdit>(page, "edtPrintTime")->text().isEmpty());
    // A print failure is what the result panel shows, though the cut follows.
    Register()->setPaperOut(true);
    Press(page, "btnTestConnect");
    QVERIFY(Driver()->ResultCode != 0);
    Register()->setPaperOut(false);
}

// The default frame is answered "13 00"; lower-case hex is accepted and the answer is shown in
// upper case; for "FE 77" the answer's second byte 0x37 equals the ResultCode 55.
void TestLinkPages::commandSend()
{
    auto *page = Show<TfmCommand>();
    QCOMPARE(On<QLineEdit>(page, "edtTxData")->text(), QStringLiteral("13 1E 00 00 00"));
    Press(page, "btnSend");
    QCOMPARE(Driver()->ResultCode, 0);
    QCOMPARE(On<QLineEdit>(page, "edtRxData")->text(), QStringLiteral("13 00"));
    On<QLineEdit>(page, "edtTxData")->setText(QStringLiteral("fe eb 00 00 00 00"));
    Press(page, "btnSend");
    QVERIFY(On<QLineEdit>(page, "edtRxData")->text().startsWith(QStringLiteral("FE 00 ")));
    On<QLineEdit>(page, "edtTxData")->setText(QStringLiteral("FE 77"));
    Press(page, "btnSend");
    QCOMPARE(Driver()->ResultCode, 55);
    QCOMPARE(On<QLineEdit>(page, "edtRxData")->text(), QStringLiteral("FE 37"));
}

// "1E0" leaves an odd number of hex digits, so exactly one message is shown and nothing reaches
// the register.
void TestLinkPages::commandOddDigits()
{
    auto *page = Show<TfmCommand>();
    On<QLineEdit>(page, "edtTxData")->setText(QStringLiteral("13 1E0 00"));
    Press(page, "btnSend");
    QCOMPARE(FMessages.size(), 1);
    QVERIFY(FMessages.first().text.contains(QStringLiteral("Нечётное число")));
    QVERIFY(Driver()->ECRInput.isEmpty());
}

void TestLinkPages::commandScan()
{
    auto *page = Show<TfmCommand>();
    // The emulator is scanned with no question asked; the memo holds a heading line followed by
    // one line per unsupported code in hex.
    Press(page, "btnUnsupported");
    QVERIFY(FMessages.isEmpty()); // the emulator is scanned without a question
    const QStringList lines = page->findChild<QPlainTextEdit *>(QStringLiteral("Memo"))->toPlainText().split(u'\n');
    QCOMPARE(lines.first(), QStringLiteral("Неподдерживаемые команды"));
    QVERIFY(!lines.contains(QStringLiteral("16")));
    QVERIFY(!lines.contains(QStringLiteral("13")));
    QVERIFY(!lines.contains(QStringLiteral("10")));
    QVERIFY(lines.contains(QStringLiteral("00")));
    QCOMPARE(lines.size(), 1 + 255 - 3); // all but 16 (never sent), 10, 13 and FC (FE alone is unknown too)
}

// Off the emulator the scan first asks a question whose default is No; answering No must leave
// ECRInput and the memo empty, and ComNumber is set back to 1 afterwards.
void TestLinkPages::scanAsksOffTheEmulator()
{
    auto *page = Show<TfmCommand>();
    Driver()->ComNumber = 5; // not the built-in emulator
    FAnswer = QMessageBox::No;
    Press(page, "btnUnsupported");
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(FMessages.first().kind, TMessageKind::Question);
    QCOMPARE(FMessages.first().defaultButton, QMessageBox::No);
    // Declined: nothing went out, the memo is as it was.
    QVERIFY(Driver()->ECRInput.isEmpty());
    QVERIFY(page->findChild<QPlainTextEdit *>(QStringLiteral("Memo"))->toPlainText().isEmpty());
    Driver()->ComNumber = 1;
}

// A ping that succeeds shows result "0" and a positive time.
void TestLinkPages::ping()
{
    auto *page = Show<TfmCommand>();
    Press(page, "btnPing");
    QCOMPARE(Driver()->ResultCode, 0);
    QCOMPARE(On<QLineEdit>(page, "edtPingResult")->text(), QStringLiteral("0"));
    QVERIFY(On<QLineEdit>(page, "edtPingTime")->text().toInt() > 0);
}

// The cycle needs a fiscalized register with an open session; btnStart being enabled again marks
// the end of the run, awaited for up to 20 s, after exactly 2 repetitions and no errors.
void TestLinkPages::testCycleRunsItsCount()
{
    QVERIFY(fnfixture::FiscalizeRegister(*Register()));
    QCOMPARE(Driver()->OpenSession(), 0);
    auto *page = Show<TfmTest>();
    On<QLineEdit>(page, "edtCount")->setText(QStringLiteral("2"));
    Press(page, "btnStart");
    QTRY_VERIFY_WITH_TIMEOUT(On<QPushButton>(page, "btnStart")->isEnabled(), 20000);
    QCOMPARE(On<QLabel>(page, "lblRepCount")->text(), QStringLiteral("2"));
    QCOMPARE(On<QLabel>(page, "lblErrCount")->text(), QStringLiteral("0"));
    QVERIFY(Register()->snapshot().ecrMode != 8);
}

// Count 0 runs until stopped; the 300 ms wait lets at least one repetition finish before Stop is
// pressed.
void TestLinkPages::testStopLeavesNoReceipt()
{
    QVERIFY(fnfixture::FiscalizeRegister(*Register()));
    QCOMPARE(Driver()->OpenSession(), 0);
    auto *page = Show<TfmTest>();
    On<QLineEdit>(page, "edtCount")->setText(QStringLiteral("0")); // until stopped
    Press(page, "btnStart");
    QTest::qWait(300);
    Press(page, "btnStop");
    QTRY_VERIFY_WITH_TIMEOUT(On<QPushButton>(page, "btnStart")->isEnabled(), 20000);
    QVERIFY(On<QLabel>(page, "lblRepCount")->text().toInt() >= 1);
    QVERIFY(Register()->snapshot().ecrMode != 8);
}

// One GetCashReg fault with stop on error set ends the run after its first repetition, and the
// error label begins with the injected code 80; QVERIFY2 prints the label text if it does not.
void TestLinkPages::testStopOnErrorStops()
{
    QVERIFY(fnfixture::FiscalizeRegister(*Register()));
    QCOMPARE(Driver()->OpenSession(), 0);
    auto *page = Show<TfmTest>();
    On<QLineEdit>(page, "edtCount")->setText(QStringLiteral("5"));
    On<QCheckBox>(page, "chbStopOnError")->setChecked(true);
    Register()->injectFault(QStringLiteral("GetCashReg"), 80, 1);
    Press(page, "btnStart");
    QTRY_VERIFY_WITH_TIMEOUT(On<QPushButton>(page, "btnStart")->isEnabled(), 20000);
    QCOMPARE(On<QLabel>(page, "lblRepCount")->text(), QStringLiteral("1"));
    QCOMPARE(On<QLabel>(page, "lblErrCount")->text(), QStringLiteral("1"));
    QVERIFY2(On<QLabel>(page, "lblError")->text().startsWith(QStringLiteral("Ошибка: 80, ")),
             qPrintable(On<QLabel>(page, "lblError")->text()));
}

// The timeout button writes table 10, row 1, field 10 and gives the driver its own password back
// afterwards, even when the write fails with the injected code 80; written directly under the
// ordinary password, the same field is refused with 0x4F.
void TestLinkPages::serviceTableNeedsServicePassword()
{
    auto *page = Show<TfmExtendedService>();
    const int password = Driver()->Password;
    Press(page, "btnFNTimeout2");
    QCOMPARE(Driver()->ResultCode, 0);
    QCOMPARE(Driver()->Password, password);
    QCOMPARE(Driver()->ReadTableInt(10, 1, 10), 2);
    // The ordinary password does not write the service table.
    Driver()->TableNumber = 10;
    Driver()->RowNumber = 1;
    Driver()->FieldNumber = 10;
    Driver()->ValueOfFieldInteger = 30;
    QCOMPARE(Driver()->WriteTable(), 0x4F);
    // A failed write gives the driver's password back too.
    Register()->injectFault(QStringLiteral("WriteTable"), 80, 1);
    Press(page, "btnFNTimeout30");
    QCOMPARE(Driver()->ResultCode, 80);
    QCOMPARE(Driver()->Password, password);
    Press(page, "btnFNTimeout30");
    QCOMPARE(Driver()->ReadTableInt(10, 1, 10), 30);
}

// QVERIFY2 names the button whose command failed; btn100MbitOff runs last, so the register's
// ethernet100 setting must end up false.
void TestLinkPages::serviceCommands()
{
    auto *page = Show<TfmExtendedService>();
    Press(page, "btnBoardVersion");
    QCOMPARE(Driver()->ResultCode, 0);
    QVERIFY(On<QLineEdit>(page, "edtBoardVersion")->text().startsWith(QStringLiteral("BOARD ")));
    for (const char *name : {"btnDFU", "btnFormatSD", "btnLastDocumentDate", "btn100MbitOn", "btn100MbitOff"}) {
        Press(page, name);
        QVERIFY2(Driver()->ResultCode == 0, name);
    }
    QCOMPARE(Register()->snapshot().section(QStringLiteral("serviceCommands")).value(u"ethernet100").toBool(), false);
    Press(page, "btnOSUSupport");
    // The OSU query passes if it fills the field or reports an error; value 7 must format as
    // unknown.
    QVERIFY(!On<QLineEdit>(page, "edtOSUSupport")->text().isEmpty() || Driver()->ResultCode != 0);
    QCOMPARE(OsuSupportValueToString(7), QStringLiteral("7, Неизвестное значение"));
}

// The compact form sets table 1 field 16 to 3 and table 8 field 18 to 4; the classic form sets
// them back to 1 and table 8 field 24 to 5.
void TestLinkPages::printForms()
{
    auto *page = Show<TfmExtendedService>();
    Press(page, "btnCompactForm");
    QCOMPARE(Driver()->ResultCode, 0);
    QCOMPARE(Driver()->ReadTableInt(1, 1, 16), 3);
    QCOMPARE(Driver()->ReadTableInt(8, 1, 18), 4);
    Press(page, "btnClassicForm");
    QCOMPARE(Driver()->ResultCode, 0);
    QCOMPARE(Driver()->ReadTableInt(1, 1, 16), 1);
    QCOMPARE(Driver()->ReadTableInt(8, 1, 24), 5);
}

// Two devices are added and numbered 1 and 2; the second uses COM index 199 so that a reload
// cannot pass by chance.
void TestLinkPages::logicalDevicesSavedReopenedAndUsed()
{
    auto *page = Show<TfmLogicDevice>();
    On<QLineEdit>(page, "edtLDName")->setText(QStringLiteral("Касса 1"));
    On<QComboBox>(page, "cbLDComNumber")->setCurrentIndex(0); // COM1, the built-in emulator
    On<QComboBox>(page, "cbLDBaudrate")->setCurrentIndex(4);
    On<QLineEdit>(page, "edtLDTimeout")->setText(QStringLiteral("3"));
    Press(page, "btnAddLD");
    QCOMPARE(Driver()->ResultCode, 0);
    QCOMPARE(On<QLineEdit>(page, "edtLDNumber")->text(), QStringLiteral("1"));
    On<QLineEdit>(page, "edtLDName")->setText(QStringLiteral("Касса 2"));
    On<QComboBox>(page, "cbLDComNumber")->setCurrentIndex(199);
    Press(page, "btnAddLD");
    QCOMPARE(On<QLineEdit>(page, "edtLDNumber")->text(), QStringLiteral("2"));

    // A new window and a new driver instance find them in the settings.
    CloseWindow();
    // Closing the window and freeing the driver before reopening means the devices can only come
    // back from the saved settings.
    FreeDriver();
    OpenWindow();
    page = Show<TfmLogicDevice>();
    Press(page, "btnGetCountLD");
    QCOMPARE(On<QLineEdit>(page, "edtLDCount")->text(), QStringLiteral("2"));
    // Enumeration is by index, so index 1 returns the second device, "Касса 2", while GetParamLD
    // looks a device up by its number.
    On<QLineEdit>(page, "edtLDIndex")->setText(QStringLiteral("1"));
    Press(page, "btnEnumLD");
    QCOMPARE(On<QLineEdit>(page, "edtLDName")->text(), QStringLiteral("Касса 2"));
    QCOMPARE(On<QComboBox>(page, "cbLDComNumber")->currentIndex(), 199);
    On<QLineEdit>(page, "edtLDNumber")->setText(QStringLiteral("1"));
    Press(page, "btnGetParamLD");
    QCOMPARE(On<QLineEdit>(page, "edtLDName")->text(), QStringLiteral("Касса 1"));
    QCOMPARE(On<QComboBox>(page, "cbLDBaudrate")->currentIndex(), 4);

    // The active one is the connection.
    Driver()->ComNumber = 200;
    Press(page, "btnSetActiveLD");
    QCOMPARE(Driver()->ResultCode, 0);
    QCOMPARE(Driver()->ComNumber, 1);
    QCOMPARE(Driver()->BaudRate, 4);
    QCOMPARE(Driver()->GetECRStatus(), 0);
    Press(page, "btnGetActiveLD");
    QCOMPARE(On<QLineEdit>(page, "edtLDNumber")->text(), QStringLiteral("1"));

    // After device 2 is deleted the count drops to 1, and asking for number 2 again fails.
    On<QLineEdit>(page, "edtLDNumber")->setText(QStringLiteral("2"));
    Press(page, "btnDeleteLD");
    QCOMPARE(On<QLineEdit>(page, "edtLDCount")->text(), QStringLiteral("1"));
    Press(page, "btnGetParamLD");
    QVERIFY(Driver()->ResultCode != 0);
}

// QTEST_MAIN provides main and runs the slots; the moc include is needed because a Q_OBJECT class
// is declared in this .cpp file.
QTEST_MAIN(TestLinkPages)
#include "tst_linkpages.moc"
