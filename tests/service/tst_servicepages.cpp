// The "Сервис" pages driven through their widgets against the built-in
// emulator: the clock round trip, programming, the three clearings and what
// each takes back, the drawer, the authorisation key, reboot, and the tax
// officer's pages on the register with fiscal memory (password lock-out and
// release, fiscalization, shift records, ЭКЛЗ sums and activations).
#include "BenchFixture.h"
#include "emulator/History.h"
#include "emulator/model/Counters.h"
#include "testbench/pages/service/DateTime.h"
#include "testbench/pages/service/ServiceCommands.h"
#include "testbench/pages/service/TaxOfficer.h"
#include "testbench/pages/service/WriteSerial.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QSpinBox>
#include <QTimeEdit>

using namespace emu;

class TestServicePages : public QObject,
                         BenchPageFixture<TfmDateTime, TfmWriteSerial, TfmResetSettings, TfmCashDrawer, TfmAuthKey,
                                          TfmReboot, TfmTaxOfficer, TfmTaxOfficer2>
{
    Q_OBJECT
private slots:
    // Each test starts from a fresh emulator and an open window; a failed StartFresh aborts the
    // test here, so no test body runs against state left by another.
    void init()
    {
        QVERIFY(StartFresh());
        OpenWindow();
    }
    void cleanup() { Finish(); }

    void clockRoundTrip();
    void currentDateTimeStopsAtFirstFailure();
    void programming();
    void clearings_data();
    void clearings();
    void clearingRefusedInOpenShift();
    void drawerAuthKeyAndReboot();
    void taxPasswordLockOutAndRelease();
    void taxOfficerPagesAskNothingWithoutLock();
    void fullReportPrintsOnAndCanBeInterrupted();

private:
    // Reads the register's state anew on each call, so a check after a press sees that press,
    // while a saved copy such as before in clearings keeps the earlier state.
    RegisterState State() const { return Register()->snapshot(); }
    // An absent "service" section or authKey field gives an empty string, which the tests take as
    // no key written.
    QString ServiceKey() const { return State().section(QStringLiteral("service")).value(u"authKey").toString(); }
    template <class P>
    P *Page()
    {
        return Show<P>();
    }
    // The panel text starts with the code of the last call in parentheses; it stays empty when the
    // page made no call, as after a refused question.
    QString Result() const { return ResultPanel(); }
    // Only a panel beginning "(0)" passes, so an empty panel counts as a failure.
    static bool Ok(const QString &panel) { return panel.startsWith(QStringLiteral("(0)")); }
};

void TestServicePages::clockRoundTrip()
{
    // Date, confirmation and time are pressed in that order, and each must succeed before the
    // next; the confirmation compares against the date just set.
    auto *page = Page<TfmDateTime>();
    On<QDateEdit>(page, "dtpDate")->setDate(QDate(2031, 5, 17));
    On<QTimeEdit>(page, "dtpTime")->setTime(QTime(10, 20, 30));
    Press(page, "btnSetDate");
    QVERIFY2(Ok(Result()), qPrintable(Result()));
    Press(page, "btnConfirmDate");
    QVERIFY2(Ok(Result()), qPrintable(Result()));
    Press(page, "btnSetTime");
    QVERIFY2(Ok(Result()), qPrintable(Result()));
    // The register's clock is the computer's clock plus clockOffsetMs, so its time now is rebuilt
    // from the offset.
    const QDateTime shown = QDateTime::currentDateTime().addMSecs(State().clockOffsetMs);
    // off is the set time minus the register's time; the register runs on after the set, so off is
    // zero or negative, and above -5 allows up to four seconds for the test itself.
    const qint64 off = shown.secsTo(QDateTime(QDate(2031, 5, 17), QTime(10, 20, 30)));
    QVERIFY2(off <= 0 && off > -5, qPrintable(shown.toString(Qt::ISODate)));

    // A confirmation of another day than the one set is refused.
    On<QDateEdit>(page, "dtpDate")->setDate(QDate(2031, 5, 18));
    Press(page, "btnConfirmDate");
    QVERIFY2(Result().startsWith(QStringLiteral("(51)")), qPrintable(Result()));

    // The computer's clock: all three commands, the register then agrees.
    Press(page, "btnSetCurrentDateTime");
    QVERIFY2(Ok(Result()), qPrintable(Result()));
    // Setting from the computer's clock leaves an offset under five seconds either way, where the
    // round trip above left one of years.
    QVERIFY(qAbs(State().clockOffsetMs) < 5000);
    Press(page, "btnCurrentDate");
    // With the offset near zero, btnCurrentDate must bring today's date into the date edit.
    QCOMPARE(On<QDateEdit>(page, "dtpDate")->date(), QDate::currentDate());
    QVERIFY(!On<QLabel>(page, "lblClock")->text().isEmpty());
}

