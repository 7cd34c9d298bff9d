#pragma once
// TfmFNKTN2, "КТ 2": marking codes with the drive of the 1.2 format: a code
// sent and recognised, checked (locally and through the drive by the
// marking system), accepted or declined for the receipt; the check buffer
// and the marking status; the notifications of sale read block by block and
// confirmed with their number and CRC.

#include "testbench/shell/Page.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class TReportLines;

class TfmFNKTN2 : public TPage
{
    Q_OBJECT
public:
    explicit TfmFNKTN2(QWidget *parent = nullptr);

    void UpdatePage() override;

private:
    void UpdateForm();
    // The code as the page sends it (BarCode or BarcodeHex); the GTIN alone
    // when asked to separate it from a code with the OSU sign.
    void SendCode(bool Separate);
    // The quantity tags of a check of a measured or partly returned item.
    QString QuantityTlv();
    void AddCheckResult(bool AfterCheck);
    void AddServerStatus(int Status);
    void Line(const QString &Text);

    QPlainTextEdit *memBarcode;
    QRadioButton *rbASCII;
    QRadioButton *rbHEX;
    QComboBox *cbItemStatus;
    QComboBox *cbMeasureUnit;
    QLineEdit *edtQuantity;
    QCheckBox *chkDivisionalQuantity;
    QLineEdit *edtNumerator;
    QLineEdit *edtDenominator;
    QCheckBox *chkOSUSign;
    QCheckBox *chkSeparateKT;
    QLineEdit *edtNotificationNumber;
    QLineEdit *edtCheckSum;
    QPlainTextEdit *memResult;
};
