// The receipt, generator, report and register pages driven through their
// widgets against the built-in emulator: a receipt made on "Регистрация
// (устаревш.)" reaches the registers, the register pages, the reports and
// the tape; amount errors send nothing; the extra-sum dialog with a stored
// text that no longer parses; the generators' statistics agree with the
// drive's documents, a busy register is waited for within a cap, a run
// stops and resumes; the goods page.
#include "BenchFixture.h"
#include "FnFixture.h"

#include "emulator/FiscalDrive.h"
#include "testbench/pages/receipt/ExPayments.h"
#include "testbench/pages/receipt/Receipt.h"
#include "testbench/pages/receipt/ReceiptGenerator.h"
#include "testbench/pages/receipt/TestMultiReceipt.h"
#include "testbench/pages/receipt/TestReceipt.h"
#include "testbench/pages/registers/CashTotalizer.h"
#include "testbench/pages/registers/NonClearableSumm.h"
#include "testbench/pages/registers/Totalizers.h"
#include "testbench/pages/registers/Wares.h"
#include "testbench/pages/registers/WorkTotalizer.h"
#include "testbench/pages/reports/Reports.h"

#include <QComboBox>
#include <QLocale>
#include <QSpinBox>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>

using namespace emu;

namespace {

// Count and total of the drive's receipt documents, filled by Receipts(); tests take one before
// and one after an action and compare the two.
struct DriveReceipts {
    int count = 0;
    qint64 sum = 0;   // Currency
};

} // namespace

