#pragma once
// TfmWriteSerial "Программирование": the factory number, the position of
// the decimal point and the service centre's password.

#include "testbench/shell/Page.h"

class QComboBox;
class QLineEdit;

class TfmWriteSerial : public TPage
{
    Q_OBJECT
public:
    explicit TfmWriteSerial(QWidget *parent = nullptr);

private:
    QLineEdit *edtSerialNumber = nullptr;
    QComboBox *cbPointPosition = nullptr;
    QLineEdit *edtSCPassword = nullptr;
    QLineEdit *edtNewSCPassword = nullptr;
};
