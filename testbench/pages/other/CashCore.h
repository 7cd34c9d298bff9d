#pragma once
// TfmCashCore "CashCore": the register's description of an error code.

#include "testbench/shell/Page.h"

class QLineEdit;
class QSpinBox;

class TfmCashCore : public TPage
{
    Q_OBJECT
public:
    explicit TfmCashCore(QWidget *parent = nullptr);

private:
    QSpinBox *edtErrorCode;
    QLineEdit *edtErrorDescription;
};