// One fixture serves every page listed; FPage is used as the receipt page (TfmReceipt), and the
// others are reached through Show().
class TestReceiptPages : public QObject,
                         BenchPageFixture<TfmReceipt, TfmTestReceipt, TfmTestMultiReceipt, TfmReports, TfmTotalizers,
                                          TfmCashTotalizer, TfmWorkTotalizer, TfmNonClearableSumm, TfmWares>
{
    Q_OBJECT
private slots:
    // Amounts are expected with a decimal comma (for example "190,00"), so the Russian locale is
    // made the default before any page formats a number.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    // Each test gets a fresh bench and a newly opened window, so no register state or stored field
    // text carries over from the previous test.
    void init();
    void cleanup() { Finish(); }

    void receiptReachesRegistersReportsAndTape();
    void amountErrorsSendNothing_data();
    void amountErrorsSendNothing();
    void storedExtraSumThatNoLongerParses();
    void correctionCaptionsByModelParameter();
    void registerListings();
    void nonClearableSums();
    void keyUpdateText_data();
    void keyUpdateText();
    void openSessionWritesNothingBelowModel254();
    void goodsPage();
    void testReceiptIgnoresLeftoverPayments();
    void generatorRules_data();
    void generatorRules();
    void cycleOverNothingIsRefused();
    void busyRegisterIsWaitedFor();
    void busyWithoutEndEndsTheRun();
    void runStopsAndResumes();
    void elapsedPast24Hours();

private:
    // Looks the page up by class in the window's page list and makes it current. A missing page
    // calls qFatal and ends the whole run, because QVERIFY cannot be used in a function that
    // returns a pointer.
    template <class T> T *Show()
    {
        T *page = FWindow->Pages().PageByClass<T>();
        if (!page)
            qFatal("page missing");
        FWindow->SetPage(page);
        return page;
    }
    // Looks a widget up by object name among the page's descendants; as in Show(), a missing
    // control ends the run with qFatal.
    template <class W> static W *Find(QWidget *page, const char *name)
    {
        W *widget = page->findChild<W *>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    static void Set(QWidget *page, const char *name, const QString &text) { Find<QLineEdit>(page, name)->setText(text); }
    static void Press(QWidget *page, const char *name) { Find<QPushButton>(page, name)->click(); }
    static QString Text(QWidget *page, const char *name) { return Find<QLineEdit>(page, name)->text(); }
    static QString Memo(QWidget *page, const char *name = "Memo") { return Find<QPlainTextEdit>(page, name)->toPlainText(); }
    // Fiscalizes through the fixture and then opens a shift. Tests that count receipts start from
    // one, the fixture's own, which is why the counts below are one above the receipts a test
    // makes.
    void OpenShift()
    {
        QVERIFY(fnfixture::FiscalizeRegister(*Register()));
        QCOMPARE(Driver()->OpenSession(), 0);
    }
    // Read from the register's snapshot: the tests treat 8 as a receipt still open and 2 as no
    // receipt open.
    int Mode() const { return Register()->snapshot().ecrMode; }
    // Goes over a copy of the drive's documents and adds up only those of receipt type.
    DriveReceipts Receipts() const
    {
        DriveReceipts r;
        FiscalDrive fn = Drive();
        for (const FnDocument &d : fn.documents)
            if (d.type == fdtype::Receipt) {
                ++r.count;
                r.sum += d.sum;
            }
        return r;
    }
    // True only when one tape line equals the text exactly; a line that merely contains it does
    // not count.
    bool TapeHas(const QString &text) const
    {
        const auto tape = Register()->tape();
        return std::any_of(tape.begin(), tape.end(), [&](const TapeLine &l) { return l.text == text; });
    }
    // "Тестовые чеки" with every rule on 'rule' and 'receipts' receipts.
    TfmTestMultiReceipt *SetUpGenerator(int rule, int receipts);
};

void TestReceiptPages::init()
{
    QVERIFY(StartFresh());
    OpenWindow();
}

void TestReceiptPages::receiptReachesRegistersReportsAndTape()
{
    // Worked sum: 100.00 x 2 = 200.00; 45,50 is sold and then cancelled by storno; a 10.00
    // discount gives 190.00. Paying 100 + 50 + 30 + 20 = 200.00 leaves change of 10.00.
    OpenShift();
    TfmReceipt *p = FPage;
    // 100.00 x 2 and 45,50 (comma, department 2), its storno, a discount of
    // 10.00; paid 100, 50, 30 and 20: total 190.00, change 10.00.
    Set(p, "edtPrice", QStringLiteral("100"));
    Set(p, "edtQuantity", QStringLiteral("2"));
    Press(p, "btnSale");
    Set(p, "edtPrice", QStringLiteral("45,50"));
    Set(p, "edtQuantity", QStringLiteral("1"));
    Find<QSpinBox>(p, "seDepartment")->setValue(2);
    Press(p, "btnSale");
    Press(p, "btnStorno");
    Set(p, "edtSumm1", QStringLiteral("10"));
    Press(p, "btnDiscount");
    QCOMPARE(Driver()->ResultCode, 0);
    Press(p, "btnCheckSubTotal");
    QCOMPARE(Text(p, "edtCheckSubTotal"), QStringLiteral("190,00"));
    Set(p, "edtSumm1", QStringLiteral("100"));
    Set(p, "edtSumm2", QStringLiteral("50"));
    Set(p, "edtSumm3", QStringLiteral("30"));
    Set(p, "edtSumm4", QStringLiteral("20"));
    Press(p, "btnCloseCheck");
    QCOMPARE(Driver()->ResultCode, 0);
    QCOMPARE(Text(p, "edtChange"), QStringLiteral("10,00"));
    QVERIFY(TapeHas(QStringLiteral("ИТОГ =190.00")));
    QCOMPARE(Receipts().count, 2);   // the fixture's and this one
    // A failed closing empties the change.
    Press(p, "btnCloseCheck");
    // The receipt has already been closed, so this second closing is refused.
    QVERIFY(Driver()->ResultCode != 0);
    QCOMPARE(Text(p, "edtChange"), QString());

    auto *totalizers = Show<TfmTotalizers>();
    Find<QSpinBox>(totalizers, "seRegisterNumber")->setValue(116);
    Press(totalizers, "btnGetCashReg");
    // Cash register 116 holds the receipt's total, 190,00, and the operation register with the
    // same number counts one receipt.
    QCOMPARE(Text(totalizers, "edtRegisterContents"), QStringLiteral("190,00"));
    Press(totalizers, "btnGetOperationReg");
    QCOMPARE(Text(totalizers, "edtRegisterContents"), QStringLiteral("1"));
    Find<QSpinBox>(totalizers, "seRegisterNumber")->setValue(4243);
    Press(totalizers, "btnGetCashReg");   // not a classic register: cleared
    QCOMPARE(Text(totalizers, "edtRegisterName"), QString());

    auto *cash = Show<TfmCashTotalizer>();
    Press(cash, "btnReadCashRegs");
    // The pattern fixes the listing's layout: " 116." followed by exactly 56 characters of name
    // and padding, then " : 190,00" at the end of the line.
    QVERIFY(Memo(cash).contains(QRegularExpression(QStringLiteral("\\n 116\\.[^\\n]{56} : 190,00\\n"))));

    auto *reports = Show<TfmReports>();
    Press(reports, "btnPrintDepartmentReport");
    // Department 1 shows 200.00: the 45,50 line went to department 2 and was cancelled, and the
    // discount does not appear in the department figure.
    QVERIFY(TapeHas(QStringLiteral("ОТДЕЛ 1 ПРИХОД =200.00")));
    Press(reports, "btnPrintReportWithCleaning");
    QCOMPARE(Driver()->ResultCode, 0);
    // Show() switches back to the same page object, so the earlier 'totalizers' pointer is still
    // valid here.
    Show<TfmTotalizers>();
    Find<QSpinBox>(totalizers, "seRegisterNumber")->setValue(116);
    Press(totalizers, "btnGetCashReg");
    // After the report with cleaning, register 116 is back to zero.
    QCOMPARE(Text(totalizers, "edtRegisterContents"), QStringLiteral("0,00"));
}

void TestReceiptPages::amountErrorsSendNothing_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");
    // 'named' is the field name the error message must quote; it can differ from the edit's object
    // name (for example edtSumm2 is quoted as "Summ2").
    QTest::addColumn<QString>("named");
    QTest::newRow("price letters") << "edtPrice" << "abc" << "btnSale" << "Price";
    QTest::newRow("price too large") << "edtPrice" << "10995116278" << "btnSale" << "Price";
    QTest::newRow("sum 2 on closing") << "edtSumm2" << "1x" << "btnCloseCheck" << "Summ2";
    QTest::newRow("sum 3 on closing") << "edtSumm3" << "--" << "btnCloseCheckKPK" << "Summ3";
    QTest::newRow("sum 4 on Belarusian closing") << "edtSumm4" << "z" << "btnCloseCheckBel" << "Summ4";
    QTest::newRow("absolute discount") << "edtDiscountValue" << "q" << "btnCloseCheckBel" << "DiscountValue";
    QTest::newRow("excise price") << "edtPrice" << "1..2" << "btnExciseOperation" << "Price";
}

