// "Dorvex" through its widgets: a payment goes through the service's
// statuses to paid, is refunded in part and in full or cancelled; its QR
// code is on screen (and stays there when the window repaints) and on the
// register's tape with the amount; the cash register link is kept in the
// driver's settings.
#include "BenchFixture.h"
#include "driver/ResultCodes.h"
#include "testbench/pages/payment/Dorvex.h"
#include "testbench/pages/payment/QrBox.h"

using namespace emu;

// Drives the Dorvex payment page of the test bench by clicking its buttons, then reads back its
// edits, its log memo, its QR box, the driver's properties and the emulated register's tape. init
// starts each test from a fresh bench and opens the window, and cleanup calls Finish, so a chain
// of clicks carries state only within one test. The log helpers split the result memo into lines
// and count from the end, so checks look at the lines the last action added. PictureShowsModules
// compares the QR box's pixels with its module grid, and TapeSince keeps only the tape lines
// printed after a size taken beforehand.
class TestDorvex : public QObject, BenchPageFixture<TfmDorvex>
{
    Q_OBJECT
private slots:
    void init()
    {
        // If StartFresh fails, the test fails here, before a window is opened on leftover state.
        QVERIFY(StartFresh());
        OpenWindow();
    }
    void cleanup() { Finish(); }
    void statusText_data();
    void statusText();
    void amountLine_data();
    void amountLine();
    void paymentToPaidAndRefunded();
    void cancel();
    void qrStaysOnRepaint();
    void printQR();
    void printQRFailureKeepsBarcode();
    void nothingToPrint();
    void refusedPaymentsDrawNoQR_data();
    void refusedPaymentsDrawNoQR();
    void linkKeptAndPaidBy();

private:
    // An empty memo splits into one empty string, not an empty list, so Log().first() is always
    // valid.
    QStringList Log() const { return Control<QPlainTextEdit>("memResult")->toPlainText().split(u'\n'); }
    QString LastLog(int back = 0) const
    {
        const QStringList lines = Log();
        // back 0 is the last line and 1 the line before it; value() gives an empty string for an
        // index out of range, so with one line LastLog(2) asks for index -2 and yields "" rather
        // than failing.
        return lines.value(lines.size() - 1 - back);
    }
    TQrBox *Qr() const { return Control<TQrBox>("pbQr"); }
    // True when the box's picture shows its modules, scaled from the top left.
    bool PictureShowsModules() const
    {
        const QImage picture = Qr()->grab().toImage();
        // Size is the number of modules per side; zero means no code is drawn, and a blank box
        // then counts as not showing one.
        const int size = Qr()->Size();
        if (size == 0)
            return false;
        // The shorter side fixes the scale so modules stay square from the top left; a 25-module
        // code in a 200x150 box gives scale 6.0.
        const double scale = double(std::min(Qr()->width(), Qr()->height())) / size;
        for (int r = 0; r < size; ++r)
            for (int c = 0; c < size; ++c) {
                // Samples each module at its centre: with scale 6.0, module row 2, column 3 is
                // read at pixel (21, 15).
                const QPoint centre(int((c + 0.5) * scale), int((r + 0.5) * scale));
                // A grey level below 128 counts as a dark module, so anti-aliased edges do not
                // matter at the centre.
                const bool black = qGray(picture.pixel(centre)) < 128;
                if (black != Qr()->Module(r, c))
                    return false;
            }
        return true;
    }
    std::vector<TapeLine> TapeSince(std::size_t from) const
    {
        const auto tape = Register()->tape();
        // from is clamped to the tape's size, so a start past the end gives an empty list instead
        // of an iterator beyond end().
        return {tape.begin() + qsizetype(std::min(from, tape.size())), tape.end()};
    }
};

void TestDorvex::statusText_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    // Statuses 0 and 10 fall outside the known range and both give the same fallback text.
    QTest::newRow("1") << 1 << QStringLiteral("новый");
    QTest::newRow("4") << 4 << QStringLiteral("успешно выполнен");
    QTest::newRow("9") << 9 << QStringLiteral("в процессе возврата");
    QTest::newRow("0") << 0 << QStringLiteral("Неизвестный");
    QTest::newRow("10") << 10 << QStringLiteral("Неизвестный");
}

