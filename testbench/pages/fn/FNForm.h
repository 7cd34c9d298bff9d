#pragma once
// TfmFN, "Состояние ФН": one button for each service command of the fiscal
// drive; the outputs are written as report lines into the memo.

#include "testbench/pages/fn/FnReport.h"
#include "testbench/shell/Page.h"

class QLineEdit;

class TfmFN : public TPage
{
    Q_OBJECT
public:
    explicit TfmFN(QWidget *parent = nullptr);

private:
    void FNGetStatus();
    void FNOpenSession();
    void FNCloseFiscalMode();
    void FNReadFiscalBarcode();
    void FNUpdateOKPKeys();

    QLineEdit *edtRequestType = nullptr;
    QLineEdit *edtDocumentNumber = nullptr;
    TFnReport FReport{nullptr};
};
