#pragma once
// TfmWares "Товары": the register's goods database by ware code, and the
// ware's sums in the open receipt and in the shift.

#include "testbench/shell/Page.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

class TfmWares : public TPage
{
    Q_OBJECT
public:
    explicit TfmWares(QWidget *parent = nullptr);

private:
    QLineEdit *edtWareCode, *edtDepartment, *edtPrice, *edtStringForPrinting;
    QComboBox *cbTax[4];
    QPlainTextEdit *memOut;
};
