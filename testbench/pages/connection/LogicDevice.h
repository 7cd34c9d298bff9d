#pragma once
// TfmLogicDevice "ЛУ": the driver's logical devices, named connection
// profiles kept in the component's settings.

#include "testbench/shell/Page.h"

class QComboBox;
class QLineEdit;

class TfmLogicDevice : public TPage
{
    Q_OBJECT
public:
    explicit TfmLogicDevice(QWidget *parent = nullptr);

private:
    void WriteProfile();
    void ReadProfile();

    QLineEdit *edtLDName;
    QLineEdit *edtLDNumber;
    QComboBox *cbLDComNumber;
    QComboBox *cbLDBaudrate;
    QLineEdit *edtLDCount;
    QLineEdit *edtLDIndex;
    QLineEdit *edtLDComputerName;
    QLineEdit *edtLDTimeout;
};
