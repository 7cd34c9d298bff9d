#pragma once
// TfmFNOperation2, "Чек коррекции (ФФД 1.05)": correction receipts of the
// 1.05 format: the full form with sixteen sums, the same preceded by the
// basis document's tags, and the older one-sum form.

#include "driver/Kassio.h"
#include "testbench/pages/fn/FnReport.h"
#include "testbench/shell/Page.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

class TfmFNOperation2 : public TPage
{
    Q_OBJECT
public:
    explicit TfmFNOperation2(QWidget *parent = nullptr);

private:
    void BuildCorrection2();
    void AddResultLines();

    QComboBox *cbCorrectionType;
    QComboBox *cbCalculationSign;
    QComboBox *cbTaxSystem;
    QList<QWidget *> FSums; // bound to Summ1 .. Summ12, Summ17 .. Summ20
    QCheckBox *chkAddTaxes;
    QLineEdit *edtDocNumber;
    QDateEdit *dtpDate;
    TFnReport FReport{nullptr};
};
