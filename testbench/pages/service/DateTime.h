#pragma once
// TfmDateTime "Дата и время": the register's clock set from pickers or from
// the computer's clock, with the date confirmed.

#include "testbench/shell/Page.h"

class QDateEdit;
class QLabel;
class QTimeEdit;

class TfmDateTime : public TPage
{
    Q_OBJECT
public:
    explicit TfmDateTime(QWidget *parent = nullptr);

private:
    void SetCurrentDateTime();

    QDateEdit *dtpDate = nullptr;
    QTimeEdit *dtpTime = nullptr;
    QLabel *lblClock = nullptr;
};