void TestReceiptPages::amountErrorsSendNothing()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, button);
    QFETCH(QString, named);
    OpenShift();
    TfmReceipt *p = FPage;
    Press(p, "btnSale");   // 100.00 open
    // The subtotal is taken before the bad input, so the value compared afterwards shows that the
    // bad input changed nothing on the register.
    const qint64 subtotal = [] {
        Driver()->CheckSubTotal();
        return Driver()->Summ1;
    }();
    // Find() takes a const char*, so the QString names from the data table are converted to
    // Latin-1 first.
    Set(p, field.toLatin1().constData(), text);
    Press(p, button.toLatin1().constData());
    // Exactly one message is expected: the field check stops the action before anything is sent.
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(FMessages[0].text, QStringLiteral("Некорректное значение в поле\r\n\"%1\"").arg(named));
    QCOMPARE(Mode(), 8);   // still open: no call reached the register
    Driver()->CheckSubTotal();
    QCOMPARE(Driver()->Summ1, subtotal);
    // Blanks and a decimal comma: one thousand two hundred thirty-four and a half.
    Set(p, field.toLatin1().constData(), QStringLiteral("0"));
    Set(p, "edtPrice", QStringLiteral("1 234,5"));
    Press(p, "btnSale");
    Driver()->CheckSubTotal();
    // Worked number: "1 234,5" is read as 1234.5; sums are kept in units of 1/10000, so the
    // subtotal grows by 1234.5 x 10000 = 12345000 (with quantity 1).
    QCOMPARE(Driver()->Summ1, subtotal + 12345000);
}