void TestServicePages::currentDateTimeStopsAtFirstFailure()
{
    // Three days in milliseconds, 3*24*3600*1000 = 259200000; the qint64 cast makes the whole
    // product 64-bit from its first factor.
    const qint64 days3 = qint64(3) * 24 * 3600 * 1000;
    QVERIFY(Register()->setClockOffset(days3));
    // The emulator answers SetDate with code 51, so the button's sequence fails at the date,
    // before the time is sent.
    QVERIFY(Register()->injectFault(QStringLiteral("SetDate"), 51, 1));
    Press(Page<TfmDateTime>(), "btnSetCurrentDateTime");
    QVERIFY(Result().startsWith(QStringLiteral("(51)")));
    QCOMPARE(State().clockOffsetMs, days3); // no SetTime after the failure
}

void TestServicePages::programming()
{
    auto *page = Page<TfmWriteSerial>();
    // Leading zeros must survive: the serial is stored as the text typed, not as a number.
    On<QLineEdit>(page, "edtSerialNumber")->setText(QStringLiteral("0012345678"));
    Press(page, "btnSetSerialNumber");
    QCOMPARE(State().serialNumber, QStringLiteral("0012345678"));
    // A serial of one blank is refused with code 51, and the check after it shows the stored
    // serial is untouched.
    On<QLineEdit>(page, "edtSerialNumber")->setText(QStringLiteral(" "));
    Press(page, "btnSetSerialNumber");
    QVERIFY(Result().startsWith(QStringLiteral("(51)")));
    QCOMPARE(State().serialNumber, QStringLiteral("0012345678"));

    // Both directions are pressed so the result cannot come from the default value of
    // pointPosition.
    On<QComboBox>(page, "cbPointPosition")->setCurrentIndex(0);
    Press(page, "btnSetPointPosition");
    QVERIFY(!State().pointPosition);
    On<QComboBox>(page, "cbPointPosition")->setCurrentIndex(1);
    Press(page, "btnSetPointPosition");
    QVERIFY(State().pointPosition);

    // The old password is checked; the new one has at most 8 digits.
    auto *old = On<QLineEdit>(page, "edtSCPassword");
    auto *next = On<QLineEdit>(page, "edtNewSCPassword");
    // Reads the stored service password from the state each time it is called; an absent field
    // gives 0.
    const auto stored = [this] { return State().section(QStringLiteral("service")).value(u"scPassword").toInt(); };
    // An old password of 0 is accepted for the first change, which stores 1234.
    old->setText(QStringLiteral("0"));
    next->setText(QStringLiteral("1234"));
    Press(page, "btnSetSCPassword");
    QVERIFY2(Ok(Result()), qPrintable(Result()));
    QCOMPARE(stored(), 1234);
    // The old field still holds 0, which no longer matches the stored 1234, so the change is
    // refused with code 79.
    next->setText(QStringLiteral("99"));
    Press(page, "btnSetSCPassword");
    QVERIFY(Result().startsWith(QStringLiteral("(79)")));
    old->setText(QStringLiteral("1234"));
    // The right old password with nine digits is refused with code 51, and 1234 stays.
    next->setText(QStringLiteral("123456789"));
    Press(page, "btnSetSCPassword");
    QVERIFY(Result().startsWith(QStringLiteral("(51)")));
    QCOMPARE(stored(), 1234);
    // The page's own conversion of "12a" fails and raises one message box; the stored password
    // stays 1234.
    next->setText(QStringLiteral("12a"));
    Press(page, "btnSetSCPassword");
    QCOMPARE(FMessages.size(), 1); // the conversion error, before any call
    QCOMPARE(stored(), 1234);
}