void TestDorvex::statusText()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    QCOMPARE(TfmDorvex::StatusText(status), text);
}

void TestDorvex::amountLine_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("line");
    // The line is 25 characters and padding goes only on the left: (48 - 25) / 2 = 11.5 is cut to
    // 11 spaces.
    QTest::newRow("48 columns") << QStringLiteral("10.50") << 48 << QString(11, u' ') + QStringLiteral("Сумма к оплате: 10.50руб.");
    QTest::newRow("exactly full") << QStringLiteral("10.50") << 25 << QStringLiteral("Сумма к оплате: 10.50руб.");
    // A width smaller than the line leaves it whole and unpadded; it is not cut down to 20.
    QTest::newRow("too long stays") << QStringLiteral("10.50") << 20 << QStringLiteral("Сумма к оплате: 10.50руб.");
}

void TestDorvex::amountLine()
{
    QFETCH(QString, amount);
    QFETCH(int, width);
    QFETCH(QString, line);
    QCOMPARE(TfmDorvex::AmountLine(amount, width), line);
}

void TestDorvex::paymentToPaidAndRefunded()
{
    Click("btnCreatePayData");
    // ResultCode 0 is the driver's success code; the other tests compare failures against
    // kassio::rc values.
    QCOMPARE(Driver()->ResultCode, 0);
    const QString id = Edit("edtServerPaymentID")->text();
    QVERIFY(!id.isEmpty());
    QVERIFY(!Edit("edtClientPaymentID")->text().isEmpty());
    QCOMPARE(Log().first(), QStringLiteral("CREATE PAY DATA"));
    // The log starts with the operation's name and ends with the response, which carries the
    // server's payment id.
    QVERIFY(LastLog().startsWith(QStringLiteral("Processing response: ")));
    QVERIFY(LastLog().contains(id));
    // The code on screen is the payment's.
    QCOMPARE(Qr()->Text(), Driver()->BarCode);
    QVERIFY(Qr()->Text().contains(id));

    const QStringList steps{QStringLiteral("Pay status:2 [создан в процессинге]"),
                            QStringLiteral("Pay status:3 [в процессе выполнения в процессинге]"),
                            QStringLiteral("Pay status:4 [успешно выполнен]")};
    // Each status check moves the payment one step, 2 then 3 then 4. The status line is third from
    // the end and the finality line second, and only status 4 is final.
    for (const QString &step : steps) {
        Click("btnCheckStatus");
        QCOMPARE(Driver()->ResultCode, 0);
        QCOMPARE(LastLog(2), step);
        QCOMPARE(LastLog(1), QStringLiteral("Is status final: ") + QLatin1String(step == steps.last() ? "True" : "False"));
    }

    // 4.00 back, then the remaining 6.50, by the payment's id.
    Edit("edtSum")->setText(QStringLiteral("4"));
    Click("btnRefund");
    QCOMPARE(Driver()->ResultCode, 0);
    // A refund reports status 9 at once; the next check settles it to 7 because 6.50 is still
    // left.
    QCOMPARE(LastLog(1), QStringLiteral("Pay status:9 [в процессе возврата]"));
    Click("btnCheckStatus");
    QCOMPARE(LastLog(2), QStringLiteral("Pay status:7 [частично возвращен]"));
    Edit("edtSum")->setText(QStringLiteral("6.51"));
    Click("btnRefund");
    // 6.51 is one kopeck over the remaining 6.50, so the refund is refused, and the log ends at
    // the operation's name with no response lines after it.
    QCOMPARE(Driver()->ResultCode, kassio::rc::PaymentRefused);
    QCOMPARE(LastLog(), QStringLiteral("REFUND"));
    // A comma as the decimal separator is accepted, so this refunds the exact remainder.
    Edit("edtSum")->setText(QStringLiteral("6,50"));
    Click("btnRefund");
    QCOMPARE(Driver()->ResultCode, 0);
    Click("btnCheckStatus");
    QCOMPARE(LastLog(2), QStringLiteral("Pay status:8 [возвращен полностью]"));
    QCOMPARE(LastLog(1), QStringLiteral("Is status final: True"));
    // Nothing is left to refund.
    Edit("edtSum")->setText(QStringLiteral("0.01"));
    Click("btnRefund");
    QCOMPARE(Driver()->ResultCode, kassio::rc::PaymentRefused);
    // An id the service never gave is refused.
    Edit("edtServerPaymentID")->setText(QStringLiteral("NO-SUCH-PAYMENT"));
    Click("btnRefund");
    QCOMPARE(Driver()->ResultCode, kassio::rc::NoPayment);
}

