#pragma once
// TfmFNOperation, "Операции ФН": receipts and correction receipts of the
// drive's newer formats: opened, positions added (with a fraction, a given
// sum and tax, the agent's data of the page "Агент"), closed with sixteen
// payments and ten tax sums; cash in and out, the subtotal, the
// non-clearable sums, a copy and the administrator's cancel.

#include "testbench/shell/Page.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TfmExPayments;

class TfmFNOperation : public TPage
{
    Q_OBJECT
public:
    explicit TfmFNOperation(QWidget *parent = nullptr);
    ~TfmFNOperation() override;

    void UpdatePage() override;

private:
    // The receipt's kind: the position numbers it 1-4, opening 0-3.
    int PositionCheckType() const;
    int OpenCheckType() const;
    void SendPosition();
    void SendClosing();
    void UpdateQuantity();

    QLineEdit *edtName;
    QLineEdit *edtPrice;
    QLineEdit *edtQuantity;
    QCheckBox *chkDivisionalQuantity;
    QLineEdit *edtNumerator;
    QLineEdit *edtDenominator;
    QCheckBox *chkSumm1EnabledPosition;
    QLineEdit *edtSumm1Position;
    QCheckBox *chbTaxValue;
    QLineEdit *edtTaxValue;
    QComboBox *cbPaymentTypeSign;
    QComboBox *cbPaymentItemSign;
    QComboBox *cbMeasureUnit;
    QComboBox *cbTax1;
    QComboBox *cbDepartment;
    QComboBox *cbCheckType;
    QLineEdit *edtStringForPrint;
    QList<QLineEdit *> FSums;       // Summ1, Summ2, Summ14, Summ15, Summ16
    QList<QLineEdit *> FTaxValues;  // TaxValue1 .. TaxValue10
    QCheckBox *chkAddTaxes;
    QLineEdit *edtRoundingSumm;
    QComboBox *cbTaxSystem;
    QPlainTextEdit *memResult;
    std::unique_ptr<TfmExPayments> FExPayments;
};