void TestServicePages::clearings_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("tables");   // back to the factory's
    QTest::addColumn<bool>("registers"); // the shift's and the register's sums cleared
    QTest::addColumn<bool>("service");  // the key and the service password gone
    // Rows read as: technological reset clears tables and registers but keeps the key; general
    // clearing only the registers; EEPROM all three.
    QTest::newRow("technological reset") << "btnResetSettings" << true << true << false;
    QTest::newRow("general clearing") << "btnResetSummary" << false << true << false;
    QTest::newRow("EEPROM") << "btnInitEEPROM" << true << true << true;
}

// A worn register (receipts over closed shifts, a changed table, a key):
// each clearing takes back what it clears and nothing else; the drive and
// the registers that count its documents stay.
void TestServicePages::clearings()
{
    QFETCH(QString, button);
    QFETCH(bool, tables);
    QFETCH(bool, registers);
    QFETCH(bool, service);
    // Six receipts over two shifts, all closed; writeHistory puts the reason for a failure into
    // why.
    History h;
    h.receipts = 6;
    h.shifts = 2;
    h.shiftOpen = false;
    QString why;
    QVERIFY2(writeHistory(*Register(), h, &why), qPrintable(why));
    // Each column gets something to clear: a changed table value (table 17, row 1, field 11 set to
    // 6), cash register 0 at 12345, and a service key.
    QVERIFY(Register()->modify([](RegisterState &s) {
        s.tableValues[{17, 1, 11}] = qint64(6);
        s.cashRegisters[0] = 12345;   // a register a clearing takes back
        s.setSection(QStringLiteral("service"), QJsonObject{{"authKey", "00112233445566778899AABBCCDDEEFF"}});
    }));
    const RegisterState before = State();
    // The drive's last document number must be the same after every clearing.
    const quint32 documents = Drive().lastDocumentNumber();
    // Collects the cash registers that model::keptByDrive marks, keyed by their number; a std::map
    // compares equal only when numbers and values all match.
    const auto keptByDrive = [](const RegisterState &s) {
        std::map<int, qint64> kept;
        for (const auto &[n, v] : s.cashRegisters)
            if (model::keptByDrive({model::Bank::Cash, n}))
                kept[n] = v;
        return kept;
    };
    // The kept set must not be empty, else the equality after the clearing would prove nothing.
    QVERIFY(!keptByDrive(before).empty());

    auto *page = Page<TfmResetSettings>();
    // Answering No: one question, with No as its default, and neither tables nor registers change.
    FAnswer = QMessageBox::No;
    Press(page, qPrintable(button));
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(FMessages[0].text, QStringLiteral("Вы уверены?"));
    QCOMPARE(FMessages[0].defaultButton, QMessageBox::No);
    QCOMPARE(State().tableValues, before.tableValues);
    QCOMPARE(State().cashRegisters, before.cashRegisters);

    FAnswer = QMessageBox::Yes;
    Press(page, qPrintable(button));
    QVERIFY2(Ok(Result()), qPrintable(Result()));
    const RegisterState after = State();
    // An empty tableValues map is how the state shows every table back at its factory values.
    QCOMPARE(after.tableValues.empty(), tables);
    // Register 0 is gone after a clearing that takes back registers and still there after one that
    // does not.
    QCOMPARE(after.cashRegisters.count(0) == 0, registers);
    // In every row the registers kept by the drive come through with their values.
    QCOMPARE(keptByDrive(after), keptByDrive(before));
    QCOMPARE(ServiceKey().isEmpty(), service);
    QCOMPARE(Drive().lastDocumentNumber(), documents);
    QCOMPARE(after.serialNumber, before.serialNumber);
}