void TestDorvex::cancel()
{
    // Nothing to cancel yet.
    Click("btnCancel");
    // With no payment created yet, cancel reports NoPayment rather than PaymentRefused.
    QCOMPARE(Driver()->ResultCode, kassio::rc::NoPayment);
    Click("btnCreatePayData");
    // One check moves the new payment to status 2, and cancelling it there succeeds.
    Click("btnCheckStatus");
    Click("btnCancel");
    QCOMPARE(Driver()->ResultCode, 0);
    QCOMPARE(LastLog(1), QStringLiteral("Pay status:6 [отменен]"));
    // A cancelled payment is final and cannot be refunded.
    Click("btnCheckStatus");
    QCOMPARE(LastLog(2), QStringLiteral("Pay status:6 [отменен]"));
    Click("btnRefund");
    QCOMPARE(Driver()->ResultCode, kassio::rc::PaymentRefused);
    // A paid one cannot be cancelled.
    Click("btnCreatePayData");
    // Three checks bring the payment to status 4 (paid), as in paymentToPaidAndRefunded.
    for (int i = 0; i < 3; ++i)
        Click("btnCheckStatus");
    Click("btnCancel");
    QCOMPARE(Driver()->ResultCode, kassio::rc::PaymentRefused);
}

void TestDorvex::qrStaysOnRepaint()
{
    Click("btnCreatePayData");
    // Size must be above zero to give PictureShowsModules something to sample; above 21 shows a
    // full code was laid out.
    QVERIFY(Qr()->Size() > 21);
    QVERIFY(PictureShowsModules());
    // The quiet zone: two white modules round the code, then the finder's black.
    QVERIFY(!Qr()->Module(0, 0) && !Qr()->Module(1, 1) && Qr()->Module(2, 2));
    // Covered, resized and shown again: drawn anew from the code.
    FWindow->hide();
    // The new size changes the scale, so sampling happens at new pixel positions and a picture
    // kept from the old size would not match.
    FWindow->resize(FWindow->width() + 40, FWindow->height() + 30);
    FWindow->show();
    // Waits until the window is exposed so that grab() sees the repainted box.
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    QVERIFY(PictureShowsModules());
}

void TestDorvex::printQR()
{
    Driver()->BarCode = QStringLiteral("kept");
    Click("btnCreatePayData");
    const QString code = Qr()->Text();
    // Creating the payment overwrites BarCode with its code, so "kept" is set again to check that
    // printing puts the property back.
    Driver()->BarCode = QStringLiteral("kept");
    const std::size_t before = Register()->tape().size();
    Click("btnPrintQR");
    QCOMPARE(Driver()->ResultCode, 0);
    QCOMPARE(Driver()->BarCode, QStringLiteral("kept"));
    const auto printed = TapeSince(before);
    // The first barcode line on the tape since the print must carry the same code as the box.
    const auto barcode = std::find_if(printed.begin(), printed.end(), [](const TapeLine &l) { return l.kind == u"barcode"; });
    QVERIFY(barcode != printed.end());
    QCOMPARE(barcode->text, code);
    // The amount centred on the font's line.
    Driver()->FontType = 1;
    QCOMPARE(Driver()->GetFontMetrics(), 0);
    // Width in characters is PrintWidth / CharWidth, with 40 when CharWidth is 0 to avoid dividing
    // by zero; a 576-dot width with 12-dot characters gives 48.
    const int width = Driver()->CharWidth ? Driver()->PrintWidth / Driver()->CharWidth : 40;
    const QString line = TfmDorvex::AmountLine(QStringLiteral("10.50"), width);
    // The amount line and the feed are searched from the barcode onward, so both must come after
    // it.
    QVERIFY(std::any_of(barcode, printed.end(), [&](const TapeLine &l) { return l.text == line; }));
    QVERIFY(std::any_of(barcode, printed.end(), [](const TapeLine &l) { return l.kind == u"feed"; }));
}

