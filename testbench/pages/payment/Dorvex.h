#pragma once
// TfmDorvex "Dorvex": payments through the driver's fast payment service.
// Creates a payment for an amount or for the cash register's link, shows
// its QR code, prints the code with the amount on the register, asks for
// the payment's status, cancels or refunds it, and makes the register's
// permanent link. Every exchange is logged in the memo.

#include "testbench/shell/Page.h"

class QLineEdit;
class QPlainTextEdit;
class TQrBox;

class TfmDorvex : public TPage
{
    Q_OBJECT
public:
    explicit TfmDorvex(QWidget *parent = nullptr);

    void UpdatePage() override;
    void UpdateObject() override;

    // The text of a payment status code.
    static QString StatusText(int status);
    // The amount line under the printed QR code, centred on a line of width characters.
    static QString AmountLine(const QString &amount, int width);

private:
    void Log(const QString &line);
    void LogStatus();
    void LogResponse();
    void DrawQRCode(const QString &text);
    void FillPaymentIDs();
    void PrintQR();

    // The code last shown, which "Распечатать QR на ККТ" prints.
    QString FQRCode;
    QLineEdit *edtSum;
    QLineEdit *edtServerPaymentID;
    QLineEdit *edtClientPaymentID;
    QLineEdit *edtCashRegisterCode;
    TQrBox *pbQr;
    QPlainTextEdit *memResult;
};