void TestServicePages::clearingRefusedInOpenShift()
{
    // Only receipts are set, and shiftOpen is left at its default; the refusals with code 115
    // below depend on the shift staying open.
    History h;
    h.receipts = 2;
    QString why;
    QVERIFY2(writeHistory(*Register(), h, &why), qPrintable(why));
    QVERIFY(Register()->modify([](RegisterState &s) { s.tableValues[{17, 1, 11}] = qint64(6); }));
    const RegisterState before = State();
    // Yes answers every question, so each refusal comes from the register and not from the page.
    FAnswer = QMessageBox::Yes;
    auto *page = Page<TfmResetSettings>();
    for (const char *button : {"btnResetSettings", "btnResetSummary", "btnInitEEPROM"}) {
        Press(page, button);
        QVERIFY2(Result().startsWith(QStringLiteral("(115)")), qPrintable(Result()));
    }
    // All three presses together change neither the table value nor the registers.
    QCOMPARE(State().tableValues, before.tableValues);
    QCOMPARE(State().cashRegisters, before.cashRegisters);
}

void TestServicePages::drawerAuthKeyAndReboot()
{
    auto *drawer = Page<TfmCashDrawer>();
    // Drawer 5 is refused with code 51 and the drawer stays closed; drawer 1 opens it.
    On<QSpinBox>(drawer, "seDrawerNumber")->setValue(5);
    Press(drawer, "btnOpenDrawer");
    QVERIFY(Result().startsWith(QStringLiteral("(51)")));
    QVERIFY(!State().drawerOpen);
    On<QSpinBox>(drawer, "seDrawerNumber")->setValue(1);
    Press(drawer, "btnOpenDrawer");
    QVERIFY(State().drawerOpen);

    auto *reboot = Page<TfmReboot>();
    // The reboot closes the drawer opened above in the emulator's state.
    Press(reboot, "btnRebootKKT");
    QVERIFY2(Ok(Result()), qPrintable(Result()));
    QVERIFY(!State().drawerOpen);

    auto *auth = Page<TfmAuthKey>();
    auto *key = On<QLineEdit>(auth, "edtAuthKey");
    // Eight hex digits with blanks are refused with code 51.
    key->setText(QStringLiteral("00 11 22 33"));
    Press(auth, "btnWriteAuthKey");
    QVERIFY(Result().startsWith(QStringLiteral("(51)")));
    QCOMPARE(key->text(), QStringLiteral("00 11 22 33")); // left for correction
    key->setText(QStringLiteral("00112233445566778899aabbccddeeff"));
    Press(auth, "btnRewriteAuthKey"); // nothing to rewrite yet
    QVERIFY(Result().startsWith(QStringLiteral("(115)")));
    // Written once: the field is cleared and the key is stored in upper case from the lower case
    // typed.
    Press(auth, "btnWriteAuthKey");
    QVERIFY2(Ok(Result()), qPrintable(Result()));
    QVERIFY(key->text().isEmpty());
    QCOMPARE(ServiceKey(), QStringLiteral("00112233445566778899AABBCCDDEEFF"));
    key->setText(QStringLiteral("FFEEDDCCBBAA99887766554433221100"));
    Press(auth, "btnWriteAuthKey"); // written once; rewriting is the other button
    QVERIFY(Result().startsWith(QStringLiteral("(115)")));
    // Rewriting replaces the key written above.
    Press(auth, "btnRewriteAuthKey");
    QVERIFY2(Ok(Result()), qPrintable(Result()));
    QCOMPARE(ServiceKey(), QStringLiteral("FFEEDDCCBBAA99887766554433221100"));
    // Resetting removes the key, leaving the service section without one.
    Press(auth, "btnResetAuthKey");
    QVERIFY(ServiceKey().isEmpty());
}

