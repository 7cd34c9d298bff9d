#pragma once
// TfmTestMultiReceipt "Тестовые чеки": long series of fiscal-drive receipts
// over one or more shifts, every attribute fixed, random or cycled, with
// running statistics. "Прервать" stops the run; "Продолжить" takes it up
// again at the receipt that was interrupted.

#include "testbench/pages/receipt/ReceiptGenerator.h"
#include "testbench/shell/Page.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfmTestMultiReceipt : public TPage
{
    Q_OBJECT
public:
    explicit TfmTestMultiReceipt(QWidget *parent = nullptr);
    ~TfmTestMultiReceipt() override;

    void EnableButtons(bool Value) override;
    void UpdatePage() override;
    TReceiptGenerator *Generator() const { return FGenerator.get(); }

private:
    TTestReceiptParams ReadParams() const;
    void UpdateEnabled();
    void ShowStatistics();
    void Run(bool resume);

    QComboBox *cbReceiptType, *cbReceipTypeApplyType, *cbDepartment, *cbDepartmentApplyType, *cbSNO, *cbSNOApplyType,
        *cbPaymentType, *cbPaymentApplyType, *cbTax, *cbTaxApplyType, *cbItemType, *cbItemTypeApplyType, *cbItemSign,
        *cbItemSignApplyType;
    QLineEdit *edtQuantity, *edtPrice, *edtPositionName, *edtDayCount, *edtRecCount, *edtTimeLeft, *edtSpeed;
    QCheckBox *chbRandomQuantity, *chbRandomPrice, *chbRandomOperationCount, *chbRandomReceiptCount, *chbCloseDay,
        *chbUnlimitedDayCount, *chkPositionAddNumber, *chkGetExchangeStatus;
    QSpinBox *seOperationCount, *seReceiptCount, *seDayCount;
    QPushButton *btnStart, *btnStop, *btnResume;
    std::unique_ptr<TReceiptGenerator> FGenerator;
    bool FRunning = false;
};