void TestDorvex::printQRFailureKeepsBarcode()
{
    Click("btnCreatePayData");
    Driver()->BarCode = QStringLiteral("kept");
    // Makes the register's PrintString fail with the given code, so the page's print path breaks
    // partway.
    QVERIFY(Register()->injectFault(QStringLiteral("PrintString"), 0x50, 1));
    Click("btnPrintQR");
    QCOMPARE(Driver()->ResultCode, 0x50);
    // BarCode is put back even when printing fails.
    QCOMPARE(Driver()->BarCode, QStringLiteral("kept"));
}

void TestDorvex::nothingToPrint()
{
    const std::size_t before = Register()->tape().size();
    Click("btnPrintQR");
    // With no payment created, Print QR writes nothing to the result panel and prints nothing.
    QCOMPARE(ResultPanel(), QString());
    QCOMPARE(Register()->tape().size(), before);
}

// A payment that was never made leaves no code on screen to pay by, and
// nothing for "Распечатать QR на ККТ".
void TestDorvex::refusedPaymentsDrawNoQR_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("sum");
    // messages is the number of message boxes expected; only the amount that cannot be read raises
    // one.
    QTest::addColumn<int>("messages");
    QTest::newRow("no link") << QString() << QStringLiteral("10.50") << 0;
    QTest::newRow("amount refused") << QStringLiteral("https://pay.dorvex.example/link/ABC") << QStringLiteral("ten") << 1;
    QTest::newRow("foreign link") << QStringLiteral("https://elsewhere.example/x") << QStringLiteral("10.50") << 0;
}

void TestDorvex::refusedPaymentsDrawNoQR()
{
    QFETCH(QString, link);
    QFETCH(QString, sum);
    QFETCH(int, messages);
    Edit("edtCashRegisterCode")->setText(link);
    Edit("edtSum")->setText(sum);
    Click("btnCreatePayDataByLink");
    QCOMPARE(FMessages.size(), messages);
    // Where the page shows a message, the driver may not have been called, so its code is not
    // checked in that row.
    QVERIFY(Driver()->ResultCode != 0 || messages == 1);
    QCOMPARE(Qr()->Size(), 0);
    QCOMPARE(Edit("edtServerPaymentID")->text(), QString());
    const std::size_t before = Register()->tape().size();
    Click("btnPrintQR");
    // With no code on screen, Print QR leaves the tape as it was.
    QCOMPARE(Register()->tape().size(), before);
}

void TestDorvex::linkKeptAndPaidBy()
{
    Click("btnCreateCashRegisterCode");
    QCOMPARE(Driver()->ResultCode, 0);
    const QString link = Edit("edtCashRegisterCode")->text();
    QVERIFY(!link.isEmpty());
    // Creating the cash register code fills the edit with the link and draws that link as the QR
    // code.
    QCOMPARE(Qr()->Text(), link);
    // Saved: a new driver instance (the next start) has it.
    {
        // A driver constructed here reads its settings anew, so its value shows what was stored.
        TKassio fresh;
        QCOMPARE(fresh.DorvexCashRegisterCode, link);
    }
    Qr()->Clear();
    // After Clear, Show Link draws the stored link again.
    Click("btnShowLink");
    QCOMPARE(Qr()->Text(), link);
    Click("btnCreatePayDataByLink");
    QCOMPARE(Driver()->ResultCode, 0);
    QVERIFY(!Edit("edtServerPaymentID")->text().isEmpty());
    // Paying by the link leaves the link on screen, not a payment code.
    QCOMPARE(Qr()->Text(), link);
    QCOMPARE(LastLog(1), QStringLiteral("CREATE PAY DATA BY CODE"));
    for (int i = 0; i < 3; ++i)
        Click("btnCheckStatus");
    QCOMPARE(LastLog(2), QStringLiteral("Pay status:4 [успешно выполнен]"));
}

QTEST_MAIN(TestDorvex)
#include "tst_dorvex.moc"
