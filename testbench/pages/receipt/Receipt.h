#pragma once
// TfmReceipt "Регистрация (устаревш.)": receipts of the older kind, which the
// register works out from item registrations and a closing with up to
// sixteen payments. The page keeps no receipt state: the register answers
// calls out of order with its result code.

#include "testbench/shell/Page.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TfmExPayments2;

class TfmReceipt : public TPage
{
    Q_OBJECT
public:
    explicit TfmReceipt(QWidget *parent = nullptr);
    ~TfmReceipt() override;

    void UpdatePage() override;
    TfmExPayments2 &ExPayments() const { return *FExPayments; }

private:
    void PrepareItem();
    // The four closings differ in what they check and send first.
    enum class TClosing { Plain, KPK, Extended, Belarusian };
    void PrepareClosing(TClosing kind);
    void ShowChange(int result, bool kpk);

    QLineEdit *edtName, *edtQuantity, *edtPrice, *edtSumm[4], *edtDiscountOnCheck, *edtStringForPrint, *edtBarcode,
        *edtWareCode, *edtDiscountValue, *edtChargeValue, *edtCheckSubTotal, *edtChange, *edtKPKStr;
    QSpinBox *seDepartment, *seExciseCode, *seNumber;
    QComboBox *cbTax[4], *cbCheckType, *cbOperationType, *cbNumber;
    QCheckBox *cbUseWareCode;
    QPushButton *btnStorno, *btnStornoCharge, *btnStornoDiscount, *btnCancelCheck;
    std::unique_ptr<TfmExPayments2> FExPayments;
};