void TestReceiptPages::storedExtraSumThatNoLongerParses()
{
    OpenShift();
    TfmExPayments2 *dialog = &FPage->ExPayments();
    // The text is put straight into the edit without pressing OK; reopening the window below
    // checks that it was stored anyway and is restored as it was.
    dialog->Field(7)->setText(QStringLiteral("abc"));   // typed, never confirmed; stored on exit
    CloseWindow();
    OpenWindow();   // the program starts again with the stored text
    dialog = &FPage->ExPayments();
    QCOMPARE(dialog->Field(7)->text(), QStringLiteral("abc"));
    QVERIFY(dialog->Field(7)->toolTip().contains(QStringLiteral("Summ7")));
    Press(FPage, "btnSale");
    // The closing refuses before sending, because the restored Summ7 text cannot be parsed; Mode 8
    // confirms the receipt is still open.
    Press(FPage, "btnCloseCheckEx");
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(FMessages[0].text, QStringLiteral("Некорректное значение в поле\r\n\"Summ7\""));
    QCOMPARE(Mode(), 8);
    // Corrected and confirmed: each sum goes out from its own edit.
    dialog->Field(7)->setText(QStringLiteral("0"));
    dialog->Field(16)->setText(QStringLiteral("40"));
    // The OK press is queued with a zero-delay timer. It runs the next time the event loop turns,
    // which happens while btnSummEx's dialog is waiting, rather than before that dialog exists.
    QTimer::singleShot(0, dialog, [dialog] { Press(dialog, "btnOK"); });
    Press(FPage, "btnSummEx");
    Set(FPage, "edtSumm1", QStringLiteral("60"));
    Press(FPage, "btnCloseCheckEx");
    QCOMPARE(Driver()->ResultCode, 0);
    // Sum n lands in cash register 4096 + (n - 1): Field(16) = 40 goes to 4096 + 15 as 400000, and
    // Summ1 = 60 goes to 4096 as 600000 (both in units of 1/10000).
    QCOMPARE(Register()->snapshot().cashRegister(4096 + 15), 400000);
    QCOMPARE(Register()->snapshot().cashRegister(4096), 600000);
}

void TestReceiptPages::correctionCaptionsByModelParameter()
{
    // Model 19 has parameter 31 = 3: storno is labelled as correction and
    // still calls Storno.
    QVERIFY(Register()->factoryReset(19));
    QVERIFY(fnfixture::FiscalizeRegister(*Register()));
    QCOMPARE(Driver()->OpenSession(), 0);
    // The page picks its captions from the chosen model, and UpdatePage applies them.
    Driver()->ModelIndex = 1;
    FPage->UpdatePage();
    QCOMPARE(Find<QPushButton>(FPage, "btnStorno")->text(), QStringLiteral("Коррекция"));
    QCOMPARE(Find<QPushButton>(FPage, "btnCancelCheck")->text(), QStringLiteral("Отменить чек"));
    Set(FPage, "edtPrice", QStringLiteral("30"));
    Set(FPage, "edtQuantity", QStringLiteral("3"));
    Press(FPage, "btnSale");
    Set(FPage, "edtQuantity", QStringLiteral("1"));
    Press(FPage, "btnStorno");
    Driver()->CheckSubTotal();
    // 30 x 3 = 90.00 sold, then 30 x 1 cancelled through the button captioned "Коррекция", leaving
    // 60.00 = 600000.
    QCOMPARE(Driver()->Summ1, qint64(600000));
}

void TestReceiptPages::registerListings()
{
    OpenShift();
    Press(FPage, "btnSale");
    Set(FPage, "edtSumm1", QStringLiteral("100"));
    Press(FPage, "btnCloseCheck");
    QVERIFY(Register()->modify([](RegisterState &s) { s.operationRegisters[185] = 196607; }));

    auto *cash = Show<TfmCashTotalizer>();
    Press(cash, "btnReadCashRegsEx");
    const QString ext = Memo(cash);
    // The extended listing opens with its heading and a row of 54 dashes.
    QVERIFY(ext.startsWith(QStringLiteral("\n ДЕНЕЖНЫЕ РЕГИСТРЫ (К):\n ") + QString(54, QLatin1Char('-'))));
    QVERIFY(ext.contains(QRegularExpression(QStringLiteral("\\n 4243\\.[^\\n]* : 1\\n"))));      // a count
    QVERIFY(ext.contains(QRegularExpression(QStringLiteral("\\n 4231\\.[^\\n]* : 100,00\\n")))); // an amount
    QVERIFY(ext.trimmed().endsWith(QStringLiteral(": 0,00")));   // ran to 4490

    auto *work = Show<TfmWorkTotalizer>();
    Press(work, "btnReadAll");
    QVERIFY(Memo(work).contains(QRegularExpression(QStringLiteral("\\n 186\\.[^\\n]* : 2 \\(Total: 196607\\)\\n"))));
    // "Прервать" while the listing runs (queued like a user's click) ends it
    // with the abort line.
    auto *memo = Find<QPlainTextEdit>(work, "Memo");
    // The handler watches every change to the memo. Once the last line starts with "  10.", it
    // queues a click on btnStop, so the click arrives through the event loop while the listing is
    // still running.
    const auto pressStop = connect(memo, &QPlainTextEdit::textChanged, work, [work, memo] {
        if (memo->document()->lastBlock().text().startsWith(QStringLiteral("  10.")))
            QMetaObject::invokeMethod(Find<QPushButton>(work, "btnStop"), &QPushButton::click, Qt::QueuedConnection);
    });
    Press(work, "btnReadAll");
    // Dropped here so that later listings on this page are not stopped as well.
    disconnect(pressStop);
    QVERIFY(Memo(work).trimmed().endsWith(QStringLiteral("<Прервано пользователем>")));
    // After an abort, btnReadAll is enabled again and btnStop is disabled.
    QVERIFY(Find<QPushButton>(work, "btnReadAll")->isEnabled());
    QVERIFY(!Find<QPushButton>(work, "btnStop")->isEnabled());
}