void TestServicePages::taxPasswordLockOutAndRelease()
{
    // Starts from a factory-reset register built with 110; ecrMode 4 is checked as its starting
    // mode below.
    QVERIFY(Register()->factoryReset(110));
    auto *ni = Page<TfmTaxOfficer>();
    auto *regNumber = On<QSpinBox>(ni, "seRegistrationNumber");
    // Registration number 1 must still be there after fiscalization.
    regNumber->setValue(1);

    // Refused: no call at all.
    FAnswer = QMessageBox::No;
    // The page asks before it enters the tax password; answering No makes no call, which leaves
    // the panel empty and ecrMode at 4.
    Press(ni, "btnGetFiscalizationParameters");
    QCOMPARE(FMessages.size(), 1);
    QVERIFY(FMessages[0].text.startsWith(QStringLiteral("Будет введен пароль налогового инспектора (30)\r\n")));
    QVERIFY(Result().isEmpty());
    QCOMPARE(State().ecrMode, 4);

    // A wrong tax password locks the register, beyond the call.
    FAnswer = QMessageBox::Yes;
    // "stale" is typed so the check below can show that a failed read clears the field.
    On<QLineEdit>(ni, "edtRNM")->setText(QStringLiteral("stale"));
    Press(ni, "btnGetFiscalizationParameters");
    QVERIFY2(Result().startsWith(QStringLiteral("(79)")), qPrintable(Result()));
    // The refusal with code 79 moves ecrMode from 4 to 5.
    QCOMPARE(State().ecrMode, 5);
    QVERIFY(On<QLineEdit>(ni, "edtRNM")->text().isEmpty());
    // Another tax officer's call does not take the register out of mode 5.
    Press(ni, "btnPrintOperationalTaxReport");
    QCOMPARE(State().ecrMode, 5);

    // The right one releases it: fiscalization with the factory's tax password.
    Driver()->Password = 0;
    On<QLineEdit>(ni, "edtNewPasswordTI")->setText(QStringLiteral("777"));
    On<QLineEdit>(ni, "edtRNM")->setText(QStringLiteral("1234567890"));
    On<QLineEdit>(ni, "edtINN")->setText(QStringLiteral("7701234567"));
    FMessages.clear();
    Press(ni, "btnFiscalization");
    QVERIFY2(Ok(Result()), qPrintable(Result()));
    QCOMPARE(FMessages.size(), 1); // "cannot be undone"; the tax password was entered already
    QCOMPARE(FMessages[0].defaultButton, QMessageBox::No);
    QCOMPARE(State().ecrMode, 4);
    // After fiscalization the page shows 15 in edtFreeRegistration and keeps registration number
    // 1.
    QCOMPARE(On<QLineEdit>(ni, "edtFreeRegistration")->text(), QStringLiteral("15"));
    QCOMPARE(regNumber->value(), 1);
    QCOMPARE(Driver()->EnteredTaxPassword, 777);

    // A shift with a sale, closed into the fiscal memory.
    TDriver &d = *Driver();
    d.Password = 30;
    QCOMPARE(d.OpenSession(), 0);
    // The amounts are in units of 1/10000: a price of 150 times a quantity of 2 makes 300, so
    // Summ1 = 300*10000 pays the receipt exactly.
    d.Price = 150 * 10000;
    d.Quantity = 2;
    d.Department = 1;
    QCOMPARE(d.Sale(), 0);
    d.Summ1 = 300 * 10000;
    QCOMPARE(d.CloseCheck(), 0);
    // Closing the shift puts shift 1 into the fiscal memory, which the session range below reads
    // back as 1..1.
    QCOMPARE(d.PrintReportWithCleaning(), 0);

    // The new tax password: the old one no longer works, the new one asks nothing.
    d.Password = 777;
    FMessages.clear();
    // No question is asked; the read fills INN and the new tax password back into their fields.
    Press(ni, "btnGetFiscalizationParameters");
    QVERIFY2(Ok(Result()), qPrintable(Result()));
    QCOMPARE(FMessages.size(), 0);
    QCOMPARE(On<QLineEdit>(ni, "edtINN")->text(), QStringLiteral("7701234567"));
    QCOMPARE(On<QLineEdit>(ni, "edtNewPasswordTI")->text(), QStringLiteral("777"));
    Press(ni, "btnGetRangeDatesAndSessions");
    QCOMPARE(On<QSpinBox>(ni, "seFirstSessionNumber")->value(), 1);
    QCOMPARE(On<QSpinBox>(ni, "seLastSessionNumber")->value(), 1);
    // Report type index 1 gives the full fiscal report, as the tape text checked below shows.
    On<QComboBox>(ni, "cbReportType")->setCurrentIndex(1);
    Press(ni, "btnFiscalReportForSessionRange");
    QVERIFY2(Ok(Result()), qPrintable(Result()));
    QVERIFY(tapeText(Register()->tape()).contains(QStringLiteral("ПОЛНЫЙ ФИСКАЛЬНЫЙ ОТЧЕТ")));
    Press(ni, "btnFiscalReportForDatesRange");
    QVERIFY2(Ok(Result()), qPrintable(Result()));
    // The report for one shift has already printed to its end, so there is nothing to interrupt
    // and code 115 comes back.
    Press(ni, "btnInterruptFullReport");
    QVERIFY2(Result().startsWith(QStringLiteral("(115)")), qPrintable(Result()));

    auto *ni2 = Page<TfmTaxOfficer2>();
    Press(ni2, "btnGetShortReportInSessionRange");
    QVERIFY2(Ok(Result()), qPrintable(Result()));
    // The short report's first sum is the 300 paid above, formatted the same way the driver
    // formats amounts.
    QCOMPARE(On<QLineEdit>(ni2, "edtSumm1")->text(), Driver()->AmountToStr(300 * 10000));
    Press(ni2, "btnReadEKLZActivizationParams");
    QVERIFY2(Ok(Result()), qPrintable(Result()));
    // Activation 1 gives a ten-character number and shift 0; for activation 2 the number field is
    // left empty.
    QCOMPARE(On<QLineEdit>(ni2, "edtEKLZNumber")->text().size(), 10);
    QCOMPARE(On<QLineEdit>(ni2, "edtSessionNumber")->text(), QStringLiteral("0"));
    On<QSpinBox>(ni2, "seActivationNumber")->setValue(2);
    Press(ni2, "btnReadEKLZActivizationParams");
    QVERIFY(On<QLineEdit>(ni2, "edtEKLZNumber")->text().isEmpty());
    // A range from tomorrow to the day after finds no shift: code 8, and the sum field is cleared.
    On<QDateEdit>(ni2, "dtpFirstSessionDate")->setDate(QDate::currentDate().addDays(1));
    On<QDateEdit>(ni2, "dtpLastSessionDate")->setDate(QDate::currentDate().addDays(2));
    Press(ni2, "btnGetShortReportInDatesRange");
    QVERIFY(Result().startsWith(QStringLiteral("(8)")));
    QVERIFY(On<QLineEdit>(ni2, "edtSumm1")->text().isEmpty());

    // "НИ 2" asks when the password differs from the one entered.
    d.Password = 30;
    FMessages.clear();
    FAnswer = QMessageBox::No;
    Press(ni2, "btnGetShortReportInSessionRange");
    QCOMPARE(FMessages.size(), 1);
}

