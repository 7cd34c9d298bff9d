#pragma once
// TfmTotalizers "Регистры": one cash, extended cash or operation register
// by its number.

#include "testbench/shell/Page.h"

class QLineEdit;
class QSpinBox;

class TfmTotalizers : public TPage
{
    Q_OBJECT
public:
    explicit TfmTotalizers(QWidget *parent = nullptr);

private:
    QSpinBox *seRegisterNumber;
    QLineEdit *edtRegisterName;
    QLineEdit *edtRegisterContents;
};