void TestReceiptPages::nonClearableSums()
{
    OpenShift();
    Set(FPage, "edtPrice", QStringLiteral("12,34"));
    Press(FPage, "btnSale");
    Set(FPage, "edtSumm1", QStringLiteral("20"));
    Press(FPage, "btnCloseCheck");
    auto *page = Show<TfmNonClearableSumm>();
    Press(page, "btnGetNonClearableSumm");
    // After the fixture's receipt of 1234.50.
    QCOMPARE(Memo(page).split(QLatin1Char('\n')).first(), QStringLiteral("Приход: 1246.84"));
    Press(page, "btnGetAllNonClearableSummEx");
    const QString all = Memo(page);
    // Four sections are listed, and none of them is about corrections.
    QCOMPARE(all.count(QStringLiteral("Необн. суммы")), 4);
    QVERIFY(!all.contains(QStringLiteral("коррекции")));
    QVERIFY(all.startsWith(QStringLiteral("Необн. суммы прихода:\nSumm1 : 1246.84\n")));
    QVERIFY(all.contains(QStringLiteral("Total : ")));
}

void TestReceiptPages::keyUpdateText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("one key, support") << 0 << 7 << "ОБНОВЛЕНО КЛЮЧЕЙ: 1, ОШИБОК НЕТ\r\nОбновление ключей проверки не выполнено. Обратитесь в службу технической поддержки";
    QTest::newRow("not needed") << 254 << 0 << "Обновление не требуется";
    QTest::newRow("no link, failed") << 255 << 1 << "НЕТ СВЯЗИ\r\nОбновление ключей проверки не выполнено.";
}

void TestReceiptPages::keyUpdateText()
{
    QFETCH(int, code);
    QFETCH(int, status);
    QFETCH(QString, text);
    // UpdateKeysText is a free function that builds the text from the result code and the status;
    // no page is involved.
    QCOMPARE(UpdateKeysText(code, status), text);
}

void TestReceiptPages::openSessionWritesNothingBelowModel254()
{
    QVERIFY(fnfixture::FiscalizeRegister(*Register()));
    auto *reports = Show<TfmReports>();
    Press(reports, "btnOpenSession");
    QCOMPARE(Driver()->ResultCode, 0);
    QCOMPARE(Memo(reports, "memResult"), QString());
    Press(reports, "btnBuildCalculationStateReport");
    const QStringList lines = Memo(reports, "memResult").split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[2].startsWith(QStringLiteral(" Кол-во неподтвержденных документов: ")));
}

void TestReceiptPages::goodsPage()
{
    OpenShift();
    auto *wares = Show<TfmWares>();
    Set(wares, "edtWareCode", QStringLiteral("12"));
    Set(wares, "edtDepartment", QStringLiteral("3"));
    // The price is typed with a point even though the locale uses a comma; it is read back below
    // as "12,50".
    Set(wares, "edtPrice", QStringLiteral("12.50"));   // a point under a Russian locale
    Set(wares, "edtStringForPrinting", QStringLiteral("Кофе"));
    Find<QComboBox>(wares, "cbTax1")->setCurrentIndex(6);
    Press(wares, "btnUpdateWare");
    QCOMPARE(Driver()->ResultCode, 0);
    Set(wares, "edtPrice", QStringLiteral("0"));
    Find<QComboBox>(wares, "cbTax1")->setCurrentIndex(0);
    Press(wares, "btnReadWare");
    QCOMPARE(Text(wares, "edtPrice"), QStringLiteral("12,50"));
    // The tax choice survives the round trip: index 6 is written, the combo is cleared to 0, and
    // reading the ware brings back 6.
    QCOMPARE(Find<QComboBox>(wares, "cbTax1")->currentIndex(), 6);

    Show<TfmReceipt>();
    Find<QCheckBox>(FPage, "cbUseWareCode")->setChecked(true);
    Set(FPage, "edtWareCode", QStringLiteral("12"));
    Set(FPage, "edtQuantity", QStringLiteral("2"));
    Press(FPage, "btnSale");
    Show<TfmWares>();
    Press(wares, "btnGetWareBaseCashRegs");
    const QStringList lines = Memo(wares, "memOut").split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("Запрос денежных регистров по коду товара: 12"));
    // Selling ware 12 with quantity 2 at 12.50 gives 25.00 in the receipt register. The shift
    // register still shows 0.00 while the receipt stays open.
    QCOMPARE(lines.value(2), QStringLiteral("Регистр продаж по данному товару в чеке: 25.00"));
    QCOMPARE(lines.value(6), QStringLiteral("Регистр продаж по данному товару за смену: 0.00"));
}

