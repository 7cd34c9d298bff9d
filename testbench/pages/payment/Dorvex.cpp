/*
 * Builds the payment page. Each button copies the edit fields into the shared driver object, calls
 * one of its Dorvex methods, and then copies the driver's results back into the ID fields, the QR
 * box and the memo log. The QR box shows a payment's barcode or the cash register code. The last
 * text the box accepted is kept in FQRCode, which PrintQR sends to the register as a 2D barcode,
 * followed by a centred amount line and a paper feed. UpdatePage and UpdateObject move the cash
 * register code between its field and the driver, one direction each.
 */
#include "testbench/pages/payment/Dorvex.h"

#include "driver/Driver.h"
#include "testbench/pages/payment/QrBox.h"
#include "testbench/shell/InputChecks.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

KASSIO_PAGE_FACTORY(TfmDorvex)

TfmDorvex::TfmDorvex(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(QStringLiteral("Dorvex"));
    TPageForm form(this);
    form.Fields();
    edtSum = form.Edit("edtSum", KassioTest::tr("Сумма, руб:"), QStringLiteral("10.50")).Hint(QStringLiteral("Summ1"));
    edtServerPaymentID = form.Edit("edtServerPaymentID", KassioTest::tr("ID платежа на сервере:"))
                             .Hint(QStringLiteral("DorvexServerPaymentID"));
    edtClientPaymentID = form.Edit("edtClientPaymentID", KassioTest::tr("ID платежа Клиента:"))
                             .Hint(QStringLiteral("DorvexClientPaymentID"));
    edtCashRegisterCode = form.Edit("edtCashRegisterCode", KassioTest::tr("Кассовая ссылка:"))
                              .Hint(QStringLiteral("DorvexCashRegisterCode"));
    // The QR box grows with the page but never shrinks below 150 by 150 pixels, and it paints
    // itself from its own encoded modules.
    pbQr = new TQrBox(this);
    pbQr->setObjectName(QStringLiteral("pbQr"));
    pbQr->setMinimumSize(150, 150);
    pbQr->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    form.Add(pbQr);

    form.Buttons();
    form.Button("btnCreatePayData", KassioTest::tr("Создать оплату"), QStringLiteral("DorvexCreatePayData")).Call([this] {
        Log(QStringLiteral("CREATE PAY DATA"));
        // Both ID fields are emptied before the request, so they don't show an earlier payment's
        // IDs while this one is made; FillPaymentIDs later fills them from the driver.
        edtServerPaymentID->clear();
        edtClientPaymentID->clear();
        TDriver *driver = Driver();
        driver->Summ1 = GetSumm(edtSum->text(), QStringLiteral("Summ1"));
        Check(driver->DorvexCreatePayData());
        FillPaymentIDs();
        // The QR text comes from the driver's BarCode after the call; DrawQRCode ignores an empty
        // text, so in that case the previous code stays on screen and in FQRCode.
        DrawQRCode(driver->BarCode);
        LogResponse();
    });
    form.Button("btnCreatePayDataByLink", KassioTest::tr("Создать оплату по ссылке"),
                QStringLiteral("DorvexCreatePayDataByCode"))
        .Call([this] {
            Log(QStringLiteral("CREATE PAY DATA BY CODE"));
            edtServerPaymentID->clear();
            edtClientPaymentID->clear();
            TDriver *driver = Driver();
            driver->DorvexCashRegisterCode = edtCashRegisterCode->text();
            // The amount is checked and the payment made before the link's
            // code goes on screen: a refused one leaves no code to pay by.
            driver->Summ1 = GetSumm(edtSum->text(), QStringLiteral("Summ1"));
            Check(driver->DorvexCreatePayDataByCode());
            // Here the QR code is the link as typed in the field, not a value the driver returns.
            DrawQRCode(edtCashRegisterCode->text());
            FillPaymentIDs();
            LogResponse();
        });
    form.Button("btnCheckStatus", KassioTest::tr("Проверить статус"), QStringLiteral("DorvexGetPayStatus")).Call([this] {
        Log(QStringLiteral("STATUS"));
        Check(Driver()->DorvexGetPayStatus());
        LogStatus();
        Log(QStringLiteral("Is status final: ") + (Driver()->DorvexIsStatusFinal ? QStringLiteral("True") : QStringLiteral("False")));
        LogResponse();
    });
    form.Button("btnCancel", KassioTest::tr("Отмена операции"), QStringLiteral("DorvexCancel")).Call([this] {
        Log(QStringLiteral("CANCEL"));
        Check(Driver()->DorvexCancel());
        LogStatus();
        LogResponse();
    });
    form.Button("btnRefund", KassioTest::tr("Возврат"), QStringLiteral("DorvexRefund")).Call([this] {
        Log(QStringLiteral("REFUND"));
        TDriver *driver = Driver();
        // A refund takes the server payment ID as it stands in the field, whether a create call
        // filled it or it was typed by hand, and the amount from the sum field.
        driver->DorvexServerPaymentID = edtServerPaymentID->text();
        driver->Summ1 = GetSumm(edtSum->text(), QStringLiteral("Summ1"));
        Check(driver->DorvexRefund());
        LogStatus();
        LogResponse();
    });
    form.Button("btnCreateCashRegisterCode", KassioTest::tr("Создать кассовую ссылку"),
                QStringLiteral("DorvexCreateCashRegisterCode"))
        .Call([this] {
            edtCashRegisterCode->clear();
            TDriver *driver = Driver();
            Check(driver->DorvexCreateCashRegisterCode());
            DrawQRCode(driver->DorvexCashRegisterCode);
            // The new link is shown and written to the field, and only then does SaveParams run
            // with the link already set in the driver.
            edtCashRegisterCode->setText(driver->DorvexCashRegisterCode);
            Check(driver->SaveParams());
            LogResponse();
        });
    form.Button("btnShowLink", KassioTest::tr("Показать кассовую ссылку")).Click([this] {
        DrawQRCode(edtCashRegisterCode->text());
    });
    form.Button("btnPrintQR", KassioTest::tr("Распечатать QR на ККТ"), QStringLiteral("LoadAndPrint2DBarcode"))
        .Click([this] { PrintQR(); });
    memResult = form.Memo();
    memResult->setObjectName(QStringLiteral("memResult"));
}