// On a register with a drive (no lock on a wrong tax password) "НИ" asks
// nothing; the register has no fiscal memory to answer with.
void TestServicePages::taxOfficerPagesAskNothingWithoutLock()
{
    // The register here is the one StartFresh gives: code 55 for the session range, no question,
    // and ecrMode stays 4 after fiscalization.
    auto *ni = Page<TfmTaxOfficer>();
    Press(ni, "btnGetRangeDatesAndSessions");
    QVERIFY(FMessages.isEmpty());
    QVERIFY2(Result().startsWith(QStringLiteral("(55)")), qPrintable(Result()));
    Press(ni, "btnFiscalization");
    QVERIFY(FMessages.isEmpty());
    QCOMPARE(State().ecrMode, 4);
}

// Twelve shifts: a full report of them is more than the printer gets
// through at once. It prints on with each status query, or stops when
// interrupted, dropping what was still to print.
void TestServicePages::fullReportPrintsOnAndCanBeInterrupted()
{
    QVERIFY(Register()->factoryReset(110));
    TDriver &d = *Driver();
    // Fiscalization is done through the driver directly; NewPasswordTI 0 keeps the tax password at
    // 0 for the pages below.
    d.Password = 0; // the factory's tax password
    d.INN = QStringLiteral("7701234567");
    d.RNM = QStringLiteral("1234567890");
    d.NewPasswordTI = 0;
    QCOMPARE(d.Fiscalization(), 0);
    d.Password = 30;
    // Twelve shifts are opened and closed with no sales, so each report of a shift shows sales of
    // 0.00.
    for (int shift = 1; shift <= 12; ++shift) {
        QCOMPARE(d.OpenSession(), 0);
        QCOMPARE(d.PrintReportWithCleaning(), 0);
    }
    d.Password = 0;
    auto *ni = Page<TfmTaxOfficer>();
    On<QSpinBox>(ni, "seFirstSessionNumber")->setValue(1);
    On<QSpinBox>(ni, "seLastSessionNumber")->setValue(12);
    On<QComboBox>(ni, "cbReportType")->setCurrentIndex(1);
    // Tape text after a given line id; the mark is taken before each press, so only what that
    // press printed is checked.
    const auto printedSince = [this](qint64 id) { return tapeText(Register()->tape(id)); };
    const auto lastId = [this] { return Register()->tape().back().id; };

    qint64 mark = lastId();
    Press(ni, "btnFiscalReportForSessionRange");
    QVERIFY2(Ok(Result()), qPrintable(Result()));
    // The first press leaves ecrMode 11, with the tape reaching shift 10 but not 11; the trailing
    // space keeps "СМЕНА 1" from matching the start of a longer number.
    QCOMPARE(State().ecrMode, 11);
    QString printed = printedSince(mark);
    QVERIFY(printed.contains(QStringLiteral("СМЕНА 10 ")));
    QVERIFY(!printed.contains(QStringLiteral("СМЕНА 11 ")));
    mark = lastId();
    Press(ni, "btnInterruptFullReport");
    // The interrupt succeeds and returns ecrMode to 4; shift 11 is never printed.
    QVERIFY2(Ok(Result()), qPrintable(Result()));
    QCOMPARE(State().ecrMode, 4);
    printed = printedSince(mark);
    QVERIFY(printed.contains(QStringLiteral("ПОЛНЫЙ ОТЧЕТ ПРЕРВАН")));
    QVERIFY(!printed.contains(QStringLiteral("СМЕНА 11 ")));
    Press(ni, "btnInterruptFullReport"); // nothing left to stop
    QVERIFY(Result().startsWith(QStringLiteral("(115)")));

    mark = lastId();
    Press(ni, "btnFiscalReportForSessionRange");
    QCOMPARE(State().ecrMode, 11);
    // A status query alone prints the rest and brings ecrMode from 11 back to 4, down to shift 12.
    QCOMPARE(d.GetECRStatus(), 0);
    QCOMPARE(State().ecrMode, 4);
    printed = printedSince(mark);
    QVERIFY(printed.contains(QStringLiteral("СМЕНА 12 ")));
    QVERIFY(printed.contains(QStringLiteral("ПРОДАЖИ 0.00")));
}

QTEST_MAIN(TestServicePages)
#include "tst_servicepages.moc"