void TestReceiptPages::testReceiptIgnoresLeftoverPayments()
{
    OpenShift();
    // Another page left a non-cash payment and a discount in the driver.
    Driver()->Summ2 = 500000;
    Driver()->DiscountOnCheck = 50;
    auto *page = Show<TfmTestReceipt>();
    Press(page, "btnTestReceipt");
    QCOMPARE(Driver()->ResultCode, 0);
    // One receipt from the fixture plus the test receipt.
    QCOMPARE(Receipts().count, 2);
    QVERIFY(TapeHas(QStringLiteral("Продажа № 3, строка 5")));
}

TfmTestMultiReceipt *TestReceiptPages::SetUpGenerator(int rule, int receipts)
{
    // Every combo whose name ends in "ApplyType" gets the same rule. Each receipt then has two
    // operations, and the run makes the requested number of receipts.
    auto *page = Show<TfmTestMultiReceipt>();
    for (QComboBox *combo : page->findChildren<QComboBox *>())
        if (combo->objectName().endsWith(QStringLiteral("ApplyType")))
            combo->setCurrentIndex(rule);
    Find<QComboBox>(page, "cbDepartment")->setCurrentIndex(3);
    Find<QComboBox>(page, "cbReceiptType")->setCurrentIndex(0);
    Find<QComboBox>(page, "cbItemSign")->setCurrentIndex(2);
    Find<QSpinBox>(page, "seReceiptCount")->setValue(receipts);
    Find<QSpinBox>(page, "seOperationCount")->setValue(2);
    return page;
}

void TestReceiptPages::generatorRules_data()
{
    QTest::addColumn<int>("rule");
    QTest::newRow("exact") << int(atExact);
    QTest::newRow("random") << int(atRandom);
    QTest::newRow("cycle") << int(atCycle);
}

void TestReceiptPages::generatorRules()
{
    QFETCH(int, rule);
    OpenShift();
    // Cash in first: purchases and sale returns pay out of the drawer.
    Driver()->Summ1 = qint64(10000000) * 10000;
    QCOMPARE(Driver()->CashIncome(), 0);
    const DriveReceipts before = Receipts();
    // Register 240 is used here as the drawer's cash, compared before and after the run.
    const qint64 drawerBefore = Register()->snapshot().cashRegister(240);
    auto *page = SetUpGenerator(rule, 200);
    Press(page, "btnStart");
    QCOMPARE(Driver()->ResultCode, 0);
    QCOMPARE(Text(page, "edtRecCount"), QStringLiteral("200"));
    QCOMPARE(Text(page, "edtDayCount"), QStringLiteral("1"));
    QVERIFY(!Text(page, "edtSpeed").isEmpty());
    const DriveReceipts after = Receipts();
    QCOMPARE(after.count - before.count, 200);
    // The registers took every receipt: sales and purchase returns in, the
    // others out.
    const RegisterState s = Register()->snapshot();
    qint64 counted = 0;
    for (int op = 0; op < 4; ++op)
        counted += s.operationRegister(116 + op);
    QCOMPARE(counted, 200);
    if (rule == atExact) {
        // Worked number: 200 receipts x 2 operations x 100.00 (1000000) = 400000000 added to both
        // the drive's total and the drawer.
        QCOMPARE(after.sum - before.sum, 200 * 2 * qint64(1000000));   // 2 x 100.00 each
        QCOMPARE(s.cashRegister(240) - drawerBefore, 200 * 2 * qint64(1000000));
    }
    if (rule == atCycle) {
        // Receipt r of the shift: type ((r-1) mod 1) + 1 = приход, department
        // ((r-1) mod 3) + 1: the departments take a third each.
        QVERIFY(s.operationRegister(0) > 0 && s.operationRegister(1) > 0 && s.operationRegister(2) > 0);
        QCOMPARE(s.operationRegister(3), 0);
    }
}