void TfmDorvex::UpdatePage()
{
    edtCashRegisterCode->setText(Driver()->DorvexCashRegisterCode);
}

void TfmDorvex::UpdateObject()
{
    // This is the reverse of UpdatePage, so a code typed by hand reaches the driver.
    Driver()->DorvexCashRegisterCode = edtCashRegisterCode->text();
}

// Codes 1 to 9 each have their own text; any other value, including 0 and negatives, gives
// "Неизвестный".
QString TfmDorvex::StatusText(int status)
{
    switch (status) {
    case 1: return QStringLiteral("новый");
    case 2: return QStringLiteral("создан в процессинге");
    case 3: return QStringLiteral("в процессе выполнения в процессинге");
    case 4: return QStringLiteral("успешно выполнен");
    case 5: return QStringLiteral("ошибка");
    case 6: return QStringLiteral("отменен");
    case 7: return QStringLiteral("частично возвращен");
    case 8: return QStringLiteral("возвращен полностью");
    case 9: return QStringLiteral("в процессе возврата");
    default: return QStringLiteral("Неизвестный");
    }
}

// The line is the caption, the amount as typed, and "руб." with no space before it. When the line
// fits, it is padded on the left by half the spare width, rounded down. For "10.50" the line is 25
// characters: a width of 40 gives (40 − 25) / 2 = 7 spaces. A width under 25 returns the line
// unpadded and untrimmed.
QString TfmDorvex::AmountLine(const QString &amount, int width)
{
    const QString line = QStringLiteral("Сумма к оплате: ") + amount + QStringLiteral("руб.");
    if (width < line.size())
        return line;
    return QString((width - line.size()) / 2, u' ') + line;
}

void TfmDorvex::Log(const QString &line)
{
    memResult->appendPlainText(line);
}

void TfmDorvex::LogStatus()
{
    const int status = Driver()->DorvexPayStatus;
    Log(QStringLiteral("Pay status:%1 [%2]").arg(status).arg(StatusText(status)));
}

void TfmDorvex::LogResponse()
{
    Log(QStringLiteral("Processing response: ") + Driver()->DorvexProcessingResponse);
}

void TfmDorvex::DrawQRCode(const QString &text)
{
    // An empty text changes nothing: the box and FQRCode keep the previous code.
    if (text.isEmpty())
        return;
    // FQRCode follows only texts the box managed to encode, so the printed code matches the one on
    // screen.
    if (pbQr->SetText(text))
        FQRCode = text;
}

void TfmDorvex::FillPaymentIDs()
{
    const TDriver *driver = Driver();
    edtServerPaymentID->setText(driver->DorvexServerPaymentID);
    edtClientPaymentID->setText(driver->DorvexClientPaymentID);
}

void TfmDorvex::PrintQR()
{
    // Nothing is printed until some code has been shown.
    if (FQRCode.isEmpty())
        return;
    RunFrame([this] {
        TDriver *driver = Driver();
        const QString barcode = driver->BarCode;
        // The driver's barcode is put back however the printing ends.
        struct TRestore {
            TDriver *driver;
            QString barcode;
            ~TRestore() { driver->BarCode = barcode; }
        } restore{driver, barcode};
        driver->BarCode = FQRCode;
        driver->BarcodeType = 3;
        driver->BarcodeStartBlockNumber = 0;
        driver->BarcodeParameter1 = 0;
        driver->BarcodeParameter2 = 0;
        driver->BarcodeParameter3 = 7;
        driver->BarcodeParameter4 = 0;
        driver->BarcodeParameter5 = 1;
        driver->BarcodeAlignment = 0;
        Check(driver->LoadAndPrint2DBarcode());
        Check(driver->WaitForPrinting());
        driver->StringForPrinting = QStringLiteral(" ");
        Check(driver->PrintString());
        Check(driver->WaitForPrinting());
        driver->FontType = 1;
        // The amount is centred on font 1's line width of PrintWidth / CharWidth characters, for
        // example 384 / 12 = 32. The width stays 40 when GetFontMetrics fails or CharWidth is 0,
        // which also keeps the division off zero.
        int width = 40;
        if (driver->GetFontMetrics() == 0 && driver->CharWidth != 0)
            width = driver->PrintWidth / driver->CharWidth;
        driver->StringForPrinting = AmountLine(edtSum->text(), width);
        Check(driver->PrintString());
        Check(driver->WaitForPrinting());
        driver->StringQuantity = 14;
        Check(driver->FeedDocument());
    });
}