void TestReceiptPages::cycleOverNothingIsRefused()
{
    OpenShift();
    auto *page = SetUpGenerator(atCycle, 3);
    // Department index 0 leaves the cycle rule nothing to go through, so the start is refused with
    // a message.
    Find<QComboBox>(page, "cbDepartment")->setCurrentIndex(0);
    Press(page, "btnStart");
    QCOMPARE(FMessages.size(), 1);
    QVERIFY(FMessages[0].text.contains(QStringLiteral("Перебирать до")));
    QCOMPARE(Mode(), 2);   // no receipt left open
    // Only the fixture's receipt is present: the refusal came before any receipt was opened.
    QCOMPARE(Receipts().count, 1);
}

void TestReceiptPages::busyRegisterIsWaitedFor()
{
    OpenShift();
    // FNOperation answers 80 five times and FNCloseCheckEx answers 50 three times. The generator
    // retries and still completes all 4 receipts, so the drive holds 5 with the fixture's.
    QVERIFY(Register()->injectFault(QStringLiteral("FNOperation"), 80, 5));
    QVERIFY(Register()->injectFault(QStringLiteral("FNCloseCheckEx"), 50, 3));
    auto *page = SetUpGenerator(atExact, 4);
    Press(page, "btnStart");
    QCOMPARE(Driver()->ResultCode, 0);
    QCOMPARE(Text(page, "edtRecCount"), QStringLiteral("4"));
    QCOMPARE(Receipts().count, 5);
}

void TestReceiptPages::busyWithoutEndEndsTheRun()
{
    OpenShift();
    // The fault lasts BusyMaxTries + 10 answers, more than the generator's retry cap, so the run
    // ends with code 80 in the result panel and the buttons are reset.
    QVERIFY(Register()->injectFault(QStringLiteral("FNOperation"), 80, TReceiptGenerator::BusyMaxTries + 10));
    auto *page = SetUpGenerator(atExact, 2);
    Press(page, "btnStart");
    QCOMPARE(Driver()->ResultCode, 80);
    QVERIFY(ResultPanel().startsWith(QStringLiteral("(80)")));
    QVERIFY(Find<QPushButton>(page, "btnStart")->isEnabled());
    QVERIFY(!Find<QPushButton>(page, "btnStop")->isEnabled());
}

void TestReceiptPages::runStopsAndResumes()
{
    OpenShift();
    auto *page = SetUpGenerator(atExact, 40);
    // Stopped once ten receipts are done.
    QTimer poll;
    connect(&poll, &QTimer::timeout, page, [page] {
        if (Text(page, "edtRecCount").toInt() >= 10)
            Press(page, "btnStop");
    });
    poll.start(0);
    Press(page, "btnStart");
    poll.stop();
    const int done = Text(page, "edtRecCount").toInt();
    // Stopping is not immediate, so only the range is checked: at least 10 receipts, and fewer
    // than the 40 asked for.
    QVERIFY(done >= 10 && done < 40);
    QVERIFY(Find<QPushButton>(page, "btnResume")->isEnabled());
    Press(page, "btnResume");
    QCOMPARE(Driver()->ResultCode, 0);
    QCOMPARE(Text(page, "edtRecCount"), QStringLiteral("40"));
    // The resumed run finishes the remaining receipts of the same 40 rather than starting over: 40
    // plus the fixture's receipt gives 41.
    QCOMPARE(Receipts().count, 41);
    QVERIFY(!Find<QPushButton>(page, "btnResume")->isEnabled());
}

void TestReceiptPages::elapsedPast24Hours()
{
    QCOMPARE(ElapsedText(59), QStringLiteral("00:00:59"));
    // Hours do not wrap at 24: 25 x 3600 + 61 = 90061 seconds is shown as 25:01:01.
    QCOMPARE(ElapsedText(25 * 3600 + 61), QStringLiteral("25:01:01"));
}

QTEST_MAIN(TestReceiptPages)
#include "tst_receiptpages.moc"
